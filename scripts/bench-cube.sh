#!/bin/sh
# The 3-D device's frame time, side by side in one run: cube3d on Linux's
# OpenGL and cube3d.exe on Wine's Direct3D 9, one after the other on the
# same private Xvfb (Mesa's llvmpipe under both), each drawing FRAMES frames
# of the turning cube in its 626 x 596 window three times; the median of
# each and their ratio.
# Usage: scripts/bench-cube.sh [FRAMES]   (after building build/ and build-windows/)
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
frames=${1:-600}
. "$root/tests/support/game_window.sh"
trap 'stop_all; scripts/wine-run.sh --stop' EXIT
start_display

# Milliseconds a frame, as cube3d reports them.
frame_time() {
    "$@" --frames "$frames" 2>/dev/null | tr -d '\r' | sed -n 's/^cube3d: .* frames, \([0-9.]*\) ms a frame.*/\1/p'
}
median() {
    printf '%s\n' "$@" | sort -n | sed -n 2p
}
runs() {
    for _ in 1 2 3; do frame_time "$@"; done
}
opengl=$(median $(runs "$root/build/tools/cube3d"))
direct3d=$(median $(runs "$root/scripts/wine-run.sh" "$root/build-windows/tools/cube3d.exe"))
echo "cube3d, $frames frames, median of 3 (ms a frame):"
echo "  OpenGL 2.1 on Linux:        $opengl"
echo "  Direct3D 9 under Wine:      $direct3d"
awk -v a="$direct3d" -v b="$opengl" 'BEGIN { printf "  Direct3D 9 / OpenGL:       %.2f\n", a / b }'
