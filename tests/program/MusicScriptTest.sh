#!/bin/sh
# tools/make_music.py writes the game's music byte for byte as it is shipped,
# so that the file in the repository is what the script makes.
# Usage: MusicScriptTest.sh SCRIPT SHIPPED_FILE
script=$1
shipped=$2
command -v python3 >/dev/null || { echo "skipped: python3 is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$script" "$work/music.xm" || { echo "FAILED: the script failed"; exit 1; }
cmp "$work/music.xm" "$shipped" ||
    { echo "FAILED: the script makes other bytes than $shipped holds (run it to remake the file)"; exit 1; }
echo "the script makes $shipped exactly"
