"""What the web tests and figures share: the page served on 127.0.0.1, the
frames the Linux build saves for a replay, and the page's own probes."""

import base64
import contextlib
import functools
import http.server
import os
import pathlib
import shutil
import subprocess
import tempfile
import threading

HOOKS = pathlib.Path(__file__).with_name("hooks.js").read_text()
WIDTH, HEIGHT = 626, 596


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extra = {}

    def translate_path(self, path):
        # Files outside the page's folder, at fixed addresses.
        path = path.split("?", 1)[0]
        if path in self.extra:
            return str(self.extra[path])
        return super().translate_path(path)

    def log_message(self, *args):
        pass


@contextlib.contextmanager
def serve(folder, extra=None):
    """Serves folder (and extra: {address: file}) on 127.0.0.1; yields the
    root address."""
    handler = type("Handler", (_QuietHandler,), {"extra": dict(extra or {})})
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(handler, directory=str(folder)))
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield "http://127.0.0.1:%d" % server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()


def rgba_of_png(path):
    """A PNG's pixels as RGBA bytes (ImageMagick reads it)."""
    return subprocess.run(["convert", str(path), "-depth", "8", "rgba:-"], check=True,
                          stdout=subprocess.PIPE).stdout


def linux_frames(program, data, replay, seconds=300):
    """The frames the Linux build saves while it replays a recorded date
    (-fast, SDL's dummy video driver), [(file name, RGBA bytes)], and the
    number of frames in the recording."""
    work = pathlib.Path(tempfile.mkdtemp(prefix="quibb-linux-frames-"))
    try:
        shutil.copytree(data, work / "data")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        run = subprocess.run([str(pathlib.Path(program).resolve()), "-window", "-replay", str(pathlib.Path(replay).resolve()), "-fast"],
                             cwd=work / "data", env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             text=True, timeout=seconds, check=False)
        if run.returncode != 0:
            raise RuntimeError("the Linux build ended with %d:\n%s" % (run.returncode, run.stdout))
        names = [line[len("Screenshot: saved "):] for line in run.stdout.splitlines()
                 if line.startswith("Screenshot: saved ")]
        count = next(int(line.split(": ")[1].split()[0]) for line in run.stdout.splitlines()
                     if line.startswith("Replay ") and line.endswith(" frames"))
        return [(name, rgba_of_png(work / "data" / name)) for name in names], count
    finally:
        shutil.rmtree(work, ignore_errors=True)


def shot_pixels(browser, index):
    """RGBA bytes of the page's copy of its index-th screenshot's canvas."""
    return base64.b64decode(browser.evaluate("__quibb.shotPixels(%d)" % index))


def differences(canvas, frame, slack=0):
    """How many pixels differ between two RGBA frames in the RGB565 value
    the game drew (each side widens it to 8 bits its own way), each channel
    allowed to stray by slack steps of its 5 or 6 bits."""
    if len(canvas) != len(frame):
        return WIDTH * HEIGHT
    mask = int.from_bytes(bytes((0xF8, 0xFC, 0xF8, 0)) * (len(canvas) // 4), "little")
    differing = (int.from_bytes(canvas, "little") ^ int.from_bytes(frame, "little")) & mask
    if not differing:
        return 0
    pixels = memoryview(differing.to_bytes(len(canvas), "little")).cast("I")
    count = 0
    for index, pixel in enumerate(pixels):
        if not pixel:
            continue
        at = index * 4
        for channel, shift in ((0, 3), (1, 2), (2, 3)):
            if abs((canvas[at + channel] >> shift) - (frame[at + channel] >> shift)) > slack:
                count += 1
                break
    return count


def open_page(browser, address):
    """Opens the page with the test hooks in place, every console line and
    exception kept (browser.events())."""
    browser.call("Runtime.enable")
    browser.call("Log.enable")
    browser.call("Page.enable")
    browser.call("Page.addScriptToEvaluateOnNewDocument", source=HOOKS)
    browser.call("Page.navigate", url=address)
