#!/bin/sh
# Runs the Windows sound tests that need a sound device: a private PulseAudio
# server with a null sink, which plays in real time into nothing, and Wine in
# a prefix of its own whose audio driver is PulseAudio (the tests' usual
# prefix has none: no sound card). What the sink plays is recorded, and the
# tests find their streams in the recording. Skips (77) without PulseAudio.
#
# Usage: WithSoundDevice.sh WINE_RUN TEST_PROGRAM [ARGUMENTS...]
set -eu
wine_run=$1
program=$2
shift 2
if ! command -v pulseaudio >/dev/null || ! command -v parec >/dev/null; then
    echo "PulseAudio (pulseaudio, pulseaudio-utils) is not installed"
    exit 77
fi

dir=$(mktemp -d)
pulse=
recorder=
# The prefix's server goes with the test, and takes its private display.
finish() {
    [ -z "$recorder" ] || kill "$recorder" 2>/dev/null || true
    [ -z "$pulse" ] || kill "$pulse" 2>/dev/null || true
    "$wine_run" --stop || true
    rm -rf "$dir"
}
trap finish EXIT

HOME=$dir XDG_RUNTIME_DIR=$dir pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --load="module-null-sink sink_name=nul" \
    --load="module-native-protocol-unix socket=$dir/native auth-anonymous=1" </dev/null >"$dir/pulse.log" 2>&1 &
pulse=$!
export PULSE_SERVER="unix:$dir/native"
tries=0
until pactl info >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ]; then
        cat "$dir/pulse.log"
        exit 1
    fi
    sleep 0.1
done
parec -d nul.monitor --raw --format=s16le --rate=44100 --channels=2 >"$dir/heard.raw" &
recorder=$!

export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/quibb/wine}-sound"
"$wine_run" reg.exe add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d pulse /f >/dev/null
# Wine shows the machine's root as drive Z:.
QUIBB_TEST_SOUND_DEVICE="Z:$dir/heard.raw" "$wine_run" "$program" --gtest_filter='Win32SoundDevice.*' "$@"
