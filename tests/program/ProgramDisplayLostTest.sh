#!/bin/sh
# The X server ends under the running program, as when the desktop session
# ends: with each screen technology the program ends within seconds, with
# exit code 1 and one line saying the display was lost. So it does, with
# its own line, when another program destroys its window.
program=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/game_window.sh"
require Xvfb xdotool

workdir=$(mktemp -d)
trap 'stop_all; rm -rf "$workdir"' EXIT

fail() { echo "FAILED ($technology): $*"; cat "$workdir/out.txt"; exit 1; }

for technology in renderer software surface; do
    case $technology in
    renderer) options="-window" ;;
    software) options="-window -forceddraw" ;;
    surface) options="-window -forcegdi" ;;
    esac
    start_xvfb >/dev/null || { echo "skipped: Xvfb did not start"; exit 77; }

    # shellcheck disable=SC2086
    (cd "$workdir" && exec "$program" $options >out.txt 2>&1) &
    game=$!
    find_window '^Wooplume$' 20 >/dev/null || fail "no window titled Wooplume"
    sleep 0.5

    kill "$xvfb"
    wait "$xvfb" 2>/dev/null
    xvfb=
    # Generous for a loaded machine and the sanitisers; a program that waits
    # on the dead connection never ends.
    for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game" 2>/dev/null && fail "still running 10 s after the X server ended"
    wait "$game"
    code=$?
    game=
    [ "$code" -eq 1 ] || fail "exit code $code, not 1"
    lost=$(grep -c '^The display :[0-9]* was lost: the connection to its X server broke$' "$workdir/out.txt")
    [ "$lost" -eq 1 ] || fail "$lost lines saying the display was lost, not 1"
    grep -q 'XIO\|X connection to' "$workdir/out.txt" && fail "Xlib's own report was written"
    echo "$technology: ended with exit code 1 and one line"
done

for technology in renderer software surface; do
    case $technology in
    renderer) options="-window" ;;
    software) options="-window -forceddraw" ;;
    surface) options="-window -forcegdi" ;;
    esac
    start_xvfb >/dev/null || { echo "skipped: Xvfb did not start"; exit 77; }
    # shellcheck disable=SC2086
    (cd "$workdir" && exec "$program" $options >out.txt 2>&1) &
    game=$!
    window=$(find_window '^Wooplume$' 20)
    [ -n "$window" ] || fail "no window titled Wooplume"
    sleep 0.5
    xdotool windowclose "$window"
    for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game" 2>/dev/null && fail "still running 10 s after its window was destroyed"
    wait "$game"
    code=$?
    game=
    [ "$code" -eq 1 ] || fail "exit code $code, not 1, after its window was destroyed"
    grep -q '^The window was destroyed by another program: the game ends$' "$workdir/out.txt" ||
        fail "no line saying the window was destroyed"
    grep -q 'X Error of failed request' "$workdir/out.txt" && fail "Xlib's own report was written"
    echo "$technology: a destroyed window ended it with exit code 1 and one line"
done
