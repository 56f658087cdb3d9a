#!/bin/sh
# The game's memory, replaying the golden date (tests/data/replays/date.rec):
#  1. its peak resident memory in a real window under a private Xvfb, with
#     the window surface (-forcegdi, goal: under 32 MiB) and with the
#     accelerated renderer, which loads Mesa's software OpenGL;
#  2. the same replay on SDL's dummy video driver under valgrind's memcheck,
#     which must find no leak and no invalid access. DISPLAY is dropped for
#     it: with a display, SDL starts D-Bus, whose library keeps a block
#     that memcheck counts as lost in SDL's own start-up.
# Usage: scripts/game-memory.sh [build-dir]
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
program="$root/$build/wooplume"
replay="$root/tests/data/replays/date.rec"
. "$root/tests/support/game_window.sh"

work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
cp -r "$root/data" "$work/data"
start_display

# The peak resident size (VmHWM) read just before the process ends.
peak() {
    start_game "$work/data" -replay "$replay" -fast "$@"
    hwm=0
    while kill -0 "$game" 2>/dev/null; do
        now=$(awk '/^VmHWM/ {print $2}' "/proc/$game/status" 2>/dev/null || true)
        [ -n "$now" ] && hwm=$now
        sleep 0.1
    done
    wait "$game" || true
    game=
    awk -v k="$hwm" -v what="$*" 'BEGIN {printf "peak resident %-12s %6.1f MiB (%.2f of 32 MiB)\n", what, k / 1024, k / 1024 / 32}'
}
peak -forcegdi
peak

echo "memcheck of the replayed date (a few minutes):"
(cd "$work/data" && env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy valgrind --leak-check=full \
    --errors-for-leak-kinds=definite,indirect --error-exitcode=9 \
    "$program" -window -replay "$replay" -fast >"$work/memcheck.txt" 2>&1) && status=0 || status=$?
grep -E "ERROR SUMMARY|definitely lost|indirectly lost|possibly lost" "$work/memcheck.txt" | sed 's/^==[0-9]*== *//'
[ "$status" -eq 0 ] && echo "memcheck: clean" || { echo "memcheck: exit code $status"; exit 1; }
