#!/bin/sh
# The 3-D example as a user starts it: wrong usage is refused; under Xvfb
# with Mesa its 626 x 596 window shows the cube and, after the frames asked
# for, it ends with exit code 0 saying how long a frame took; an image it
# cannot read, or a display without OpenGL (which Wine's Direct3D needs), it
# names and ends with exit code 1. A Windows build's program runs through
# LAUNCHER (scripts/wine-run.sh).
# Usage: Cube3DExampleTest.sh PROGRAM [LAUNCHER]
program=$1
launcher=$2
run() { ${launcher:+"$launcher"} "$program" "$@"; }
# Whether the program's output holds a line; Windows ends its lines with CR LF.
said() { tr -d '\r' <"$workdir/out.txt" | grep -Eq "$1"; }
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/game_window.sh"
require Xvfb xdotool

workdir=$(mktemp -d)
trap 'stop_all; rm -rf "$workdir"' EXIT
fail() { echo "FAILED: $*"; cat "$workdir/out.txt" 2>/dev/null; exit 1; }

run --frames 0 >"$workdir/out.txt" 2>&1
[ $? -eq 2 ] || fail "--frames 0 was not refused as wrong usage"

start_xvfb >/dev/null || { echo "skipped: Xvfb did not start"; exit 77; }
run --frames 180 >"$workdir/out.txt" 2>&1 &
game=$!
window=$(find_window '^Quibb 3-D example$' 10)
[ -n "$window" ] || fail "no window titled 'Quibb 3-D example'"
size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$size" = "626x596" ] || fail "client area $size, not 626x596"
wait "$game"
code=$?
game=
[ "$code" -eq 0 ] || fail "exit code $code after its frames"
said "^cube3d: 180 frames, [0-9.]+ ms a frame \((OpenGL 2\.1|Direct3D 9)\)$" ||
    fail "no word of the frame time"

run "$workdir/Missing.png" --frames 10 >"$workdir/out.txt" 2>&1
code=$?
[ "$code" -eq 1 ] || fail "exit code $code for a missing image"
said "^cube3d: $workdir/Missing\.png is no image the engine reads$" ||
    fail "no word of the missing image"

start_xvfb -extension GLX >/dev/null || { echo "skipped: Xvfb did not start"; exit 77; }
run --frames 10 >"$workdir/out.txt" 2>&1
code=$?
[ "$code" -eq 1 ] || fail "exit code $code without OpenGL"
said "^cube3d: no (OpenGL 2\.1|Direct3D 9) to draw with$" || fail "no word of the missing OpenGL"
echo "usage refused; 626x596 window, 180 frames, exit code 0; a missing image or no OpenGL: exit code 1"
