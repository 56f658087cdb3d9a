#!/bin/sh
# Makes the game's packages into dist/: wooplume_<version>_amd64.deb (CPack,
# from a Linux build of its own in build-package/), Wooplume-Setup.exe
# (NSIS, from the Windows build in build-windows/ that
# scripts/build-windows.sh makes) and wooplume-windows.zip (wooplume.exe
# and Wooplume.zip, the game's files packed by the Linux qbbtool). Installs
# what is missing first. With "test", then installs each package, plays the
# recorded date with the installed game and removes it again
# (tests/program/DebPackageTest.sh, tests/program/WindowsPackagesTest.sh).
# Usage: scripts/package.sh [test] [extra cmake options...]
set -e
cd "$(dirname "$0")/.."
run_tests=false
if [ "${1:-}" = test ]; then
    run_tests=true
    shift
fi
sh scripts/install-deps.sh
sh scripts/install-deps.sh package
rm -rf dist
mkdir dist

# The Debian package's build: the layout of a Debian system, and no search
# of this source tree, which a player's machine has not.
build=build-package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIBB_BUILD_TESTS=OFF -DQUIBB_BUILD_BENCH=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DWOOPLUME_SEARCH_SOURCE_DATA=OFF "$@" >/dev/null
cmake --build "$build" -j"$(nproc)" --target all wooplume_archive
(cd "$build" && rm -f ./*.deb && cpack -G DEB >/dev/null)
cp "$build"/wooplume_*_amd64.deb dist/

sh scripts/build-windows.sh "$@"
cmake --build build-windows --target wooplume_installer
cp build-windows/Wooplume-Setup.exe dist/

portable=$(mktemp -d)
trap 'rm -rf "$portable"' EXIT
cp build-windows/wooplume.exe "$build/Wooplume.zip" "$portable/"
(cd "$portable" && zip -q -X -9 wooplume-windows.zip wooplume.exe Wooplume.zip)
cp "$portable/wooplume-windows.zip" dist/
ls -l dist

if $run_tests; then
    replay=$PWD/tests/data/replays/date.rec
    status=0
    sh tests/program/DebPackageTest.sh dist/wooplume_*_amd64.deb "$replay" "$build/golden-frames-deb" || status=1
    sh tests/program/WindowsPackagesTest.sh dist/Wooplume-Setup.exe dist/wooplume-windows.zip "$build/wooplume-data" \
        "$replay" build-windows/golden-frames-packages || status=1
    exit $status
fi
