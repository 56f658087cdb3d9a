#!/bin/sh
# Builds the Windows game and plays it under Wine; with no display, under a
# virtual one (Xvfb with a window manager). Arguments are passed to the game
# (for example -window or -forcegdi).
set -e
cd "$(dirname "$0")/.."
sh scripts/build-windows.sh
if ! cmake --build build-windows --target wooplume >/dev/null 2>&1; then
    echo "$0: build-windows/wooplume.exe was not built: the Windows backend (platform/win32) has no process entry yet" >&2
    exit 1
fi
[ -n "$DISPLAY" ] || echo "no display: playing under Xvfb"
cd data
exec ../scripts/wine-run.sh ../build-windows/wooplume.exe "$@"
