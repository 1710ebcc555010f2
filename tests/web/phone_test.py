#!/usr/bin/python3
"""The site as a phone player uses it, in headless Chromium (390 × 844 CSS pixels at pixel ratio 3, touch,
an Android browser), every input a real touch at the place it is drawn:

  phone_test.py --site build/web/site --binary build/default/orbalune --out build/web/test

It passes the title and the comic, buys with taps, opens every screen and checks that a fingertip of
44 × 44 CSS pixels about every button reaches that button, types a warp distance through the page's
input element, exports a backup, imports it back after the run moved on (the run goes back to it) and
refuses a damaged one with the run unchanged; a purchase tapped a moment before a reload is kept; a
tab frozen for ten minutes is credited them with the welcome-back card; with the server taking
connections and never answering, a second visit plays within 4 s; a first-minute hint closed and the
hints' switch turned off are both kept across a reload. Exits 77 (skipped) when there is no
site or no browser.
"""
import base64
import os
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as page  # noqa: E402  (the helpers of the desktop-sized test)

ARGS = None
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}
ANDROID = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36"
FINGER = 44  # CSS pixels


def phone(driver):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", PHONE)
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    driver.execute_cdp_cmd("Emulation.setUserAgentOverride", {"userAgent": ANDROID, "platform": "Linux armv8l"})


def store_of(sets):
    """A desktop data directory's prefs.store with these KEY TYPE VALUE triples, as bytes."""
    with tempfile.TemporaryDirectory() as data:
        for key, kind, value in sets:
            subprocess.run([ARGS.binary, "prefs", "set", key, kind, value, "--data-dir", data], check=True,
                           stdout=subprocess.DEVNULL)
        with open(os.path.join(data, "prefs.store"), "rb") as f:
            return f.read()


# A player some way in: money to buy with, the warp (super upgrade E), no welcome card due.
RICH = [("NewPlayer", "int", "1"), ("SMoney", "text", "5000000"), ("BasicLevel", "int", "10"),
        ("SuperLevels4", "int", "20"), ("LightYear", "float", "12.5"), ("BestLightYear", "float", "12.5")]


class PhoneTest(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.server, cls.url = page.serve(ARGS.site)
        cls.driver = page.browser()
        phone(cls.driver)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        cls.server.server_close()

    # --- Touch -----------------------------------------------------------------------------------------
    def tap(self, x, y):
        d = self.driver
        d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        time.sleep(0.12)  # the game takes the tap at its next frame

    def tap_button(self, name):
        found = [b for b in self.driver.execute_script("return orbalune.buttons()") if b["name"] == name]
        self.assertTrue(found, f"no button {name} to tap on this screen")
        b = found[0]
        self.tap(b["x"] + b["w"] / 2, b["y"] + b["h"] / 2)

    def tap_element(self, selector):
        r = self.driver.execute_script(
            "const r = document.querySelector(arguments[0]).getBoundingClientRect(); return [r.x, r.y, r.width, r.height]",
            selector)
        self.assertGreater(r[2] * r[3], 0, f"{selector} is not shown")
        self.tap(r[0] + r[2] / 2, r[1] + r[3] / 2)

    def summary(self):
        return page.summary(self.driver)

    def load(self, sets, settings=None):
        """A data directory of this store (and settings file, when given; else the page's stays)."""
        d = self.driver
        d.get(self.url)
        page.wait_running(d)
        files = {"prefs.store": store_of(sets)}
        if settings is not None:
            files["settings.toml"] = settings
        d.execute_script("orbalune.loadDataDir(Object.fromEntries(Object.entries(arguments[0]).map("
                         "([name, b64]) => [name, Uint8Array.from(atob(b64), c => c.charCodeAt(0))])))",
                         {name: base64.b64encode(data).decode() for name, data in files.items()})
        time.sleep(1)
        page.wait_running(d)

    def small_targets(self, screen):
        """The buttons of this screen a fingertip does not always reach, game's and page's."""
        d = self.driver
        found = [f"{screen}: {b['name']} ({b['w']:.0f}×{b['h']:.0f} px) loses to {b['hits']}"
                 for b in d.execute_script(f"return orbalune.smallTargets({FINGER})")]
        found += [f"{screen}: page {e}" for e in d.execute_script("""
            const small = [];
            for (const b of document.querySelectorAll('button, input:not([type=file])')) {
              const r = b.getBoundingClientRect();
              if (r.width * r.height > 0 && (r.width < arguments[0] - 0.5 || r.height < arguments[0] - 0.5))
                small.push((b.id || b.textContent) + ' ' + Math.round(r.width) + '×' + Math.round(r.height));
            }
            return small;""", FINGER)]
        return found

    def start_run(self):
        self.assertIn("MainImage", self.summary()["panels"], "the title shows first")
        self.tap(195, 422)
        page.wait_for(self.driver, "return !orbalune.summary().panels.includes('MainImage')", 10, "the tap on the title")
        # A new player's comic first (a returning one goes straight to the run).
        page.wait_for(self.driver, "return orbalune.summary().GameStart || "
                      "orbalune.buttons().some(b => b.name === 'But_CartoonStart')", 10, "the comic or the run")
        if not self.summary()["GameStart"]:
            self.tap_button("But_CartoonStart")
        page.wait_for(self.driver, "return orbalune.summary().GameStart", 10, "the run")

    # --- The tests -------------------------------------------------------------------------------------
    def test_1_plays_every_screen_and_types_the_warp(self):
        d = self.driver
        self.load(RICH)
        small = self.small_targets("title")
        self.assertIn("터치", self.summary()["labels"]["Lbl_TapToStart"], "a phone is touched, not clicked")
        self.start_run()
        small += self.small_targets("run")
        d.save_screenshot(os.path.join(ARGS.out, "phone-run.png"))

        # The menu, every tab; a purchase by a tap.
        self.tap_button("But_Menu")
        page.wait_for(d, "return orbalune.buttons().some(b => b.name === 'But_Tab_Upgrade')", 10, "the menu")
        for tab in ("But_Tab_Upgrade", "But_Tab_Stone", "But_Tab_Booster", "But_Tab_Help", "But_Tab_Super"):
            self.tap_button(tab)
            small += self.small_targets(tab)
            d.save_screenshot(os.path.join(ARGS.out, f"phone-{tab}.png"))
        self.tap_button("But_Tab_Upgrade")
        before = self.summary()
        self.tap_button("But_Up_A")
        after = self.summary()
        self.assertEqual(after["AddonLev"][0], before["AddonLev"][0] + 1, "a tap on 강화 buys one level")
        self.assertLess(after["Money"], before["Money"])
        self.tap_button("But_PageNext")
        small += self.small_targets("upgrades page 2")
        self.tap_button("But_ShopClose")

        # The settings.
        self.tap_button("But_Settings")
        page.wait_for(d, "return !document.getElementById('saves').hidden", 10, "the settings")
        small += self.small_targets("settings")
        shown = [b["name"] for b in d.execute_script("return orbalune.buttons()")]
        self.assertNotIn("But_Scale100", shown, "a window's size means nothing in a page")
        d.save_screenshot(os.path.join(ARGS.out, "phone-settings.png"))
        self.tap_button("But_SettingsClose")

        # The warp: a tap on the field gives the page's input (a numeric keyboard), an input method's
        # text goes in by the game's rules, Enter closes the keyboard.
        self.tap_button("Skill_Warp")
        page.wait_for(d, "return !document.getElementById('field').hidden", 10, "the input over the warp field")
        small += self.small_targets("warp")
        self.tap_element("#field")
        self.assertEqual(d.execute_script("return [document.activeElement.id, document.activeElement.inputMode]"),
                         ["field", "decimal"], "the field has the focus and asks for a numeric keyboard")
        d.execute_cdp_cmd("Input.insertText", {"text": "87.5km"})
        self.assertEqual(d.execute_script("return document.getElementById('field').value"), "87.5",
                         "the game keeps digits and one point")
        d.save_screenshot(os.path.join(ARGS.out, "phone-warp.png"))
        d.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyDown", "key": "Enter", "code": "Enter",
                                                      "windowsVirtualKeyCode": 13})
        d.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Enter", "code": "Enter",
                                                      "windowsVirtualKeyCode": 13})
        self.assertNotEqual(d.execute_script("return document.activeElement.id"), "field", "Enter closes the keyboard")
        self.tap_button("But_WarpAct")
        page.wait_for(d, "return Math.abs(orbalune.summary().LightYear - 87.5) < 0.5", 10, "the warp to 87.5")

        # The way out: Esc opens the exit dialog and closes it again; its "나가기" leaves to the title.
        self.escape()
        page.wait_for(d, "return orbalune.summary().panels.includes('UI_Exit')", 10, "the exit dialog")
        small += self.small_targets("exit dialog")
        self.assertIn("브라우저", self.summary()["labels"]["Lbl_Exit"], "the progress is kept here, not in a cloud")
        self.escape()
        page.wait_for(d, "return !orbalune.summary().panels.includes('UI_Exit')", 10, "Esc closing the dialog")
        self.assertEqual(small, [], "buttons a fingertip does not always reach")
        self.escape()
        page.wait_for(d, "return orbalune.summary().panels.includes('UI_Exit')", 10, "the exit dialog")
        d.execute_script("window.beforeLeaving = true")
        self.tap_button("But_ExitYes")
        page.wait_for(d, "return !window.beforeLeaving && window.orbalune && orbalune.ready", 20, "the page again")
        self.assertIn("MainImage", self.summary()["panels"], "back at the title")
        self.assertAlmostEqual(self.summary()["LightYear"], 87.5, delta=1, msg="the warp was kept")

    def escape(self):
        for kind in ("rawKeyDown", "keyUp"):
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": kind, "key": "Escape", "code": "Escape",
                                                                   "windowsVirtualKeyCode": 27})
        time.sleep(0.15)

    def test_1b_frame_limit_and_a_phone_on_its_side(self):
        d = self.driver
        self.load(RICH)
        self.start_run()
        # The settings' frame-rate limit (30 a second after one press) holds in the page.
        self.tap_button("But_Settings")
        self.tap_button("But_FrameRate")
        self.assertEqual(self.summary()["labels"]["Lbl_But_FrameRate"], "30")
        self.tap_button("But_SettingsClose")
        time.sleep(0.5)
        before, begin = self.summary()["frames"], time.time()
        time.sleep(2)
        rate = (self.summary()["frames"] - before) / (time.time() - begin)
        self.tap_button("But_Settings")
        self.tap_button("But_FrameRate")
        self.tap_button("But_FrameRate")  # 60, then the display's rate again
        self.tap_button("But_SettingsClose")
        print(f"\nframes a second under the 30 limit: {rate:.1f}", file=sys.stderr)
        self.assertLess(rate, 33)
        # On its side the game keeps the height and the bar beside it says to turn the phone.
        d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {**PHONE, "width": 844, "height": 390})
        try:
            time.sleep(0.3)
            shown = d.execute_script("const t = document.getElementById('turn'); return [t.offsetWidth, t.textContent]")
            self.assertGreater(shown[0], 100)
            self.assertIn("세로", shown[1])
            d.save_screenshot(os.path.join(ARGS.out, "phone-landscape.png"))
        finally:
            d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", PHONE)
        time.sleep(0.3)
        self.assertEqual(d.execute_script("return document.getElementById('turn').offsetWidth"), 0)

    def test_2_backup_restores_and_damage_is_refused(self):
        d = self.driver
        self.load(RICH)
        self.start_run()
        backup = bytes(d.execute_script("return Array.from(orbalune.exportSave())"))
        name = d.execute_script("return orbalune.backupName(new Date(2027, 0, 4, 9, 30))")
        self.assertEqual(name, "orbalune-백업-2027-01-04-0930.sav")
        kept = self.summary()
        # The run moves on: a hundred levels bought (money also moves with play: meteors that reach the
        # ship cost some).
        self.tap_button("But_Menu")
        page.wait_for(d, "return orbalune.buttons().some(b => b.name === 'But_Up100_A')", 10, "the menu")
        self.tap_button("But_Up100_A")
        self.tap_button("But_ShopClose")
        moved = self.summary()
        self.assertNotEqual(moved["AddonLev"], kept["AddonLev"])
        self.assertLess(moved["Money"], kept["Money"] - 20000)

        with tempfile.TemporaryDirectory() as folder:
            good = os.path.join(folder, "good.sav")
            with open(good, "wb") as f:
                f.write(backup)
            damaged = os.path.join(folder, "damaged.sav")
            flipped = bytearray(backup)
            flipped[len(flipped) // 2] ^= 0x01
            with open(damaged, "wb") as f:
                f.write(bytes(flipped))

            # A damaged copy: one sentence, nothing changed.
            self.tap_button("But_Settings")
            page.wait_for(d, "return !document.getElementById('saves').hidden", 10, "the settings")
            d.find_element("id", "import-file").send_keys(damaged)
            page.wait_for(d, "return orbaluneDialog.shown()", 10, "the answer to a damaged file")
            text = d.find_element("id", "dialog").text
            self.assertIn("손상", text)
            self.assertNotIn("/", text, "no path or internal reason")
            d.save_screenshot(os.path.join(ARGS.out, "phone-import-refused.png"))
            self.tap_element("#dialog button")
            self.assertEqual(self.summary()["AddonLev"], moved["AddonLev"], "the run is unchanged")

            # The backup: what it holds beside the run now, asked, then the run is the backup's.
            d.find_element("id", "import-file").send_keys(good)
            page.wait_for(d, "return orbaluneDialog.shown()", 10, "the question before an import")
            text = d.find_element("id", "dialog").text
            self.assertIn("바꿀까요", text)
            self.assertIn("12.50광년", text)
            d.save_screenshot(os.path.join(ARGS.out, "phone-import-ask.png"))
            self.tap_element("#dialog button.go")
            page.wait_for(d, "return orbaluneDialog.shown()", 10, "the answer")
            self.assertIn("복원했습니다", d.find_element("id", "dialog").text)
            self.tap_element("#dialog button")
        restored = self.summary()
        for key in ("AddonLev", "BasicLevel", "SuperLevels", "BestLightYear"):
            self.assertEqual(restored[key], kept[key], f"{key} is the backup's")
        self.assertAlmostEqual(restored["Money"], kept["Money"], delta=2000, msg="the backup's money")
        # And it stays so after a reload.
        time.sleep(0.3)
        d.refresh()
        page.wait_running(d)
        self.assertEqual(self.summary()["AddonLev"], kept["AddonLev"], "the restored run was saved")

    def test_3_no_purchase_lost_to_a_reload(self):
        d = self.driver
        self.load(RICH)
        kept = 0
        for _ in range(10):
            if not self.summary()["GameStart"]:
                self.start_run()
            self.tap_button("But_Menu")
            page.wait_for(d, "return orbalune.buttons().some(b => b.name === 'But_Up_A')", 10, "the menu")
            level = self.summary()["AddonLev"][0]
            self.tap_button("But_Up_A")
            bought = self.summary()["AddonLev"][0]
            self.assertEqual(bought, level + 1)
            time.sleep(0.1)
            d.refresh()
            page.wait_running(d)
            kept += self.summary()["AddonLev"][0] == bought
        self.assertEqual(kept, 10, "purchases kept across a reload 0.1 s later")

    HINT_SHOWN = "orbalune.buttons().some(b => b.name === 'But_HintClose')"  # its × is there to tap

    def hint_shown(self):
        return self.driver.execute_script("return " + self.HINT_SHOWN)

    def play_and_see_no_hint(self, what):
        d = self.driver
        d.refresh()
        page.wait_running(d)
        self.start_run()
        for _ in range(20):  # two seconds of play: a hint due shows within a few steps
            self.assertFalse(self.hint_shown(), what)
            time.sleep(0.1)

    def test_3b_hints_remembered_and_switched_off(self):
        """A first-minute hint closed by its × stays closed after a reload; the settings' switch turns the
        hints off, and a reload keeps them off."""
        d = self.driver
        self.load([("NewPlayer", "int", "1")], settings=b'language = "ko"\n')
        self.start_run()
        page.wait_for(d, "return " + self.HINT_SHOWN, 10, "the first hint (aim)")
        d.save_screenshot(os.path.join(ARGS.out, "phone-hint.png"))
        self.tap_button("But_HintClose")
        page.wait_for(d, "return !" + self.HINT_SHOWN, 10, "the hint closed")
        self.play_and_see_no_hint("the closed hint shows again after a reload")

        # Money to spend: the upgrade hint is due, until the switch turns the hints off.
        self.load([("NewPlayer", "int", "1"), ("SMoney", "text", "5000")])
        self.start_run()
        page.wait_for(d, "return " + self.HINT_SHOWN, 10, "the upgrade hint")
        self.tap_button("But_Settings")
        page.wait_for(d, "return !document.getElementById('saves').hidden", 10, "the settings")
        self.tap_button("But_Hints")
        self.assertEqual(self.summary()["labels"]["Lbl_But_Hints"], "꺼짐")
        d.save_screenshot(os.path.join(ARGS.out, "phone-settings-hints-off.png"))
        self.tap_button("But_SettingsClose")
        for _ in range(10):
            self.assertFalse(self.hint_shown(), "a hint with the hints switched off")
            time.sleep(0.1)
        self.play_and_see_no_hint("the hints switched off are on again after a reload")

    def test_4_a_frozen_tab_is_credited_its_time(self):
        """Chromium freezes background tabs on phones: ten minutes frozen (the page's clock moved on
        while it was, as ten minutes would) are time away, played and shown on the welcome-back card.
        The last test of this tab: a touch sent to it after the freeze is never taken."""
        d = self.driver
        self.load(RICH)
        self.start_run()
        d.execute_cdp_cmd("Page.setWebLifecycleState", {"state": "frozen"})
        try:
            frames = self.summary()["frames"]
            time.sleep(0.5)
            self.assertEqual(self.summary()["frames"], frames, "no frame runs while frozen")
            d.execute_script("orbalune.advanceClock(600)")
        finally:
            d.execute_cdp_cmd("Page.setWebLifecycleState", {"state": "active"})
        page.wait_for(d, "const a = orbalune.summary().away; return a && a.awaySeconds >= 600", 30, "the time away")
        away = self.summary()["away"]
        self.assertAlmostEqual(away["seconds"], 600, delta=3, msg=f"ten minutes credited: {away}")
        page.wait_for(d, "return orbalune.summary().panels.includes('UI_Welcome')", 10, "the welcome-back card")
        d.save_screenshot(os.path.join(ARGS.out, "phone-after-freeze.png"))
        print(f"\nfrozen ten minutes: {away['seconds']:.0f} s credited, {away['exactSeconds']:.0f} s played "
              f"in {away['catchUpWallSeconds']:.1f} s", file=sys.stderr)

    def test_5_a_server_that_never_answers(self):
        """The second visit plays from the installed copy when the server takes connections and never
        answers."""
        hang = threading.Event()
        server, url = page.serve(ARGS.site, hang)
        d = page.browser()
        try:
            phone(d)
            d.get(url)
            page.wait_running(d)
            page.wait_for(d, "return navigator.serviceWorker.controller !== null || (location.reload(), false)", 30,
                          "the service worker taking the page")
            page.wait_running(d)
            d.get("about:blank")
            hang.set()
            begin = time.time()
            d.set_page_load_timeout(30)
            d.get(url)
            page.wait_running(d, 30)
            took = time.time() - begin
            self.assertTrue(d.execute_script("return orbalune.summary().frames > 0"))
            print(f"\nsecond visit, the server never answering: playing after {took:.1f} s", file=sys.stderr)
            self.assertLess(took, 4)
        finally:
            hang.clear()
            d.quit()
            server.shutdown()
            server.server_close()


if __name__ == "__main__":
    sys.exit(page.run_page_tests(sys.modules[__name__], binary_required=True))
