#!/bin/sh
# A whole recorded date replayed (-replay -fast, on SDL's dummy video driver)
# must draw exactly the frames it drew when it was recorded: the F12 presses
# in the recording save the chosen frames again, and each one's pixels must
# hash to the value in REPLAY.frames ("name hash" a line, in order). The
# frames are kept in OUT_DIR as NN-name.png for a look when one differs.
# With --update, REPLAY.frames is written from this run instead (after a
# deliberate change to what the game draws; look at the frames first).
# With --archive QBBTOOL, the game runs with no file but Wooplume.zip, which
# QBBTOOL packs from DATA_DIR, and must draw the same frames. With DATA_DIR
# given as --installed, the game runs in an empty folder and must find its
# files itself, as an installed game does.
# A Windows build's program runs through the launcher in QUIBB_LAUNCHER
# (scripts/wine-run.sh). A line that QUIBB_EXPECT_LINE holds must be among
# the program's output (under Wine with no sound card, how its sound fell
# back).
# Usage: GoldenReplayTest.sh PROGRAM DATA_DIR|--installed REPLAY OUT_DIR [--update | --archive QBBTOOL]
program=$1
data=$2
replay=$3
out=$4
update=$5
qbbtool=$6
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/game_window.sh"
command -v convert >/dev/null || { echo "skipped: ImageMagick is not installed"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "$data" = "--installed" ]; then
    mkdir "$work/data"
elif [ "$update" = "--archive" ]; then
    mkdir "$work/data"
    "$qbbtool" pack "$data" "$work/data/Wooplume.zip" >/dev/null || { echo "FAILED: the archive was not packed"; exit 1; }
else
    cp -r "$data" "$work/data"
fi
rm -rf "$out"
mkdir -p "$out"
(cd "$work/data" &&
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ${QUIBB_LAUNCHER:+"$QUIBB_LAUNCHER"} "$program" -window -replay "$replay" \
        -fast >out.txt 2>&1)
code=$?
fail() { echo "FAILED: $*"; cat "$work/data/out.txt"; exit 1; }
[ "$code" -eq 0 ] || fail "exit code $code"
grep -q "^Replay .*: ended after" "$work/data/out.txt" || fail "the replay did not run to its end"
[ -z "${QUIBB_EXPECT_LINE:-}" ] || grep -qxF "$QUIBB_EXPECT_LINE" "$work/data/out.txt" ||
    fail "no line \"$QUIBB_EXPECT_LINE\" in the output"

sed -n 's/^Screenshot: saved //p' "$work/data/out.txt" >"$work/shots"
if [ "$update" = "--update" ]; then
    names=$(cut -d' ' -f1 "$replay.frames" 2>/dev/null)
    [ -n "$names" ] || names=$(cat "$replay.names")
    : >"$work/frames"
else
    names=$(cut -d' ' -f1 "$replay.frames")
fi
[ "$(echo "$names" | wc -l)" -eq "$(wc -l <"$work/shots")" ] ||
    fail "$(wc -l <"$work/shots") frames saved, $(echo "$names" | wc -l) expected"

number=0
failures=0
for name in $names; do
    number=$((number + 1))
    shot=$(sed -n "${number}p" "$work/shots")
    kept=$(printf "%s/%02d-%s.png" "$out" "$number" "$name")
    cp "$work/data/$shot" "$kept"
    hash=$(pixel_hash "$kept")
    if [ "$update" = "--update" ]; then
        echo "$name $hash" >>"$work/frames"
        continue
    fi
    expected=$(sed -n "${number}p" "$replay.frames" | cut -d' ' -f2)
    if [ "$hash" != "$expected" ]; then
        echo "frame $number ($name) differs: $hash, expected $expected; see $kept"
        failures=$((failures + 1))
    fi
done
if [ "$update" = "--update" ]; then
    cp "$work/frames" "$replay.frames"
    echo "wrote $number frames' hashes to $replay.frames"
    exit 0
fi
[ "$failures" -eq 0 ] || exit 1
echo "$number frames of the replayed date are as recorded${qbbtool:+, read from the archive alone}"
