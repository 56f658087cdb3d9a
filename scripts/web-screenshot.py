#!/usr/bin/env python3
"""Makes the README's picture of the game's page: build-web/ served on
127.0.0.1 in headless Chromium, caught once the date has paid its first
compliment, as docs/screenshots/web-page.png.

Usage: scripts/web-screenshot.py [build-web-dir]   (after scripts/build-web.sh)
"""

import base64
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "web"))

import WebDateTest  # noqa: E402  (the page's probes and what they look for)
import webpage  # noqa: E402
from chromium import Chromium  # noqa: E402


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build-web")
    out = ROOT / "docs" / "screenshots" / "web-page.png"
    with webpage.serve(folder) as root, Chromium(width=900, height=820) as browser:
        page = WebDateTest.Page(browser)
        webpage.open_page(browser, root + "/index.html")
        if not browser.wait_for("__quibb.frames > 0", 60):
            sys.exit("the page showed no frame: " + page.status())
        page.wait(WebDateTest.BUBBLE, WebDateTest.date_bubble, 30, "the date's first line")
        page.wait(WebDateTest.BUBBLE, WebDateTest.no_bubble, 20, "the end of the date's line")
        page.press_until("x", WebDateTest.BUBBLE, WebDateTest.player_bubble, 20, "a compliment")
        shot = browser.call("Page.captureScreenshot", format="png")
    out.write_bytes(base64.b64decode(shot["data"]))
    print(out)


if __name__ == "__main__":
    main()
