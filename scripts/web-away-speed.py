#!/usr/bin/python3
"""How fast the page plays time away, against the desktop's --away on the same store: the game seconds
played exactly per wall second of the catch-up (its own figures, `away.exactSeconds` and
`away.catchUpWallSeconds` of the summary), round after round, alternated.

  scripts/web-away-speed.py [--core 11] [--span 6h] [--rounds 3] [--level 30] [--site DIR]...

Several --site (an older build's site beside this one) are played in the same rounds, in turn.

The store is a run parked at Earth with the basic weapon at --level, saved --span ago (a fresh one each
round). The page is the real site (build/web/site, ./run.sh web-build) served on loopback and played in
headless Chromium (the page shown, as a player who opens the tab finds it); the desktop is
build/default/orbalune. Everything this starts (server, browser, game) runs on --core. A by-hand
measurement: nothing here is a test.
"""
import argparse
import base64
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser_test  # noqa: E402  (the page tests' server, browser and waits)

# A run parked at Earth: the title passed, the basic weapon's level, the generator and the step's leftover
# as a save leaves them.
def make_store(binary, level, span):
    with tempfile.TemporaryDirectory() as data:
        sets = [("NewPlayer", "int", "1"), ("BasicLevel", "int", str(level)),
                ("AwaySavedAt", "text", str(int((time.time() - span) * 1000))),
                ("AwayRandom", "text", "0123456789abcdef" * 4), ("AwayStepLeft", "text", "0.01")]
        for key, kind, value in sets:
            subprocess.run([binary, "prefs", "set", key, kind, value, "--data-dir", data], check=True,
                           stdout=subprocess.DEVNULL)
        with open(os.path.join(data, "prefs.store"), "rb") as f:
            return f.read()


def desktop_round(binary, store, span):
    with tempfile.TemporaryDirectory() as data:
        os.chmod(data, 0o700)
        with open(os.path.join(data, "prefs.store"), "wb") as f:
            f.write(store)
        out = os.path.join(data, "summary.json")
        subprocess.run([binary, "--headless", "--seconds", "0.05", "--away", repr(float(span)), "--data-dir", data,
                        "--summary", out], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(out) as f:
            return json.load(f)["away"]


def page_round(driver, url, store, span):
    driver.get(url)
    browser_test.wait_running(driver, 60)
    b64 = lambda data: base64.b64encode(data).decode()
    settings = b"catch_up_budget = 3600\n"   # all of the span is played: the speed is over the same work
    driver.execute_script(
        "orbalune.loadDataDir({'prefs.store': Uint8Array.from(atob(arguments[0]), c => c.charCodeAt(0)),"
        " 'settings.toml': Uint8Array.from(atob(arguments[1]), c => c.charCodeAt(0))})", b64(store), b64(settings))
    time.sleep(1)
    browser_test.wait_running(driver, 60)
    browser_test.wait_for(driver, "const s = orbalune.summary(); return s && s.away !== undefined && "
                          f"s.away.seconds >= {span - 60}", 900, "the time away played")
    return browser_test.summary(driver)["away"]


def speed(away):
    return away["exactSeconds"] / away["catchUpWallSeconds"]


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", action="append", help="a built site (default build/web/site); again for more")
    parser.add_argument("--binary", default=os.path.join(root, "build/default/orbalune"))
    parser.add_argument("--core", type=int, help="the one core everything runs on")
    parser.add_argument("--span", default="6h", help="time away: 90m, 6h, 2d or seconds")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--level", type=int, default=30, help="the basic weapon's level")
    args = parser.parse_args()
    units = {"s": 1, "m": 60, "h": 3600, "d": 86400}
    span = float(args.span[:-1]) * units[args.span[-1]] if args.span[-1] in units else float(args.span)
    sites = args.site or [os.path.join(root, "build/web/site")]
    why = next(filter(None, map(browser_test.missing_for_the_page, sites)), None)
    if why or not os.access(args.binary, os.X_OK):
        sys.exit("web-away-speed: " + (why or f"no desktop game at {args.binary} (cmake --build --preset default)"))
    if args.core is not None:
        os.sched_setaffinity(0, {args.core})   # the servers, the browser and the game inherit it

    servers = [browser_test.serve(site) for site in sites]
    driver = browser_test.browser()
    players = ["desktop"] + sites
    speeds = {who: [] for who in players}
    try:
        for n in range(args.rounds):
            store = make_store(args.binary, args.level, span)
            # In turn, each round starting one further: a drift of the machine's load falls on all alike.
            line = []
            for who in players[n % len(players):] + players[:n % len(players)]:
                if who == "desktop":
                    away = desktop_round(args.binary, store, span)
                else:
                    away = page_round(driver, servers[sites.index(who)][1], store, span)
                speeds[who].append(speed(away))
                line.append(f"{who} {speed(away):,.0f}x ({away['exactSeconds']:.0f} s in {away['catchUpWallSeconds']:.2f} s)")
            print(f"round {n + 1}: " + "   ".join(line), flush=True)
        desktop = statistics.median(speeds["desktop"])
        print(f"median of {args.rounds}, real time: desktop {desktop:,.0f}x")
        for site in sites:
            page = statistics.median(speeds[site])
            print(f"  page {site}: {page:,.0f}x, page/desktop {page / desktop:.3f}")
    finally:
        driver.quit()
        for server, _ in servers:
            server.shutdown()


if __name__ == "__main__":
    main()
