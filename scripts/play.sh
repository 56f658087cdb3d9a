#!/bin/sh
# Builds the game and plays it; with no display, under a virtual one.
# Arguments are passed to the game (for example -window or -showfps).
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target wooplume
cd data
if [ -n "$DISPLAY" ]; then
    exec ../build/wooplume "$@"
fi
echo "no display: playing under Xvfb"
exec xvfb-run -a -s "-screen 0 1280x1024x24" ../build/wooplume "$@"
