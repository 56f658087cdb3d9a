#!/bin/sh
# The Windows game's screen under Wine, run through LAUNCHER
# (scripts/wine-run.sh) on the Wine session's display: the window's client
# area is 626 x 596; Alt+Enter switches to full screen and back
# to the same place; DirectDraw starts even with -forcegdi; and with the
# system's DirectDraw missing, the screen falls back on GDI with its message.
# Usage: WindowsScreenTest.sh LAUNCHER PROGRAM DATA_DIR
launcher=$1
program=$2
data=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/game_window.sh"
require xdotool xwininfo wmctrl

export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/quibb/wine}"
work=$(mktemp -d)
game=
trap '[ -n "$game" ] && kill "$game" 2>/dev/null; rm -rf "$work"' EXIT
cp -r "$data" "$work/data"
fail() { echo "FAILED: $*"; cat "$work/data/out.txt"; exit 1; }

# The game in the background, on the display of the launcher's session;
# silent, since the sound's fall-back lines read as the screen's.
start() {
    (cd "$work/data" && exec "$launcher" "$program" -window -nosound "$@" >out.txt 2>&1) &
    game=$!
    for _ in $(seq 200); do
        DISPLAY=$(cat "$WINEPREFIX.session/display" 2>/dev/null)
        export DISPLAY
        window=$(DISPLAY=$DISPLAY xdotool search --onlyvisible --name '^Wooplume$' 2>/dev/null | head -n 1)
        [ -n "$window" ] && return 0
        sleep 0.1
    done
    fail "no window titled Wooplume"
}

stop() {
    wmctrl -c Wooplume
    for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
    wait "$game" || fail "exit code $?"
    game=
}

geometry() {
    xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}'
}
wait_geometry() {
    for _ in $(seq 100); do
        case $(geometry) in $1) return 0 ;; esac
        sleep 0.1
    done
    return 1
}
# Alt is held across a few frames, as a person holds it; a window just back
# from full screen takes the keyboard focus only when asked.
alt_enter() {
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool windowfocus --sync "$window" >/dev/null 2>&1
    sleep 0.3
    xdotool keydown alt
    sleep 0.2
    xdotool key Return
    sleep 0.2
    xdotool keyup alt
}

start -forcegdi
wait_geometry '626x596+*' || fail "client area $(geometry), not 626x596"
placed=$(geometry)
desktop=$(xwininfo -root | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h}')
alt_enter
wait_geometry "${desktop}+0+0" || fail "Alt+Enter did not switch to full screen: $(geometry)"
sleep 0.5
alt_enter
wait_geometry "$placed" || fail "Alt+Enter did not switch back to $placed: $(geometry)"
stop
grep -q "^Method failed" "$work/data/out.txt" && fail "a technology failed under Wine"
grep -q "bit color mode" "$work/data/out.txt" || fail "DirectDraw did not start with -forcegdi"

export QUIBB_WINE_DLL_OVERRIDES="ddraw="
start
stop
grep -q "^Couldn't find ddraw.dll" "$work/data/out.txt" || fail "DirectDraw was not refused"
grep -q "^Method failed for technology 1, falling back on technology 2" "$work/data/out.txt" ||
    fail "no fall-back line"
echo "626x596, full screen and back with Alt+Enter, DirectDraw under Wine, GDI when it is missing"
