# Shell helpers for driving Wooplume in a real window under a private Xvfb
# with openbox, as a player does: xdotool for keys and the mouse, ImageMagick's
# import to read what the window shows. Sourced by the program tests and by
# tools/record_date.sh. The window is 626 x 596, so window pixels are the
# game's own pixels.
#
# require TOOL...: skips the test (exit code 77, with a line saying which
#   tool) unless every TOOL is installed.
# start_xvfb [OPTIONS...]: starts a private Xvfb with the Xvfb options
#   given, ending the one started before; sets DISPLAY and $xvfb; answers
#   false (with a line on standard output) when Xvfb cannot start.
# start_display: start_xvfb, then openbox.
# find_window NAME SECONDS: prints the id of a visible window whose name
#   matches the regular expression NAME, polling until one shows; false
#   after SECONDS without one.
# start_game DIR ARGS...: runs the game from DIR with -window and ARGS; its
#   output goes to DIR/out.txt, its process id to $game, its window to $window.
# wait_for CONDITION SECONDS: polls the shell function CONDITION.
# The conditions read a pixel or two each: splash_logo, splash_dark,
# play_screen, date_bubble, player_bubble, no_bubble, purple_cover.
# stop_all: ends what was started (the exit trap calls it).

require() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
    done
}

start_xvfb() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
    display_file=$(mktemp)
    Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset "$@" >"$display_file" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 50); do [ -s "$display_file" ] && break; sleep 0.1; done
    if [ ! -s "$display_file" ]; then
        rm -f "$display_file"
        echo "Xvfb did not start"
        return 1
    fi
    DISPLAY=:$(cat "$display_file")
    export DISPLAY
    rm -f "$display_file"
}

start_display() {
    start_xvfb || return 1
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
}

# A search dies with an X error when a window it is reading goes away (as
# SDL's probing windows do while the program starts), so each failed search
# is simply tried again.
find_window() {
    for _ in $(seq $(($2 * 10))); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
        if [ -n "$found" ]; then
            echo "$found"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

start_game() {
    dir=$1
    shift
    (cd "$dir" && exec "$program" -window "$@" >out.txt 2>&1) &
    game=$!
    window=$(find_window '^Wooplume$' 20)
    [ -n "$window" ] || return 1
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool windowfocus --sync "$window" >/dev/null 2>&1
    return 0
}

stop_all() {
    [ -n "$game" ] && kill -KILL "$game" 2>/dev/null
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
}

# "R G B" of the window's pixel at X Y, 0 to 255 each.
pixel() {
    import -window "$window" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

# Whether the pixel's channels satisfy an awk condition on r, g and b.
pixel_is() {
    pixel "$1" "$2" | awk "{ r = \$1; g = \$2; b = \$3; exit !($3) }"
}

# The spark in the middle of the maker's logo, cream on black.
splash_logo() { pixel_is 313 258 "r > 200 && g > 200" && pixel_is 20 20 "r + g + b < 30"; }
# The splash after its fade-out: black all over.
splash_dark() { pixel_is 313 258 "r + g + b < 60" && pixel_is 20 20 "r + g + b < 30"; }
# The bubbles' left end, level with the text: dark plum for the date, dark
# navy for the player; nothing else in the scene is that dark there, the
# purple cover included.
date_bubble() { pixel_is 60 521 "r > 60 && r < 170 && g < 60 && b > 30 && b < r"; }
player_bubble() { pixel_is 60 521 "r < 70 && g < 100 && b > 60 && b < 170 && b > r + 30"; }
no_bubble() { ! date_bubble && ! player_bubble; }
# The conversation's screen: the top right is the meter's light cyan, or the
# purple over it; black on the splash.
play_screen() { pixel_is 600 80 "b > 150"; }
# The purple cover, at least a quarter strong, over the meter's light cyan.
purple_cover() { pixel_is 600 80 "g < 200 && b > 150"; }

wait_for() {
    condition=$1
    tenths=$(($2 * 10))
    while [ "$tenths" -gt 0 ]; do
        $condition && return 0
        kill -0 "$game" 2>/dev/null || return 1
        sleep 0.1
        tenths=$((tenths - 1))
    done
    return 1
}

# A left click in the middle of the window. SDL sees the pointer only after
# real motion, so it is moved there, then nudged.
click_window() {
    xdotool mousemove --window "$window" 300 300
    xdotool mousemove_relative 1 1
    sleep 0.2
    xdotool click 1
}

# Presses KEY every 0.3 s until CONDITION holds (at most SECONDS).
press_until() {
    key=$1
    condition=$2
    tenths=$(($3 * 10))
    while [ "$tenths" -gt 0 ]; do
        $condition && return 0
        kill -0 "$game" 2>/dev/null || return 1
        xdotool key "$key"
        sleep 0.3
        tenths=$((tenths - 3))
    done
    return 1
}

# Waits up to SECONDS for the game's process to end; its exit code in $code.
wait_exit() {
    tenths=$(($1 * 10))
    while [ "$tenths" -gt 0 ] && kill -0 "$game" 2>/dev/null; do
        sleep 0.1
        tenths=$((tenths - 1))
    done
    kill -0 "$game" 2>/dev/null && return 1
    wait "$game"
    code=$?
    game=
    return 0
}

# The name of the newest screenshot the game reported in DIR/out.txt.
last_screenshot() { sed -n 's/^Screenshot: saved //p' "$1/out.txt" | tail -n 1; }

# A hash of a PNG's pixels (not of its bytes, which depend on the encoder).
pixel_hash() { convert "$1" -depth 8 rgba:- | sha256sum | cut -c1-16; }
