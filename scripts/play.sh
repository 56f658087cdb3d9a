#!/bin/sh
# Builds the game and plays it in the working directory (it finds its own
# files; F12 saves screenshots here). Arguments go to the game, for example
# -window or -showfps. Without a display there is nothing to watch: the
# recorded date is played under a virtual display instead, and its frames
# are saved as PNG files in build/headless-date.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# What `cmake --install build` installs: the game, its files and the tools.
cmake --build "$root/build" -j"$(nproc)" --target wooplume wooplume_data qbbtool qbbnet
if [ -n "$DISPLAY" ]; then
    exec "$root/build/wooplume" "$@"
fi

replay="$root/tests/data/replays/date.rec"
frames="$root/build/headless-date"
echo "No display: playing the recorded date under a virtual display; its frames go to $frames"
rm -rf "$frames"
mkdir -p "$frames"
cd "$frames"
xvfb-run -a -s "-screen 0 1280x1024x24" "$root/build/wooplume" -window -replay "$replay" -fast "$@" \
    >game.log 2>&1 || { cat game.log; exit 1; }
# The replay saves a frame wherever it was recorded pressing F12; each is
# named after its moment, in order.
number=0
for name in $(cut -d' ' -f1 "$replay.frames"); do
    number=$((number + 1))
    shot=$(sed -n "s/^Screenshot: saved //p" game.log | sed -n "${number}p")
    [ -n "$shot" ] && mv "$shot" "$(printf '%02d' "$number")-$name.png"
done
rm -f game.log
echo "The date's frames:"
ls "$frames"/*.png
