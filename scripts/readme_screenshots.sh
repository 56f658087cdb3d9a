#!/bin/sh
# Makes the README's screenshots from the golden replay of a whole date: the
# replay saves its chosen frames with F12 (and checks them against their
# recorded hashes); four of them become docs/screenshots/*.png.
# Usage: scripts/readme_screenshots.sh [build-dir]
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target wooplume >/dev/null
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
tests/program/GoldenReplayTest.sh "$(pwd)/$build/wooplume" "$(pwd)/data" "$(pwd)/tests/data/replays/date.rec" "$frames"
mkdir -p docs/screenshots
for pair in splash:splash compliment-1:compliment answer-1:answer closing:ending; do
    frame=${pair%%:*}
    name=${pair#*:}
    convert "$frames"/*-"$frame".png -strip -define png:compression-level=9 PNG24:"docs/screenshots/$name.png"
    echo "docs/screenshots/$name.png"
done
