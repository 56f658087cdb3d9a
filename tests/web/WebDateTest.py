#!/usr/bin/python3
"""Wooplume's page in headless Chromium, as a person plays it.

The page is served on 127.0.0.1 and driven through the DevTools protocol
with real key events (the DOM code and the Windows key code, both of which
SDL reads):
- a whole date: the splash, "How was your day?" (its canvas, saved with F12,
  against the Linux build's frame), sound starting at the first key press
  and not before, compliments and the meter moving, C, the closing line, the
  purple fade and the program's end shown on the page, the network cut off
  once the page has loaded;
- the recorded date replayed in the page (-replay, from the address): the
  canvas at every F12 of the recording against the frames the Linux build
  saves for the same replay: the RGB565 value exactly where the technology
  keeps it (SDL's software renderer, the window's surface), within a step of
  each channel on WebGL, whose texture filtering blends a little;
- the console shows no error and no warning of ours, and no screen
  technology fell back.
Usage: WebDateTest.py PAGE_DIR LINUX_PROGRAM DATA_DIR REPLAY
"""

import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from chromium import Chromium  # noqa: E402
import webpage  # noqa: E402

# Points read from the canvas, as the Linux program tests read the window.
SPLASH_LOGO = [(313, 258), (20, 20)]
BUBBLE = [(60, 521)]
METER_CORNER = [(600, 80)]
# A row across the meter, where its light cyan cover shows how far it stands.
METER_ROW = [(x, 80) for x in range(8, 620, 4)]


def splash_logo(pixels):
    (r, g, _), (r2, g2, b2) = pixels
    return r > 200 and g > 200 and r2 + g2 + b2 < 30


def date_bubble(pixels):
    r, g, b = pixels[0]
    return 60 < r < 170 and g < 60 and 30 < b < r


def player_bubble(pixels):
    r, g, b = pixels[0]
    return r < 70 and g < 100 and 60 < b < 170 and b > r + 30


def no_bubble(pixels):
    return not date_bubble(pixels) and not player_bubble(pixels)


def play_screen(pixels):
    return pixels[0][2] > 150


def purple_cover(pixels):
    _, g, b = pixels[0]
    return g < 200 and b > 150


def meter_cover(pixels):
    return sum(1 for r, g, b in pixels if r < 140 and g > 230 and b > 230)


class Failure(Exception):
    pass


class Page:
    def __init__(self, browser):
        self.browser = browser

    def probe(self, points):
        return self.browser.evaluate("__quibb.probe(%s)" % [list(p) for p in points], timeout=30)

    def wait(self, points, condition, seconds, what):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.exited():
                raise Failure("the game ended while waiting for " + what)
            if condition(self.probe(points)):
                return
            time.sleep(0.05)
        raise Failure("%s: not seen within %d s" % (what, seconds))

    def press_until(self, key, points, condition, seconds, what):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if condition(self.probe(points)):
                return
            self.browser.press(key)
            time.sleep(0.3)
        raise Failure("%s: not seen within %d s" % (what, seconds))

    def exited(self):
        return self.browser.evaluate("document.getElementById('again').hidden === false")

    def status(self):
        return self.browser.evaluate("document.getElementById('status').textContent")

    def shots(self):
        return self.browser.evaluate("__quibb.shots.length")

    def audio_state(self):
        return self.browser.evaluate(
            "window.Module && Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'")

    def console_lines(self):
        """Every console line of the page so far, as (type, text)."""
        lines = []
        for event in self.browser.events():
            params = event.get("params", {})
            if event.get("method") == "Runtime.consoleAPICalled":
                text = " ".join(str(arg.get("value", arg.get("description", ""))) for arg in params["args"])
                lines.append((params["type"], text))
            elif event.get("method") == "Runtime.exceptionThrown":
                details = params["exceptionDetails"]
                lines.append(("exception", details.get("exception", {}).get("description") or details["text"]))
            elif event.get("method") == "Log.entryAdded":
                entry = params["entry"]
                lines.append((entry["level"], entry["text"] + " " + entry.get("url", "")))
        return lines


# What the browser says of SDL's own JavaScript, not of ours: its sound
# still goes through the deprecated ScriptProcessorNode.
NOT_OURS = ("The ScriptProcessorNode is deprecated",)


def check_console(page, created):
    """No error or warning of ours, no screen technology fell back, and the
    line created (if any) shows the technology that started."""
    lines = page.console_lines()
    bad = [line for line in lines if line[0] in ("error", "warning", "assert", "exception")
           and not line[1].startswith(NOT_OURS)]
    if bad:
        raise Failure("the console shows:\n  " + "\n  ".join("%s: %s" % line for line in bad))
    texts = [text for _, text in lines]
    if any(text.startswith("Method failed for technology") for text in texts):
        raise Failure("a screen technology fell back:\n  " + "\n  ".join(texts))
    if created and created not in texts:
        raise Failure('no "%s" line:\n  %s' % (created, "\n  ".join(texts)))


def play_a_date(browser, root, frames):
    page = Page(browser)
    webpage.open_page(browser, root + "/index.html")
    if not browser.wait_for("__quibb.frames > 0", 60):
        raise Failure("the page showed no frame: " + page.status())
    # Everything the game needs has arrived: it plays on without a network.
    browser.call("Network.emulateNetworkConditions", offline=True, latency=0,
                 downloadThroughput=-1, uploadThroughput=-1)
    page.wait(SPLASH_LOGO, splash_logo, 20, "the splash's logo")
    if page.audio_state() != "none":
        raise Failure("sound started before any key was pressed")
    page.wait(METER_CORNER, play_screen, 20, "the conversation after the splash")
    page.wait(BUBBLE, date_bubble, 20, "the date's first line")

    browser.press("F12")
    if not browser.wait_for("__quibb.shots.length == 1", 10):
        raise Failure("F12 saved no screenshot")
    expected = dict(zip(frames["names"], frames["pixels"]))["how-was-your-day"]
    differing = webpage.differences(webpage.shot_pixels(browser, 0), expected, WEBGL_SLACK)
    if differing:
        raise Failure('the first line is not "How was your day?" as on Linux: %d pixels differ' % differing)
    if not browser.wait_for("Module.SDL2 && Module.SDL2.audioContext && "
                            "Module.SDL2.audioContext.state == 'running'", 5):
        raise Failure("sound did not start after the first key press (%s)" % page.audio_state())

    before = meter_cover(page.probe(METER_ROW))
    moved = False
    for compliment in range(1, 4):
        page.wait(BUBBLE, no_bubble, 20, "the end of the date's line")
        page.press_until("x", BUBBLE, player_bubble, 20, "compliment %d after X" % compliment)
        page.wait(BUBBLE, date_bubble, 20, "the answer to compliment %d" % compliment)
        page.wait(BUBBLE, no_bubble, 20, "the end of answer %d" % compliment)
        # The meter glides to its new place in a second or two.
        time.sleep(2.5)
        if meter_cover(page.probe(METER_ROW)) != before:
            moved = True
            break
    if not moved:
        raise Failure("the meter did not move after three compliments")

    page.press_until("c", BUBBLE, date_bubble, 20, "the closing line after C")
    page.wait(BUBBLE, no_bubble, 20, "the end of the closing line")
    page.wait(METER_CORNER, purple_cover, 20, "the purple fade")
    if not browser.wait_for("document.getElementById('again').hidden === false", 20):
        raise Failure("the page does not show the program's end")
    if page.status() != "The date is over.":
        raise Failure("the page shows: " + page.status())
    check_console(page, RENDERER_CREATED)
    return compliment


RENDERER_CREATED = "...Platform_SDL_Screen_Renderer created"
# WebGL samples the game's texture with filtering (the game asks for smooth
# scaling): at one to one, edges still come out a step off here and there.
WEBGL_SLACK = 1
# The technologies the page can be told to start with, the line each shows
# as it starts (the surface shows none), how far the canvas may stray from
# the Linux frames, and whether the whole recording is played on it.
TECHNOLOGIES = [
    ("", "Platform_SDL_Screen_Renderer", RENDERER_CREATED, WEBGL_SLACK, True),
    ("-forceddraw", "Platform_SDL_Screen_Software", "32 bit color mode", 0, False),
    ("-forcegdi", "Platform_SDL_Screen_Surface", None, 0, False),
]


def replay(browser, root, frames, options, created, slack, whole):
    page = Page(browser)
    query = "?replay=/replay.rec" + ("&args=" + options if options else "")
    webpage.open_page(browser, root + "/index.html" + query)
    wanted = len(frames["names"]) if whole else 1
    # The replay runs at the display's pace: 60 frames a second.
    seconds = frames["count"] / 60 * 2 + 60 if whole else 60
    if not browser.wait_for("__quibb.shots.length >= %d" % wanted, seconds, poll=0.5):
        raise Failure("%d of %d frames saved%s" % (page.shots(), wanted, ": " + page.status()))
    if whole and not browser.wait_for("document.getElementById('again').hidden === false", 30):
        raise Failure("the page does not show the program's end after the replay")
    names = browser.evaluate("__quibb.shots.map(function(shot) { return shot.name; })")
    failures = []
    for index in range(wanted):
        differing = webpage.differences(webpage.shot_pixels(browser, index), frames["pixels"][index], slack)
        if differing:
            failures.append("%s (%s): %d pixels differ" % (frames["names"][index], names[index], differing))
    if failures:
        raise Failure("the canvas differs from the Linux frames:\n  " + "\n  ".join(failures))
    check_console(page, created)
    return wanted


def main():
    if len(sys.argv) != 5:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    page_dir, program, data, recording = (pathlib.Path(arg) for arg in sys.argv[1:])
    names = [line.split()[0] for line in pathlib.Path(str(recording) + ".frames").read_text().splitlines()]
    started = time.monotonic()
    linux, count = webpage.linux_frames(program, data, recording)
    if len(linux) != len(names):
        print("FAILED: the Linux build saved %d frames, %d expected" % (len(linux), len(names)))
        return 1
    frames = {"names": names, "pixels": [pixels for _, pixels in linux],
              "count": count}
    print("the Linux build saved %d frames (%.0f s)" % (len(linux), time.monotonic() - started))

    failed = False
    with webpage.serve(page_dir, {"/replay.rec": recording.resolve()}) as root:
        steps = [("a date played with keys", lambda browser: "%d compliments" % play_a_date(browser, root, frames))]
        for options, technology, created, slack, whole in TECHNOLOGIES:
            steps.append(("the replay on %s" % technology,
                          lambda browser, o=options, c=created, s=slack, w=whole:
                          "%d frames as on Linux" % replay(browser, root, frames, o, c, s, w)))
        for what, step in steps:
            started = time.monotonic()
            with Chromium() as browser:
                try:
                    result = step(browser)
                    print("%s: %s (%.0f s)" % (what, result, time.monotonic() - started))
                except Failure as failure:
                    print("FAILED: %s: %s" % (what, failure))
                    failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
