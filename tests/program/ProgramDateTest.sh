#!/bin/sh
# Wooplume played in a real window under Xvfb, with real key presses and a
# click: the splash shows the logo, a click cuts it short, the date asks "How
# was your day?" (its frame, saved with F12, is the one the golden replay
# expects), X is answered, C ends the date, the scene fades to purple and
# the program ends with exit code 0. Then Escape ends the program at once,
# with exit code 0, on the splash and in the middle of the conversation.
# Usage: ProgramDateTest.sh PROGRAM DATA_DIR FRAMES (the golden replay's hashes)
program=$1
data=$2
frames=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/game_window.sh"
require Xvfb openbox xdotool import convert

work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
cp -r "$data" "$work/data"
start_display || { echo "skipped: Xvfb did not start"; exit 77; }

fail() { echo "FAILED: $*"; cat "$work/data/out.txt"; exit 1; }
# Generous limits: on a loaded machine or under the sanitisers a frame can take long.
start_game "$work/data" || fail "no window titled Wooplume"
wait_for splash_logo 20 || fail "no logo on the splash"

# Without the click the splash would fade to black before the conversation.
click_window
tenths=200
until play_screen; do
    splash_dark && fail "the splash ran its course: the click did not cut it short"
    tenths=$((tenths - 1))
    [ "$tenths" -gt 0 ] || fail "no conversation after the click"
    sleep 0.1
done

wait_for date_bubble 20 || fail "the date never spoke"
xdotool key F12
sleep 1
shot=$(last_screenshot "$work/data")
[ -n "$shot" ] || fail "F12 saved nothing"
expected=$(sed -n 's/^how-was-your-day //p' "$frames")
[ "$(pixel_hash "$work/data/$shot")" = "$expected" ] || fail "the first line is not \"How was your day?\" as expected"

wait_for no_bubble 20 || fail "the first line never ended"
press_until x player_bubble 30 || fail "X paid no compliment"
wait_for date_bubble 20 || fail "the compliment got no answer"
wait_for no_bubble 20 || fail "the answer never ended"
press_until c date_bubble 30 || fail "C did not end the date"
wait_for no_bubble 20 || fail "the closing line never ended"
wait_for purple_cover 20 || fail "no purple fade"
wait_exit 20 || fail "still running after the fade"
[ "$code" -eq 0 ] || fail "exit code $code after the date"

# Escape, on the splash and in the conversation.
for moment in splash conversation; do
    start_game "$work/data" || fail "no window for the Escape run ($moment)"
    wait_for splash_logo 20 || fail "no logo on the splash ($moment)"
    if [ "$moment" = conversation ]; then
        click_window
        wait_for date_bubble 30 || fail "the date never spoke ($moment)"
    fi
    xdotool key Escape
    wait_exit 5 || fail "still running 5 s after Escape ($moment)"
    [ "$code" -eq 0 ] || fail "exit code $code after Escape ($moment)"
done
echo "a whole date played to its fade with exit code 0; Escape ends the splash and the conversation"
