#!/usr/bin/python3
"""The browser site in headless Chromium (Debian's chromium and chromedriver, driven by Selenium).

  browser_test.py --site build/web/site --binary build/default/orbalune --out build/web/test

Serves the site on a free loopback port and plays it as a player would: the title and the comic, a
move away from Earth, the summary and a screenshot; a reload finds the run; a second tab refuses; a
touch tap starts; the page loads again offline from its service worker; an hour hidden is an hour of
play; a broken or missing file on the server shows a readable error. Prints the load and frame
measurements. Exits 77 (skipped) when there is no site or no browser.
"""
import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import unittest

ARGS = None


def serve(directory, hang=None):
    """A quiet server of `directory` on a free port; returns (server, base URL). While the event `hang`
    is set, the server takes each connection and never answers (it lets go after 30 s)."""
    sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "scripts"))
    import importlib.util
    found = importlib.util.spec_from_file_location(
        "web_serve", os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "web-serve.py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)

    class Quiet(module.Handler):
        def log_message(self, *args):
            pass

        def handle_one_request(self):
            if hang is not None and hang.is_set():
                end = time.time() + 30
                while hang.is_set() and time.time() < end:
                    time.sleep(0.1)
                self.close_connection = True
                return
            super().handle_one_request()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=directory))
    server.quiet = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


def browser(language="ko-KR"):
    """Chromium for the page, set to `language` (a Korean browser unless asked: the page asks others once
    which language to use)."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for a in ("--headless=new", "--disable-dev-shm-usage", "--window-size=540,960",
              "--enable-unsafe-swiftshader", f"--lang={language}",
              "--disable-background-timer-throttling=false"):
        options.add_argument(a)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium will not start as root without it
    options.add_experimental_option("prefs", {"intl.accept_languages": language})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def wait_for(driver, script, timeout=30, what="the page"):
    end = time.time() + timeout
    while time.time() < end:
        value = driver.execute_script(script)
        if value:
            return value
        time.sleep(0.1)
    state = driver.execute_script("return window.orbalune && [orbalune.status, orbalune.error]")
    raise AssertionError(f"{what} did not get there in {timeout} s (state {state})")


def wait_running(driver, timeout=30):
    wait_for(driver, "return window.orbalune && (orbalune.ready || orbalune.status === 'error')", timeout)
    state = driver.execute_script("return [orbalune.status, orbalune.error]")
    assert state[0] == "running", f"the game is not running: {state}"


def page_hangul(driver):
    """The page's own texts outside the canvas (text and the attributes a reader is shown) that hold
    Hangul."""
    return driver.execute_script("""
        const hangul = /[\u1100-\u11ff\u3130-\u318f\uac00-\ud7af]/;
        const found = [];
        for (const e of document.body.querySelectorAll('*')) {
          if (e.tagName === 'SCRIPT' || e.tagName === 'CANVAS') continue;
          for (const node of e.childNodes)
            if (node.nodeType === Node.TEXT_NODE && hangul.test(node.data)) found.push(node.data);
          for (const name of ['title', 'aria-label', 'alt', 'placeholder'])
            if (hangul.test(e.getAttribute(name) || '')) found.push(name + '=' + e.getAttribute(name));
        }
        if (hangul.test(document.title)) found.push(document.title);
        return found;""")


def summary(driver):
    return driver.execute_script("return orbalune.summary()")


def run(driver, line):
    return driver.execute_script("return orbalune.run(arguments[0])", line)


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server, cls.url = serve(ARGS.site)
        cls.driver = browser()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        cls.server.server_close()

    def test_0_another_language_is_asked_once(self):
        """An English browser is asked once; the page's own texts follow the browser until the game's
        language is chosen, then the game's, also after a reload."""
        d = browser("en-US")
        self.addCleanup(d.quit)
        d.get(self.url)
        wait_running(d)
        self.assertIn("UI_Language", summary(d)["panels"], "an English browser is asked which language to use")
        self.assertEqual(page_hangul(d), [], "the page's own texts in English")
        self.assertEqual(d.find_element("id", "export").get_attribute("textContent"), "Export save")
        run(d, "press SettingsPanel.ChooseEnglish")
        wait_for(d, "return !orbalune.summary().panels.includes('UI_Language')", 10, "the choice")
        self.assertEqual(summary(d)["labels"]["Lbl_But_SettingsClose"], "Close", "every label in English")
        run(d, "call SettingsPanel.Open")
        wait_for(d, "return orbalune.summary().labels.Txt_DataDir.startsWith('Browser storage')", 10,
                 "the page's storage text in the game's settings")
        self.assertEqual(page_hangul(d), [])
        # The settings' language row: the page follows at once, the storage row in the game too.
        run(d, "press SettingsPanel.NextLanguage")
        wait_for(d, "return orbalunePageTexts.language() === 'ko'", 10, "the page following the game")
        self.assertEqual(d.find_element("id", "export").get_attribute("textContent"), "저장 내보내기")
        self.assertEqual(d.find_element("id", "fullscreen").get_attribute("title"), "전체 화면")
        wait_for(d, "return orbalune.summary().labels.Txt_DataDir.startsWith('브라우저 저장소')", 10,
                 "the storage row in Korean")
        run(d, "call SettingsPanel.Close")
        time.sleep(2.5)  # the page writes its files to IndexedDB after each second's save
        d.refresh()
        wait_running(d)
        self.assertNotIn("UI_Language", summary(d)["panels"], "the answer is kept")
        self.assertEqual(summary(d)["labels"]["Lbl_But_SettingsClose"], "닫기")
        self.assertEqual(d.execute_script("return orbalunePageTexts.language()"), "ko",
                         "the stored language over the browser's")
        self.assertEqual(d.find_element("id", "import").get_attribute("textContent"), "저장 가져오기")

    def test_1_play_reload_and_second_tab(self):
        d = self.driver
        d.get(self.url)
        wait_running(d)
        self.assertEqual(d.title, "Orbalune")
        s = summary(d)
        self.assertIn("MainImage", s["panels"], "the title screen shows first")
        self.assertEqual(run(d, "press GMMove.MainStart"), "")
        time.sleep(0.5)
        self.assertIn("Cartoon", " ".join(summary(d)["panels"]), "the comic follows the title")
        self.assertEqual(run(d, "press GMMove.CartoonStart"), "")
        time.sleep(0.5)
        self.assertNotIn("MainImage", summary(d)["panels"])
        self.assertEqual(run(d, "press GMMove.MoveUp"), "")
        time.sleep(4)
        s = summary(d)
        self.assertGreater(s["LightYear"], 0, "the ship moved away from Earth")
        self.assertGreater(s["frames"], 60)
        shot = os.path.join(ARGS.out, "browser-live.png")
        d.save_screenshot(shot)
        self.assertGreater(os.path.getsize(shot), 20000, "a drawn picture, not a blank canvas")
        self.assertIn("Nobody", run(d, "press Nobody.Nothing"), "a line that cannot work says why")

        # The run survives a reload: the store reaches IndexedDB every second (and when the page goes).
        before = summary(d)
        time.sleep(2.5)
        d.refresh()
        wait_running(d)
        after = summary(d)
        self.assertGreaterEqual(after["LightYear"], before["LightYear"] - 0.5, "the reload found the run")
        self.assertGreater(after["LightYear"], 0)
        self.assertGreaterEqual(after["BestLightYear"], before["BestLightYear"])

        # A second tab of the same site refuses to run a second copy, and can take over.
        first = d.current_window_handle
        d.switch_to.new_window("tab")
        d.get(self.url)
        wait_for(d, "return window.orbalune && orbalune.status === 'elsewhere'", 20, "the second tab")
        self.assertIn("다른 탭", d.find_element("id", "message").text)
        d.find_element("xpath", "//div[@id='message']/button").click()
        wait_running(d)
        d.switch_to.window(first)
        wait_for(d, "return orbalune.status === 'elsewhere'", 20, "the first tab giving way")
        d.switch_to.window(d.window_handles[1])
        taken = summary(d)
        self.assertGreater(taken["LightYear"], 0, "the tab that took over plays the same run")
        d.close()
        d.switch_to.window(first)

    def test_0_site_size(self):
        import gzip
        files = [os.path.join(ARGS.site, f) for f in os.listdir(ARGS.site)]
        served = sum(os.path.getsize(f) for f in files)
        packed = 0
        for f in files:
            with open(f, "rb") as data:
                packed += len(gzip.compress(data.read(), 9))
        print(f"\nsite: {served / 1e6:.2f} MB as served, {packed / 1e6:.2f} MB gzip-compressed", file=sys.stderr)
        self.assertLessEqual(served, 6e6)
        self.assertLessEqual(packed, 3e6)

    def test_2_touch_tap_starts(self):
        d = self.driver
        # A phone: a portrait screen at twice the pixel density, touch.
        d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                          {"width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True})
        d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.addCleanup(lambda: d.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {}))
        d.get(self.url)
        wait_running(d)
        sharp = d.execute_script("const c = document.getElementById('canvas'); return [c.width, c.clientWidth, c.height, c.clientHeight]")
        self.assertEqual(sharp[0], 2 * sharp[1], f"the canvas draws at the screen's pixels: {sharp}")
        self.assertEqual(sharp[2], 2 * sharp[3], f"the canvas draws at the screen's pixels: {sharp}")
        self.assertEqual(d.execute_script("return [scrollX, scrollY, document.documentElement.scrollHeight <= innerHeight]"),
                         [0, 0, True], "nothing to scroll")
        # The title shows at every start.
        self.assertIn("MainImage", summary(d)["panels"])
        size = d.execute_script("return [innerWidth, innerHeight]")
        x, y = size[0] / 2, size[1] / 2
        self.assertNotEqual(d.execute_script("return orbalune.soundState()"), "running", "no sound before a tap")
        d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        time.sleep(0.1)
        d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        wait_for(d, "return !orbalune.summary().panels.includes('MainImage')", 10, "the tap on the title")
        wait_for(d, "return orbalune.soundState() === 'running'", 10, "the sound after the first tap")
        # The keys work as on the desktop: F1 opens the settings, which show the saves' row of the page
        # (where they live, export and import).
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        run(d, "press GMMove.CartoonStart")
        time.sleep(0.3)
        ActionChains(d).send_keys(Keys.F1).perform()
        wait_for(d, "return !document.getElementById('saves').hidden", 10, "the page's save row with the settings")
        self.assertIn("저장", d.find_element("id", "saves").text)
        d.save_screenshot(os.path.join(ARGS.out, "browser-phone-settings.png"))
        # Backups by touch are the phone test's (phone_test.py); here: an export is the run's bytes.
        self.assertGreater(d.execute_script("return orbalune.exportSave().length"), 100)
        run(d, "call SettingsPanel.Close")
        wait_for(d, "return document.getElementById('saves').hidden", 10, "the save row hidden again")

    def test_3_hidden_hour(self):
        d = self.driver
        d.get(self.url)
        wait_running(d)
        run(d, "press GMMove.MainStart")
        time.sleep(0.3)
        run(d, "press GMMove.CartoonStart")
        time.sleep(0.5)
        # The tab goes to the background: the page is hidden and the frames stop.
        d.execute_cdp_cmd("Emulation.setFocusEmulationEnabled", {"enabled": False})
        d.minimize_window()
        wait_for(d, "return document.hidden", 10, "the hidden tab")
        start = summary(d)["gameSeconds"]
        wakes = d.execute_script("return orbalune.hiddenWakes")
        begin = time.time()
        # An hour as the browser's rare wakes see it: the page's clock moves 295 s between wakes.
        for _ in range(12):
            d.execute_script("orbalune.advanceClock(295)")
            target = wakes + 1
            wait_for(d, f"return orbalune.hiddenWakes >= {target}", 10, "a wake of the hidden tab")
            wakes = d.execute_script("return orbalune.hiddenWakes")
        wall = time.time() - begin
        played = summary(d)["gameSeconds"] - start
        self.assertGreater(played, 12 * 295 - 1)
        self.assertLess(played, 12 * 295 + wall + 2)
        # A machine that slept for two hours: longer than one wake plays, so it is time away, as for a
        # closed tab (exact within the budget, the rest estimated).
        d.execute_script("orbalune.advanceClock(7200)")
        wait_for(d, "const a = orbalune.summary().away; return a && a.awaySeconds >= 7200", 30, "the sleep as time away")
        d.set_window_size(540, 960)
        wait_for(d, "return !document.hidden", 10, "the tab seen again")
        print(f"\nhidden: 12 wakes played {played:.1f} s of game time ({12 * 295} s of page clock, "
              f"{wall:.1f} s of wall time)", file=sys.stderr)

    def test_4_offline_from_the_service_worker(self):
        d = self.driver
        d.get(self.url)
        wait_running(d)
        wait_for(d, "return navigator.serviceWorker.controller !== null || (location.reload(), false)", 30,
                 "the service worker taking the page")
        wait_running(d)
        # Installable: the browser finds nothing missing in the manifest, icons and service worker.
        errors = d.execute_cdp_cmd("Page.getInstallabilityErrors", {}).get("installabilityErrors", [])
        self.assertEqual(errors, [], "the site can be added to a home screen")
        time.sleep(1)
        # No network: the server is gone, the browser is offline.
        d.execute_cdp_cmd("Network.enable", {})
        d.execute_cdp_cmd("Network.emulateNetworkConditions",
                          {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        try:
            d.refresh()
            wait_running(d)
            self.assertTrue(d.execute_script("return navigator.serviceWorker.controller !== null"))
        finally:
            d.execute_cdp_cmd("Network.emulateNetworkConditions",
                              {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

    def test_5_broken_server_files(self):
        d = self.driver
        for name, damage, expect in (("missing-scene", "rm scene.toml", "scene.toml"),
                                     ("bad-scene", "bad scene.toml", "scene.toml"),
                                     ("missing-wasm", "rm game.wasm", "game.wasm")):
            with tempfile.TemporaryDirectory() as copy:
                site = os.path.join(copy, "site")
                shutil.copytree(ARGS.site, site)
                verb, file = damage.split()
                if verb == "rm":
                    os.remove(os.path.join(site, file))
                else:
                    with open(os.path.join(site, file), "a", encoding="utf-8") as damaged:
                        damaged.write("\nthis line = is not [ toml\n")
                server, url = serve(site)
                try:
                    d.get(url)
                    wait_for(d, "return window.orbalune && orbalune.status === 'error'", 30, name)
                    shown = d.find_element("id", "message").text
                    self.assertIn("시작할 수 없습니다", shown, name)
                    self.assertIn(expect, shown, name)
                    d.save_screenshot(os.path.join(ARGS.out, f"browser-{name}.png"))
                finally:
                    server.shutdown()
                    server.server_close()

    def test_6_measure(self):
        d = self.driver
        # The first frame after navigation, five loads.
        loads = []
        for _ in range(5):
            d.get(self.url)
            wait_running(d)
            loads.append(d.execute_script("return orbalune.firstFrameMs"))
        # The heaviest scene: a desktop data directory's late-game store, moved into the page.
        frames = None
        if ARGS.binary and os.path.exists(ARGS.binary):
            with tempfile.TemporaryDirectory() as data:
                sets = [("AddonLev%d" % i, "int", "500" if i == 12 else "50" if i == 15 else "5000") for i in range(16)]
                sets += [("SuperLevels%d" % i, "int", "20000") for i in range(4)] + [("SuperLevels4", "int", "384")]
                sets += [("BasicLevel", "int", "5000"), ("LightYear", "float", "1900"), ("BestLightYear", "float", "1900"),
                         ("SMoney", "text", "500000000000"), ("PowerStone", "int", "2000000000"), ("NewPlayer", "int", "1")]
                for key, kind, value in sets:
                    subprocess.run([ARGS.binary, "prefs", "set", key, kind, value, "--data-dir", data], check=True,
                                   stdout=subprocess.DEVNULL)
                with open(os.path.join(data, "prefs.store"), "rb") as f:
                    store = f.read()
            d.execute_script("orbalune.loadDataDir({'prefs.store': Uint8Array.from(atob(arguments[0]), c => c.charCodeAt(0))})",
                             base64.b64encode(store).decode())
            time.sleep(1)
            wait_running(d)
            self.assertEqual(summary(d)["LightYear"], 1900)
            run(d, "press GMMove.MainStart")
            time.sleep(0.3)
            run(d, "press GMMove.CartoonStart")
            time.sleep(8)  # the add-ons fill the screen
            frames = d.execute_script("return orbalune.frameTimes()")
            d.save_screenshot(os.path.join(ARGS.out, "browser-heaviest.png"))
            self.assertLessEqual(frames["median"], 16, f"a frame of the heaviest scene: {frames}")
        first = statistics.median(loads)
        print(f"\nfirst frame after navigation: median {first:.0f} ms of {[round(x) for x in loads]}; "
              f"heaviest scene frames: {frames}", file=sys.stderr)
        self.assertLess(first, 2000)

    def test_7_closed_for_an_hour(self):
        """A tab closed for an hour, opened again: the hour is played and the welcome-back card shows
        what it brought, the same as the desktop's for the same save and span."""
        if not (ARGS.binary and os.path.exists(ARGS.binary)):
            self.skipTest("no desktop binary to compare with")
        d = self.driver
        d.get(self.url)
        wait_running(d)
        with tempfile.TemporaryDirectory() as data:
            sets = [("NewPlayer", "int", "1"), ("BasicLevel", "int", "30"),
                    ("AwaySavedAt", "text", str(int((time.time() - 3600) * 1000))),
                    ("AwayRandom", "text", "0123456789abcdef" * 4), ("AwayStepLeft", "text", "0.01")]
            for key, kind, value in sets:
                subprocess.run([ARGS.binary, "prefs", "set", key, kind, value, "--data-dir", data], check=True,
                               stdout=subprocess.DEVNULL)
            with open(os.path.join(data, "prefs.store"), "rb") as f:
                store = f.read()
        # A budget that a loaded machine cannot run out of: the hour is all played, so the gains compare.
        settings = b"catch_up_budget = 120\n"
        d.execute_script("orbalune.loadDataDir({'prefs.store': Uint8Array.from(atob(arguments[0]), c => c.charCodeAt(0)),"
                         " 'settings.toml': Uint8Array.from(atob(arguments[1]), c => c.charCodeAt(0))})",
                         base64.b64encode(store).decode(), base64.b64encode(settings).decode())
        time.sleep(1)
        wait_running(d)
        wait_for(d, "const s = orbalune.summary(); return s.away !== undefined && s.away.seconds >= 3600", 150,
                 "the hour played")
        away = summary(d)["away"]
        self.assertEqual(away["estimatedSeconds"], 0, f"all of the hour was played: {away}")
        self.assertEqual(run(d, "press GMMove.MainStart"), "")
        wait_for(d, "return orbalune.summary().panels.includes('UI_Welcome')", 10, "the welcome-back card")
        d.save_screenshot(os.path.join(ARGS.out, "browser-welcome.png"))

        # The desktop, from the same store, away as long.
        with tempfile.TemporaryDirectory() as data:
            with open(os.path.join(data, "prefs.store"), "wb") as f:
                f.write(store)
            os.chmod(data, 0o700)
            out = os.path.join(data, "summary.json")
            subprocess.run([ARGS.binary, "--headless", "--seconds", "0.05", "--away", repr(away["seconds"]),
                            "--data-dir", data, "--summary", out], check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            with open(out) as f:
                desktop = json.load(f)["away"]
        for gain in ("money", "kills", "reached", "stones", "powerStones", "exactSeconds"):
            self.assertEqual(away[gain], desktop[gain], f"{gain}: browser {away}, desktop {desktop}")
        print(f"\nclosed for an hour: {away['exactSeconds']:.0f} s played in {away['catchUpWallSeconds']:.1f} s, "
              f"money +{away['money']:.0f}, {away['kills']} kills, as on the desktop", file=sys.stderr)

    def test_8_a_slow_first_visit_shows_the_download(self):
        """A first visit over a slow line shows a bar with the bytes so far, not only "불러오는 중…"."""
        d = browser()
        self.addCleanup(d.quit)
        d.execute_cdp_cmd("Network.enable", {})
        d.execute_cdp_cmd("Network.emulateNetworkConditions",
                          {"offline": False, "latency": 20, "downloadThroughput": 1_000_000, "uploadThroughput": -1})
        d.set_page_load_timeout(60)
        d.get(self.url)
        shown = wait_for(d, "const p = document.getElementById('progress-bytes'); return p && p.textContent", 30,
                         "the download's bar")
        self.assertRegex(shown, r"[0-9.]+ / [0-9.]+ MB", "the bytes so far of the whole")
        d.save_screenshot(os.path.join(ARGS.out, "browser-first-download.png"))
        wait_running(d, 60)


def missing_for_the_page(site):
    """What this machine lacks to play the site in a browser, or None."""
    if not os.path.isfile(os.path.join(site, "index.html")):
        return f"no site in {site} (./run.sh web-build)"
    try:
        import selenium  # noqa: F401
    except ImportError:
        return "no selenium (scripts/setup-web.sh installs python3-selenium)"
    if not (os.path.exists("/usr/bin/chromium") and os.path.exists("/usr/bin/chromedriver")):
        return "no chromium / chromedriver (scripts/setup-web.sh installs them)"
    return None


def run_page_tests(module, binary_required=False):
    """Parses --site, --binary and --out into `module`.ARGS and runs the module's tests: 0 passed, 1
    failed, 77 skipped (no site or no browser)."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--binary", required=binary_required)
    parser.add_argument("--out", required=True)
    module.ARGS, rest = parser.parse_known_args()
    why = missing_for_the_page(module.ARGS.site)
    if why:
        print("skipped: " + why)
        return 77
    os.makedirs(module.ARGS.out, exist_ok=True)
    result = unittest.main(module=module, argv=[sys.argv[0]] + rest, exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(run_page_tests(sys.modules[__name__]))
