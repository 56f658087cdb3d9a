#!/bin/sh
# Plays one whole date of Wooplume under a private Xvfb, with real key
# presses, and records it with -record; F12 is pressed at the moments worth
# keeping, so that a replay of the recording saves those frames again. This
# is how tests/data/replays/date.rec was made; its frames' names, in order,
# are written to FILE.names.
# Usage: tools/record_date.sh BUILD_DIR FILE
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
program="$root/$1/wooplume"
out=$(realpath "$2")
. "$root/tests/support/game_window.sh"

work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
cp -r "$root/data" "$work/data"
rm -rf "$work/data/src"
start_display
start_game "$work/data" -record "$out"

names=""
shot() {
    xdotool key F12
    names="$names $1"
    sleep 0.2
}
step() { "$@" || { echo "stuck at: $*"; cat "$work/data/out.txt"; exit 1; }; }

step wait_for splash_logo 15
sleep 0.5
shot splash
click_window
step wait_for play_screen 10
sleep 0.8
shot intro
step wait_for date_bubble 15
shot how-was-your-day
step wait_for no_bubble 10
sleep 1.8
shot options
for round in 1 2; do
    step press_until x player_bubble 20
    sleep 0.3
    shot compliment-$round
    step wait_for date_bubble 10
    sleep 0.3
    shot answer-$round
    step wait_for no_bubble 10
    sleep 0.9
    shot meter-$round
done
sleep 2.5
shot options-after
step press_until c date_bubble 20
sleep 0.3
shot closing
step wait_for no_bubble 10
sleep 2.5
shot outro
step wait_exit 20
echo "$names" | tr ' ' '\n' | sed '/^$/d' >"$out.names"
echo "recorded $(wc -l <"$out.names") frames to keep in $out (exit code $code)"
