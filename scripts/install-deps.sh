#!/bin/sh
# Installs, with apt-get, the Debian packages that building, testing and
# playing need, and only those not yet present. Run as root (or via sudo).
# With "windows": those of the Windows cross-build and of running it and
# its tests under Wine instead (the tests drive the display with xdotool
# and make their sound and archive files with the build machine's tools);
# with "web": those of the browser build (Emscripten) and of testing it in
# headless Chromium; with "package": those that make the packages (CPack's
# .deb, NSIS's installer, the zip) and that test them.
set -e

packages="
build-essential cmake ninja-build pkg-config git
libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
clang libclang-rt-14-dev
libsdl2-dev libx11-dev libxfixes-dev libgl-dev libgl1-mesa-dri
zlib1g-dev libpng-dev libjpeg62-turbo-dev libgif-dev
libtinyxml-dev libirrlicht-dev libfreetype-dev fonts-comfortaa
imagemagick libjpeg-turbo-progs librsvg2-bin zip unzip
xvfb xauth xdotool openbox wmctrl x11-utils x11-xkb-utils
libvorbis-dev libmodplug-dev
vorbis-tools sox libsox-fmt-base jlha-utils lhasa python3
valgrind
"
if [ "${1:-}" = windows ]; then
    packages="
cmake ninja-build pkg-config make dpkg-dev googletest
g++-mingw-w64-x86-64-posix nasm
wine wine64 xvfb xauth openbox xdotool wmctrl x11-utils
vorbis-tools sox libsox-fmt-base jlha-utils lhasa zip
pulseaudio pulseaudio-utils
"
elif [ "${1:-}" = package ]; then
    packages="
dpkg-dev file nsis zip unzip lintian desktop-file-utils
"
elif [ "${1:-}" = web ]; then
    packages="
cmake ninja-build pkg-config make dpkg-dev python3
emscripten chromium
"
fi

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    exec sudo "$0" "$@"
fi
echo "installing:$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends $missing >/dev/null
