#!/bin/sh
# The game's page built (scripts/build-web.sh), served on 127.0.0.1 and
# played in headless Chromium against the frames that PROGRAM, the Linux
# build, saves for the same recorded date (WebDateTest.py). Skipped where
# Emscripten or Chromium is not installed (scripts/install-deps.sh web).
# Usage: WebDateTest.sh PROGRAM
program=$1
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
for tool in emcc /usr/lib/chromium/chromium convert; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
sh "$root/scripts/build-web.sh" || { echo "FAILED: the page did not build"; exit 1; }
exec /usr/bin/python3 "$here/WebDateTest.py" "$root/build-web" "$program" "$root/data" \
    "$root/tests/data/replays/date.rec"
