#!/bin/sh
# Cross-builds the engine's dependencies for 64-bit Windows as static
# libraries, from Debian's own source packages at pinned versions, into a
# prefix outside the repository, and prints the prefix's path.
#
# The prefix is named by a key of this script, the source fetcher, the
# toolchain file, the compiler's version and GoogleTest's: a machine that
# built it once skips the work, and a change of any of them builds a new one.
# Usage: scripts/windows-deps.sh        (progress on standard error)
set -eu
cd "$(dirname "$0")/.."
repo=$(pwd)

# Source packages at the versions Debian's release suite serves (its security
# suite's newer sources are not always served).
pins="zlib=1:1.2.13.dfsg-1 libpng1.6=1.6.39-2+deb12u5 libjpeg-turbo=1:2.1.5-2 libogg=1.3.5-3
libvorbis=1.3.7-1 libmodplug=1:0.8.9.0-3 tinyxml=2.6.2-6+deb12u1 irrlicht=1.8.5+ds2-1
freetype=2.12.1+dfsg-5+deb12u4"
triplet=x86_64-w64-mingw32
toolchain=$repo/cmake/$triplet.cmake
jobs=$(nproc)

sh scripts/install-deps.sh windows >&2

key=$( {
    cat scripts/windows-deps.sh scripts/debian-source.sh scripts/small-deps.sh "$toolchain"
    $triplet-g++-posix --version
    dpkg-query -W googletest
} | sha256sum | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quibb
prefix=$cache/windows-deps-$key
mkdir -p "$cache"

# One build at a time on a machine; a second caller waits and then finds the
# prefix made.
exec 9>"$cache/windows-deps.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

start=$(date +%s)
work=$cache/windows-deps-work
rm -rf "$prefix" "$work"
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$work"
log=$work/build.log
echo "building the Windows dependencies into $prefix (log: $log)" >&2

step_start=$start
step() {
    now=$(date +%s)
    echo "  $1 (after $((now - step_start)) s)" >&2
}

modplug=
fail() {
    [ -z "$modplug" ] || kill "$modplug" 2>/dev/null || true
    tail -n 40 "$log" >&2
    echo "$0: the Windows dependencies failed to build; the whole log is $log" >&2
    exit 1
}
trap 'fail' EXIT

# shellcheck disable=SC2086
sh scripts/debian-source.sh "$work/src" $pins >>"$log" 2>&1
src=$work/src

cross_cmake() {
    name=$1
    shift
    {
        cmake -S "$src/$name" -B "$work/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQUIBB_WINDOWS_DEPS="$prefix" \
            -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
        cmake --build "$work/build/$name" -j"$jobs"
        cmake --install "$work/build/$name"
    } >>"$log" 2>&1
}

# libmodplug, the longest to build and needing no other, builds beside the
# rest; its configure script runs on one core.
step "libmodplug (beside the rest)"
(cd "$src/libmodplug" && ./configure --host=$triplet CC=$triplet-gcc-posix CXX=$triplet-g++-posix \
    CFLAGS=-O2 CXXFLAGS=-O2 --prefix="$prefix" --disable-shared --enable-static &&
    make -j"$jobs" && make install) >"$work/libmodplug.log" 2>&1 &
modplug=$!

step zlib
(cd "$src/zlib" && CHOST=$triplet CC=$triplet-gcc-posix AR=$triplet-ar RANLIB=$triplet-ranlib \
    ./configure --static --prefix="$prefix" && make -j"$jobs" libz.a && make install) >>"$log" 2>&1

step libpng
cross_cmake libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF

step libjpeg-turbo
cross_cmake libjpeg-turbo -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON

step libogg
cross_cmake libogg -DINSTALL_DOCS=OFF

step libvorbis
cross_cmake libvorbis


step FreeType
cross_cmake freetype -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON

step "TinyXML and irrXML"
sh scripts/small-deps.sh "$src" "$work/build" "$prefix" $triplet-g++-posix $triplet-ar >>"$log" 2>&1

step GoogleTest
mkdir -p "$src/googletest"
cp -r /usr/src/googletest/. "$src/googletest/"
cross_cmake googletest -DINSTALL_GTEST=ON -DBUILD_GMOCK=ON

step "libmodplug (waiting for it)"
if ! wait $modplug; then
    cat "$work/libmodplug.log" >>"$log"
    exit 1
fi
# Its header asks for DLL imports unless told that the library is static.
echo 'Cflags.private: -DMODPLUG_STATIC' >>"$prefix/lib/pkgconfig/libmodplug.pc"

trap - EXIT
rm -rf "$work"
touch "$prefix/.complete"
echo "the Windows dependencies took $(($(date +%s) - start)) s; prefix $(du -sh "$prefix" | cut -f1)" >&2
echo "$prefix"
