#!/bin/sh
# Builds the Windows game and plays it under Wine in the working directory
# (it finds its own files; F12 saves screenshots here); with no display,
# under a virtual one (Xvfb with a window manager). Arguments are passed to
# the game (for example -window or -forcegdi).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/build-windows.sh"
[ -n "$DISPLAY" ] || echo "no display: playing under Xvfb"
exec "$root/scripts/wine-run.sh" "$root/build-windows/wooplume.exe" "$@"
