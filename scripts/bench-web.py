#!/usr/bin/python3
"""The web build's speed and size, each against its goal, measured in one run:
- frames per second: the recorded date replayed in the page, in headless
  Chromium drawing WebGL in software (SwiftShader), frames shown over the
  time from the first to the last;
- a frame's CPU cost: the same recording replayed as fast as it goes
  (-replay -fast) by the Linux build (its process's CPU time) and in the
  page (the page's main-thread task time, Chromium's TaskDuration), each
  over the recording's frames, and the ratio;
- the page's size: index.html, wooplume.js, .wasm and .data, gzipped (-9);
- the splash: from opening the page to its first frame shown, and to the
  maker's logo at full strength, served from 127.0.0.1.
Usage: scripts/bench-web.py [PAGE_DIR [LINUX_PROGRAM [DATA_DIR [REPLAY]]]]
       (build-web, build/wooplume, data, tests/data/replays/date.rec)
"""

import gzip
import os
import pathlib
import resource
import shutil
import subprocess
import sys
import tempfile
import time

root = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(root / "tests" / "web"))
from chromium import Chromium  # noqa: E402
import webpage  # noqa: E402


def page_size(page):
    sizes = {}
    for name in ("index.html", "wooplume.js", "wooplume.wasm", "wooplume.data"):
        data = (page / name).read_bytes()
        sizes[name] = (len(data), len(gzip.compress(data, 9)))
    return sizes


def linux_cpu_per_frame(program, data, replay, frames):
    """CPU seconds of the Linux build's fast replay, over its frames."""
    work = pathlib.Path(tempfile.mkdtemp(prefix="quibb-bench-web-"))
    try:
        shutil.copytree(data, work / "data")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        subprocess.run([str(program), "-window", "-replay", str(replay), "-fast"], cwd=work / "data", env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        return (after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime) / frames
    finally:
        shutil.rmtree(work, ignore_errors=True)


def task_seconds(browser):
    metrics = browser.call("Performance.getMetrics")["metrics"]
    return next(metric["value"] for metric in metrics if metric["name"] == "TaskDuration")


# The page shows its "Play again" button when the game has ended (none
# while the page is still being opened).
ENDED = "(document.getElementById('again') || {hidden: true}).hidden === false"


def page_cpu_per_frame(root_address, frames):
    with Chromium() as browser:
        browser.call("Performance.enable")
        webpage.open_page(browser, root_address + "/index.html?replay=/replay.rec&args=-fast")
        if not browser.wait_for("__quibb.frames > 0", 60):
            raise RuntimeError("the page showed no frame")
        start = task_seconds(browser)
        if not browser.wait_for(ENDED, 300, poll=0.2):
            raise RuntimeError("the fast replay did not end")
        return (task_seconds(browser) - start) / frames


def frames_per_second(root_address):
    with Chromium() as browser:
        webpage.open_page(browser, root_address + "/index.html?replay=/replay.rec")
        if not browser.wait_for(ENDED, 300, poll=0.5):
            raise RuntimeError("the replay did not end")
        shown, first, last = browser.evaluate("[__quibb.frames, __quibb.firstFrame, __quibb.lastFrame]")
        return (shown - 1) / ((last - first) / 1000)


def splash_times(root_address):
    with Chromium() as browser:
        opened = time.monotonic()
        webpage.open_page(browser, root_address + "/index.html")
        if not browser.wait_for("__quibb.frames > 0", 60, poll=0.01):
            raise RuntimeError("the page showed no frame")
        first = browser.evaluate("__quibb.firstFrame")
        while True:
            (r, g, _), = browser.evaluate("__quibb.probe([[313, 258]])")
            if r > 240 and g > 230:
                break
            if time.monotonic() - opened > 30:
                raise RuntimeError("the logo did not show")
        logo = browser.evaluate("performance.now()")
        return first / 1000, logo / 1000


def main():
    args = sys.argv[1:] + [None] * 4
    page = pathlib.Path(args[0] or root / "build-web")
    program = pathlib.Path(args[1] or root / "build" / "wooplume").resolve()
    data = pathlib.Path(args[2] or root / "data")
    replay = pathlib.Path(args[3] or root / "tests" / "data" / "replays" / "date.rec").resolve()

    sizes = page_size(page)
    total = sum(packed for _, packed in sizes.values())
    for name, (size, packed) in sizes.items():
        print("%-14s %9d bytes, %8d gzipped" % (name, size, packed))
    print("%-14s %28d gzipped: %s (goal under 2 MB)" % ("the page", total, "met" if total < 2_000_000 else "MISSED"))

    _, frames = webpage.linux_frames(program, data, replay)
    with webpage.serve(page, {"/replay.rec": replay}) as address:
        first, logo = splash_times(address)
        print("splash: first frame %.2f s, the logo at full strength %.2f s after opening the page: %s "
              "(goal 1 s)" % (first, logo, "met" if first <= 1 else "MISSED"))
        fps = frames_per_second(address)
        print("replayed date in the page: %.1f frames per second: %s (goal 60)"
              % (fps, "met" if fps >= 59 else "MISSED"))
        native = linux_cpu_per_frame(program, data, replay, frames)
        browser = page_cpu_per_frame(address, frames)
        ratio = browser / native
        print("a frame's CPU time over %d frames: Linux %.3f ms, page %.3f ms, %.2f x: %s (goal within 2 x)"
              % (frames, native * 1000, browser * 1000, ratio, "met" if ratio <= 2 else "MISSED"))


if __name__ == "__main__":
    main()
