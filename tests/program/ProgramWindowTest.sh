#!/bin/sh
# The program in a real window, under Xvfb with a window manager: the client
# area is 626 x 596, Alt+Enter switches to full screen and back, and closing
# the window ends the program with exit code 0.
program=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/game_window.sh"
require Xvfb openbox xdotool wmctrl

workdir=$(mktemp -d)
trap 'stop_all; rm -rf "$workdir"' EXIT

start_display >/dev/null || { echo "skipped: Xvfb did not start"; exit 77; }

fail() { echo "FAILED: $*"; cat "$workdir/out.txt"; exit 1; }
client_size() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
# Generous: under the sanitisers and a loaded machine a frame can take long.
wait_size() {
    for _ in $(seq 100); do [ "$(client_size)" = "$1" ] && return 0; sleep 0.1; done
    return 1
}

cd "$workdir" && "$program" -window >out.txt 2>&1 &
game=$!
window=$(find_window '^Wooplume$' 10)
[ -n "$window" ] || fail "no window titled Wooplume"
wait_size 626x596 || fail "client area $(client_size), not 626x596"

# Real key presses go to the window with the keyboard focus; Alt is held
# across a frame or two, as a person holds it.
alt_enter() {
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool windowfocus --sync "$window" >/dev/null 2>&1
    sleep 0.2
    xdotool keydown alt
    sleep 0.1
    xdotool key Return
    sleep 0.1
    xdotool keyup alt
}
alt_enter
wait_size 1280x1024 || fail "Alt+Enter did not switch to full screen: $(client_size)"
sleep 0.5
alt_enter
wait_size 626x596 || fail "Alt+Enter did not switch back: $(client_size)"

wmctrl -c Wooplume
for _ in $(seq 30); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "still running after the window was closed"
wait "$game"
code=$?
game=
[ "$code" -eq 0 ] || fail "exit code $code"
echo "window 626x596, full screen and back, closed with exit code 0"
