#!/bin/sh
# Runs a Windows program under Wine, as CTest (the emulator of the Windows
# build) and the scripts run it, and passes its exit code on.
#
# The Wine prefix is WINEPREFIX, or one kept in the cache for every build of
# the machine; it is made on first use. A persistent Wine server is kept for
# the prefix, so that a program starts in a fraction of a second instead of
# seconds. Wine's desktop takes the display of the server's first program,
# so every program of one server session sees one display: the caller's
# DISPLAY, or else a private Xvfb with a window manager that lives as long
# as the session. A program asking for another display than the session's
# ends the session first.
#
# Usage: scripts/wine-run.sh PROGRAM [ARGUMENTS...]
#        scripts/wine-run.sh --stop    ends the server and the private display
set -eu

export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/quibb/wine}"
# No debug channels (WINEDEBUG=-all,+debugstr shows OutputDebugStringA); no
# .NET or HTML engine to install; a crash ends the program with code 5
# instead of starting a debugger. QUIBB_WINE_DLL_OVERRIDES adds overrides of
# its own ("ddraw=" makes the system's DirectDraw missing).
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d${QUIBB_WINE_DLL_OVERRIDES:+;$QUIBB_WINE_DLL_OVERRIDES}"
# How long the server outlives its last program, in seconds.
keep=300

session=$WINEPREFIX.session
mkdir -p "$WINEPREFIX" "$session"
xvfb_pid_file=$session/xvfb.pid
wm_pid_file=$session/wm.pid
display_file=$session/display

alive() {
    [ -f "$1" ] && kill -0 "$(cat "$1")" 2>/dev/null
}

end_private_display() {
    for pid_file in "$wm_pid_file" "$xvfb_pid_file"; do
        if alive "$pid_file"; then
            kill "$(cat "$pid_file")"
        fi
        rm -f "$pid_file"
    done
}

# A private X server: Xvfb picks a free display number and writes it.
start_private_display() {
    end_private_display
    rm -f "$session/displayfd"
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$session/displayfd" 8>&- \
        </dev/null >/dev/null 2>&1 &
    echo $! >"$xvfb_pid_file"
    tries=0
    until [ -s "$session/displayfd" ]; do
        tries=$((tries + 1))
        if [ $tries -gt 100 ] || ! alive "$xvfb_pid_file"; then
            echo "$0: Xvfb did not start" >&2
            exit 1
        fi
        sleep 0.1
    done
    private_display=:$(head -n 1 "$session/displayfd")
    # Without a window manager, hiding a window stalls Wine for seconds.
    DISPLAY=$private_display setsid openbox --sm-disable </dev/null >/dev/null 2>&1 8>&- &
    echo $! >"$wm_pid_file"
}

exec 8>"$WINEPREFIX.lock"
flock 8

if [ "${1:-}" = --stop ]; then
    wineserver -k 2>/dev/null || true
    end_private_display
    rm -f "$display_file"
    exit 0
fi
if [ $# -eq 0 ]; then
    echo "usage: $0 PROGRAM [ARGUMENTS...] | --stop" >&2
    exit 2
fi

if [ -n "${DISPLAY:-}" ]; then
    wanted=$DISPLAY
elif alive "$xvfb_pid_file" && [ -f "$display_file" ]; then
    wanted=$(cat "$display_file")
else
    start_private_display
    wanted=$private_display
fi

# A server of another display is ended first.
if [ "$(cat "$display_file" 2>/dev/null)" != "$wanted" ]; then
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
fi
echo "$wanted" >"$display_file"
export DISPLAY="$wanted"

# A server already running answers 2. Wine's own services start with the
# session and would hold the caller's output open (CTest waits for it to
# close), so they are started here, away from it.
if wineserver -p$keep </dev/null >/dev/null 2>&1 8>&-; then
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wine wineboot.exe -i </dev/null >/dev/null 2>&1 8>&-
        # No sound card here: Wine's audio drivers keep quiet about it.
        wine reg.exe add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d "" /f \
            </dev/null >/dev/null 2>&1 8>&-
    else
        wine wineboot.exe </dev/null >/dev/null 2>&1 8>&-
    fi
    # The private display ends with the server.
    if alive "$xvfb_pid_file"; then
        setsid sh -c 'wineserver -w; kill "$1" "$2" 2>/dev/null' watch "$(cat "$wm_pid_file")" \
            "$(cat "$xvfb_pid_file")" </dev/null >/dev/null 2>&1 8>&- &
    fi
else
    [ $? -eq 2 ]
fi
exec 8>&-

exec wine "$@"
