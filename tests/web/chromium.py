"""Headless Chromium driven through the DevTools protocol over a pipe.

Chromium reads the protocol's messages from its file descriptor 3 and writes
its own to 4, each a JSON object ended by a NUL byte. One thread reads them:
answers go to the command waiting for them, events are kept in order and
handed to whoever waits for them.
"""

import fcntl
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time

CHROMIUM = "/usr/lib/chromium/chromium"

# Software WebGL (SwiftShader), nothing fetched or updated behind the page's
# back, and no sandbox, which needs privileges a container may not give.
FLAGS = [
    "--headless=new",
    "--no-sandbox",
    "--remote-debugging-pipe",
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-quic",
    "--no-first-run",
    "--no-default-browser-check",
    "--force-device-scale-factor=1",
]


class ProtocolError(Exception):
    pass


class Chromium:
    """A browser with one page. Use as a context manager, or call close()."""

    def __init__(self, width=1000, height=800, extra_flags=()):
        if not os.access(CHROMIUM, os.X_OK):
            raise FileNotFoundError(CHROMIUM + " is not installed (Debian's chromium)")
        self._profile = tempfile.mkdtemp(prefix="quibb-chromium-")
        to_browser, self._send_fd = os.pipe()
        self._receive_fd, from_browser = os.pipe()

        def pipes_as_3_and_4():
            # Moved above both numbers first, so that neither overwrites the other.
            high_in = fcntl.fcntl(to_browser, fcntl.F_DUPFD, 10)
            high_out = fcntl.fcntl(from_browser, fcntl.F_DUPFD, 10)
            os.dup2(high_in, 3)
            os.dup2(high_out, 4)

        self._process = subprocess.Popen(
            [CHROMIUM, *FLAGS, *extra_flags, "--user-data-dir=" + self._profile,
             "--window-size=%d,%d" % (width, height), "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            pass_fds=(3, 4), preexec_fn=pipes_as_3_and_4)
        os.close(to_browser)
        os.close(from_browser)

        self._lock = threading.Condition()
        self._next_id = 0
        self._answers = {}
        self._events = []
        self._closed = False
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"],
                                 flatten=True)["sessionId"]

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        if self._process.poll() is None:
            try:
                self.call("Browser.close", timeout=10, session=False)
            except (ProtocolError, TimeoutError):
                pass
            try:
                self._process.wait(10)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()
        os.close(self._send_fd)
        self._reader.join(10)
        os.close(self._receive_fd)
        shutil.rmtree(self._profile, ignore_errors=True)

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._receive_fd, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                break
            pending += chunk
            *messages, pending = pending.split(b"\0")
            with self._lock:
                for raw in messages:
                    message = json.loads(raw)
                    if "id" in message:
                        self._answers[message["id"]] = message
                    else:
                        self._events.append(message)
                self._lock.notify_all()
        with self._lock:
            self._closed = True
            self._lock.notify_all()

    def call(self, method, timeout=60, session=None, **params):
        """Sends a command (to the page's session unless session is False)
        and returns its result."""
        with self._lock:
            self._next_id += 1
            ident = self._next_id
        message = {"id": ident, "method": method, "params": params}
        session = getattr(self, "session", None) if session is None else session
        if session:
            message["sessionId"] = session
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self._send_fd, data):]
        deadline = time.monotonic() + timeout
        with self._lock:
            while ident not in self._answers:
                if self._closed:
                    raise ProtocolError("the browser ended during " + method)
                left = deadline - time.monotonic()
                if left <= 0:
                    raise TimeoutError(method + " got no answer in %d s" % timeout)
                self._lock.wait(left)
            answer = self._answers.pop(ident)
        if "error" in answer:
            raise ProtocolError("%s: %s" % (method, answer["error"].get("message")))
        return answer.get("result", {})

    def events(self):
        """Every event received so far, oldest first."""
        with self._lock:
            return list(self._events)

    def evaluate(self, expression, timeout=60):
        """The value of a JavaScript expression in the page (awaited when it
        is a promise); a thrown exception raises ProtocolError."""
        result = self.call("Runtime.evaluate", timeout=timeout, expression=expression,
                           awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise ProtocolError("%s: %s" % (expression[:60], text))
        return result["result"].get("value")

    def wait_for(self, expression, seconds, poll=0.1):
        """Polls a JavaScript expression until it is truthy; its value, or
        None after the given seconds."""
        deadline = time.monotonic() + seconds
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                return None
            time.sleep(poll)

    # Windows virtual-key codes (SDL reads the key code from them) and DOM
    # codes (SDL's scancodes) of the keys the tests press.
    KEYS = {
        "x": ("x", "KeyX", 88, "x"),
        "c": ("c", "KeyC", 67, "c"),
        "F12": ("F12", "F12", 123, ""),
        "Escape": ("Escape", "Escape", 27, ""),
    }

    def press(self, name):
        """A key pressed and released, as a keyboard delivers it."""
        key, code, virtual_key, text = self.KEYS[name]
        common = {"key": key, "code": code, "windowsVirtualKeyCode": virtual_key,
                  "nativeVirtualKeyCode": virtual_key}
        self.call("Input.dispatchKeyEvent", type="keyDown", text=text, unmodifiedText=text, **common)
        self.call("Input.dispatchKeyEvent", type="keyUp", **common)
