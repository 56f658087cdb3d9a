#!/bin/sh
# Cross-builds the engine, the game and the tests for 64-bit Windows into
# build-windows/, after installing what is missing and building the
# dependencies (once per machine, then cached). With "test", then runs the
# tests under Wine on a private display.
# Usage: scripts/build-windows.sh [test] [extra cmake options...]
set -e
cd "$(dirname "$0")/.."
run_tests=false
if [ "${1:-}" = test ]; then
    run_tests=true
    shift
fi
build="build-windows"

prefix=$(sh scripts/windows-deps.sh)
# Libraries found in another prefix stay in CMake's cache: a new prefix
# starts the configuration afresh.
if ! grep -qx "QUIBB_WINDOWS_DEPS:[A-Z]*=$prefix" "$build/CMakeCache.txt" 2>/dev/null; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake --no-warn-unused-cli -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake \
    -DQUIBB_WINDOWS_DEPS="$prefix" "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"

if $run_tests; then
    status=0
    # Wine on a loaded machine now and then loses a test's process without a
    # word; a test that fails twice in a row fails the run.
    env -u DISPLAY ctest --test-dir "$build" -j"$(nproc)" --output-on-failure --repeat until-pass:2 || status=$?
    scripts/wine-run.sh --stop
    exit $status
fi
