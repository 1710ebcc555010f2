#!/usr/bin/python3
"""One account from a window to a browser tab and back, through a real orbalune-services.

  cloud_test.py --site build/web/site --binary build/default/orbalune \
                --services-binary build/default/orbalune-services --out build/web/cloud-test

A game in a window (on a virtual X display) signed in to the server plays and saves to the cloud; a
browser tab (headless Chromium) opened with ?services=URL joins the account with a one-time code the
window's data directory asks for, signs out (the server revokes that token), signs in again with the
name and password typed into its panel, loads the window's run from the cloud, plays on and saves; the
window then loads the tab's run. Exits 77 (skipped) when there is no site, browser or X server.
"""
import argparse
import base64
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import (browser, missing_for_the_page, run, serve, summary, wait_for,  # noqa: E402
                          wait_running)

ARGS = None
PASSWORD = "pass word one"


def request(url, method="GET", body=None, token=None):
    """(status, JSON answer) of one call to the services server."""
    headers = {"Content-Type": "application/json"} if body is not None else {}
    if token:
        headers["Authorization"] = "Bearer " + token
    data = json.dumps(body).encode() if body is not None else None
    try:
        with urllib.request.urlopen(urllib.request.Request(url, data, headers, method=method), timeout=10) as r:
            return r.status, json.loads(r.read() or b"{}")
    except urllib.error.HTTPError as e:
        return e.code, json.loads(e.read() or b"{}")


class Services:
    """orbalune-services on a free loopback port, its database in `folder`."""

    def __init__(self, folder, port=0):
        port_file = os.path.join(folder, "port")
        if os.path.exists(port_file):
            os.remove(port_file)
        self.log = open(os.path.join(folder, "services.log"), "a")
        self.process = subprocess.Popen(
            [ARGS.services_binary, "--listen", f"127.0.0.1:{port}", "--db", os.path.join(folder, "services.db"),
             "--port-file", port_file], stdout=self.log, stderr=subprocess.STDOUT)
        end = time.time() + 20
        while not os.path.exists(port_file) and time.time() < end and self.process.poll() is None:
            time.sleep(0.05)
        with open(port_file) as f:
            self.port = int(f.read())
        self.url = f"http://127.0.0.1:{self.port}"

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait(10)
        self.log.close()


class XServer:
    """Xvfb on the first free display from :71."""

    def __init__(self, folder):
        for number in range(71, 100):
            if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            self.display = f":{number}"
            self.process = subprocess.Popen(["Xvfb", self.display, "-screen", "0", "1024x1280x24", "-nolisten", "tcp"],
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            end = time.time() + 10
            while time.time() < end and self.process.poll() is None:
                if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                    return
                time.sleep(0.05)
            self.process.kill()
        raise RuntimeError("Xvfb did not start on any display from :71")

    def stop(self):
        self.process.terminate()
        self.process.wait(10)


def press(driver, line, timeout=15):
    """Runs a play-script line once its button is there to take it, as a player waits for a dialog or a
    screen to come up (a busy machine draws the page's frames late)."""
    end = time.time() + timeout
    while True:
        why = run(driver, line)
        if why == "" or time.time() > end:
            return why
        time.sleep(0.1)


def click_and_restart(driver, element_id):
    """Clicks the panel's button and waits for the game's restart that follows."""
    driver.execute_script("window.beforeTheRestart = true")
    driver.find_element("id", element_id).click()
    wait_for(driver, "return !window.beforeTheRestart && window.orbalune && orbalune.status !== 'loading'", 60,
             "the restart")
    wait_running(driver)


class CloudTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="orbalune-cloud-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.services = Services(self.folder)
        self.addCleanup(lambda: self.services.stop())
        self.x = XServer(self.folder)
        self.addCleanup(self.x.stop)
        self.site, self.site_url = serve(ARGS.site)
        self.addCleanup(self.site.server_close)
        self.addCleanup(self.site.shutdown)
        self.window_data = os.path.join(self.folder, "window")

    def game(self, *args, stdin=None, display=False, check=True):
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_CONFIG_HOME=os.path.join(self.folder, "config"))
        if display:
            env["DISPLAY"] = self.x.display
        r = subprocess.run([ARGS.binary, *args, "--data-dir", self.window_data], input=stdin, env=env,
                           capture_output=True, text=True, timeout=120)
        if check:
            self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        return r

    def window(self, name, script, seconds):
        """The game in a window for `seconds` of real time, played by `script`; its summary."""
        path = os.path.join(self.folder, name + ".txt")
        with open(path, "w") as f:
            f.write(script)
        out = os.path.join(self.folder, name + ".json")
        self.game("--services", self.services.url, "--script", path, "--seconds", str(seconds), "--summary", out,
                  "--screenshot", os.path.join(ARGS.out, "cloud-" + name + ".png"), display=True)
        with open(out) as f:
            return json.load(f)

    def stored(self, token):
        """The save the server keeps for the account of `token`: its metadata and its decoded record."""
        status, answer = request(self.services.url + "/v1/saves/Orbalune/data", token=token)
        self.assertEqual(status, 200, answer)
        record = os.path.join(self.folder, "record.bin")
        with open(record, "wb") as f:
            f.write(base64.b64decode(answer["data"]))
        shown = self.game("save", "show", record)
        return answer, json.loads(shown.stdout)

    def wait_for_version(self, token, version, what, timeout=30):
        """Waits until the server keeps `version` of the account's save (a save takes a few frames)."""
        end = time.time() + timeout
        while time.time() < end:
            status, answer = request(self.services.url + "/v1/saves/Orbalune", token=token)
            if status == 200 and answer.get("version", 0) >= version:
                self.assertEqual(answer["version"], version, what + ": one version more, no other")
                return
            time.sleep(0.2)
        self.fail(f"{what} did not reach the server in {timeout} s")

    def test_a_run_from_a_window_to_a_browser_tab_and_back(self):
        self.game("account", "create", "alice", "--server", self.services.url, stdin=PASSWORD + "\n")
        with open(os.path.join(self.window_data, "services-account.json")) as f:
            window_token = json.load(f)["token"]
        for key, kind, value in (("NewPlayer", "int", "1"), ("SMoney", "text", "100000"), ("BasicLevel", "int", "20")):
            self.game("prefs", "set", key, kind, value)

        # The window buys a basic level and saves to the cloud.
        self.window("first", "0 press GMMove.MainStart\n1 press PlayerMove.ShopOpen\n1.5 press PlayerMove.BasicUp\n"
                             "2 press PlayerMove.ShopClose\n2.5 press CloudSaving.SaveToCloud\n", 6)
        meta, first = self.stored(window_token)
        self.assertEqual(first["BasicLevel"], 21, "the window's save reached the server")

        # A browser tab opened for that server offers its sign-in; the window's data directory asks
        # for a one-time code and the tab joins with it.
        d = browser()
        self.addCleanup(d.quit)
        d.get(self.site_url + "?services=" + self.services.url)
        wait_running(d)
        wait_for(d, "return !document.getElementById('account').hidden", 10, "the sign-in panel")
        d.save_screenshot(os.path.join(ARGS.out, "cloud-signin.png"))
        code = self.game("account", "link", "--server", self.services.url).stdout.split()[-1]
        d.find_element("id", "account-code").send_keys(code)
        click_and_restart(d, "account-join")
        wait_for(d, "const a = orbalune.servicesAccount(); return a && a.account === 'alice'", 20, "the code's sign-in")
        joined = d.execute_script("return orbalune.servicesAccount()")
        self.assertEqual(joined["server"], self.services.url)

        # The settings' cloud row says who is signed in where, and opens the page's panel.
        self.assertEqual(press(d, "press SettingsPanel.Open"), "")
        wait_for(d, "return orbalune.summary().labels.Txt_CloudNote.startsWith('alice · ')", 10, "the cloud row")
        self.assertEqual(press(d, "press SettingsPanel.CloudOnOff"), "")
        wait_for(d, "return !document.getElementById('account').hidden", 10, "the panel")
        self.assertEqual(summary(d)["labels"]["Lbl_But_Cloud"], "서버", "the row still says where the cloud is")

        # Signing out revokes the tab's token on the server.
        d.save_screenshot(os.path.join(ARGS.out, "cloud-signed-in.png"))
        click_and_restart(d, "account-signout")
        wait_for(d, "return orbalune.servicesAccount() === null", 20, "the sign-out")
        self.assertEqual(request(self.services.url + "/v1/me", token=joined["token"])[0], 401)

        # The name and password, typed as a player types them (the game must not take the keys).
        wait_for(d, "return !document.getElementById('account').hidden", 10, "the sign-in panel again")
        d.find_element("id", "account-name").send_keys("alice")
        d.find_element("id", "account-password").send_keys(PASSWORD)
        self.assertEqual(d.find_element("id", "account-name").get_attribute("value"), "alice")
        click_and_restart(d, "account-signin-button")
        wait_for(d, "const a = orbalune.servicesAccount(); return a && a.account === 'alice'", 20, "the sign-in")

        # The tab loads the window's run from the cloud, buys a level of its own and saves.
        for line in ("press GMMove.MainStart", "press GMMove.CartoonStart"):
            self.assertEqual(press(d, line), "")
        wait_for(d, "return orbalune.summary().GameStart", 10, "the live run")
        self.assertEqual(summary(d)["BasicLevel"], 0, "the tab's own run before the load")
        self.assertEqual(press(d, "press CloudSaving.BeforeLoad"), "")
        self.assertEqual(press(d, "press CloudSaving.LoadFromCloud"), "")
        wait_for(d, "return orbalune.summary().BasicLevel === 21", 20, "the window's run in the tab")
        self.assertAlmostEqual(summary(d)["Money"], first["Money"], delta=100)
        for line in ("press PlayerMove.ShopOpen", "press PlayerMove.BasicUp", "press PlayerMove.ShopClose",
                     "press CloudSaving.SaveToCloud"):
            self.assertEqual(press(d, line), "")
        self.wait_for_version(window_token, meta["version"] + 1, "the tab's save")
        d.save_screenshot(os.path.join(ARGS.out, "cloud-browser.png"))
        meta2, second = self.stored(window_token)
        self.assertEqual(second["BasicLevel"], 22, "the tab played on from the window's run")

        # The server goes away: the tab's save fails as the game's failed saves do and the game plays on;
        # once the server is back, the next save reaches it.
        self.services.stop()
        self.assertEqual(press(d, "press CloudSaving.SaveToCloud"), "")
        wait_for(d, "return !orbalune.summary().panels.includes('Loading')", 30, "the failed save's end")
        played = summary(d)["frames"]
        time.sleep(2)
        self.assertTrue(summary(d)["GameStart"])
        self.assertNotIn("Loading", summary(d)["panels"], "the failed save let the game go on")
        self.assertGreater(summary(d)["frames"], played, "the tab plays on")
        self.services = Services(self.folder, self.services.port)
        self.assertEqual(press(d, "press CloudSaving.SaveToCloud"), "")
        self.wait_for_version(window_token, meta2["version"] + 1, "the save after the server's return")

        # And the window loads the tab's run.
        back = self.window("back", "0 press GMMove.MainStart\n1 press CloudSaving.BeforeLoad\n"
                                   "1.5 press CloudSaving.LoadFromCloud\n", 6)
        self.assertEqual(back["BasicLevel"], 22)
        with open(os.path.join(self.folder, "services.log")) as f:
            self.assertNotIn(PASSWORD, f.read(), "the password is never logged")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--binary", required=True)
    parser.add_argument("--services-binary", required=True)
    parser.add_argument("--out", required=True)
    ARGS, rest = parser.parse_known_args()
    why = missing_for_the_page(ARGS.site)
    if not why and not shutil.which("Xvfb"):
        why = "no Xvfb for the window (scripts/setup.sh installs xvfb)"
    if why:
        print("skipped: " + why)
        return 77
    os.makedirs(ARGS.out, exist_ok=True)
    result = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
