#!/bin/sh
# Builds the game for the browser into build-web/ (index.html, wooplume.js,
# wooplume.wasm and wooplume.data), after installing what is missing and
# building the dependencies (once per machine, then cached). The page is
# tested in headless Chromium by the Linux build's test WebPagePlaysAWholeDate.
# Usage: scripts/build-web.sh [extra cmake options...]
set -e
cd "$(dirname "$0")/.."
build="build-web"

prefix=$(sh scripts/web-deps.sh)
# shellcheck source=scripts/web-env.sh
. scripts/web-env.sh
# Libraries found in another prefix stay in CMake's cache: a new prefix
# starts the configuration afresh.
if ! grep -qx "QUIBB_WEB_DEPS:[A-Z]*=$prefix" "$build/CMakeCache.txt" 2>/dev/null; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake --no-warn-unused-cli -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-emscripten.cmake -DQUIBB_WEB_DEPS="$prefix" "$@" >/dev/null
cmake --build "$build" -j"$(nproc)" --target wooplume

