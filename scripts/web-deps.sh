#!/bin/sh
# Builds the engine's dependencies for the browser (WebAssembly, with
# Debian's Emscripten) as static libraries, from Debian's own source packages
# at pinned versions, into a prefix outside the repository, and prints the
# prefix's path.
#
# The prefix is named by a key of this script, the source fetcher, the
# toolchain file, the versions and Emscripten's: a machine that built it once
# skips the work, and a change of any of them builds a new one.
# Usage: scripts/web-deps.sh        (progress on standard error)
set -eu
cd "$(dirname "$0")/.."
repo=$(pwd)

# Source packages at the versions Debian's release suite serves, as for
# Windows; SDL2 brings its own Emscripten video, audio and event backends.
pins="libsdl2=2.26.5+dfsg-1 zlib=1:1.2.13.dfsg-1 libpng1.6=1.6.39-2+deb12u5 libjpeg-turbo=1:2.1.5-2
libogg=1.3.5-3 libvorbis=1.3.7-1 libmodplug=1:0.8.9.0-3 tinyxml=2.6.2-6+deb12u1 irrlicht=1.8.5+ds2-1"
toolchain=$repo/cmake/wasm32-emscripten.cmake
jobs=$(nproc)

sh scripts/install-deps.sh web >&2
# shellcheck source=scripts/web-env.sh
. scripts/web-env.sh

key=$( {
    cat scripts/web-deps.sh scripts/web-env.sh scripts/debian-source.sh scripts/small-deps.sh "$toolchain"
    emcc --version
} | sha256sum | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quibb
prefix=$cache/web-deps-$key
mkdir -p "$cache"

# One build at a time on a machine; a second caller waits and then finds the
# prefix made.
exec 9>"$cache/web-deps.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

start=$(date +%s)
work=$cache/web-deps-work
rm -rf "$prefix" "$work"
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$work"
log=$work/build.log
echo "building the web dependencies into $prefix (log: $log)" >&2

step_start=$start
step() {
    now=$(date +%s)
    echo "  $1 (after $((now - step_start)) s)" >&2
}

fail() {
    tail -n 40 "$log" >&2
    echo "$0: the web dependencies failed to build; the whole log is $log" >&2
    exit 1
}
trap 'fail' EXIT

# shellcheck disable=SC2086
sh scripts/debian-source.sh "$work/src" $pins >>"$log" 2>&1
src=$work/src

# A source package's upstream version: Debian's, without revision and epoch.
upstream_version() {
    dpkg-parsechangelog -l "$src/$1/debian/changelog" -S Version | sed -e 's/-[^-]*$//' -e 's/^[0-9]*://'
}

web_cmake() {
    name=$1
    shift
    {
        cmake -S "$src/$name" -B "$work/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQUIBB_WEB_DEPS="$prefix" \
            -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
        cmake --build "$work/build/$name" -j"$jobs"
        cmake --install "$work/build/$name"
    } >>"$log" 2>&1
}

# Compiles every file listed in $work/files with emcc and the flags given,
# as many at once as there are cores, into the folder OBJECTS, each object
# named after its path below the sources.
# Usage: compile_all OBJECTS FLAGS...
compile_all() {
    objects=$1
    shift
    mkdir -p "$objects"
    # shellcheck disable=SC2016
    xargs -P "$jobs" -I{} sh -c \
        'source=$1 sources=$2 objects=$3; shift 3; emcc "$@" -c "$source" -o "$objects/$(echo "${source#"$sources"/}" | tr / _).o"' \
        sh {} "$src" "$objects" "$@" <"$work/files" >>"$log" 2>&1
}

# SDL2 and libmodplug are compiled without their configure steps, whose
# checks each link a program and many run it under Node: for SDL2 over a
# hundred, half an hour on a busy machine. SDL2 has its configuration for
# Emscripten (include/SDL_config_emscripten.h, threads left out: the game
# runs on the page's one thread, and so do SDL's audio callbacks); its
# sources are those of the drivers that configuration names.
step SDL2
sdl=$src/libsdl2
for folder in . atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file \
    filesystem/emscripten haptic haptic/dummy hidapi joystick joystick/emscripten libm loadso/dlopen \
    locale locale/emscripten misc misc/emscripten power power/emscripten render render/opengles2 \
    render/software sensor sensor/dummy stdlib thread thread/generic timer timer/unix video \
    video/emscripten video/yuv2rgb; do
    ls "$sdl/src/$folder"/*.c
done >"$work/files"
compile_all "$work/build/sdl2" -O2 -I"$sdl/include"
emar rcs "$prefix/lib/libSDL2.a" "$work"/build/sdl2/*.o
mkdir -p "$prefix/include/SDL2"
cp "$sdl"/include/*.h "$prefix/include/SDL2/"
cat >"$prefix/lib/pkgconfig/sdl2.pc" <<END
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: sdl2
Description: Simple DirectMedia Layer, for the browser
Version: $(upstream_version libsdl2)
Libs: -L\${libdir} -lSDL2
Cflags: -I\${includedir}/SDL2
END

# libmodplug with what its configure step finds here.
step libmodplug
modplug=$src/libmodplug
ls "$modplug"/src/*.cpp >"$work/files"
compile_all "$work/build/modplug" -O2 -DMODPLUG_BUILD=1 -DHAVE_INTTYPES_H -DHAVE_STDINT_H -DHAVE_MALLOC_H \
    -DHAVE_SETENV -DHAVE_SINF -I"$modplug/src" -I"$modplug/src/libmodplug"
emar rcs "$prefix/lib/libmodplug.a" "$work"/build/modplug/*.o
mkdir -p "$prefix/include/libmodplug"
cp "$modplug"/src/modplug.h "$modplug"/src/libmodplug/stdafx.h "$modplug"/src/libmodplug/sndfile.h \
    "$modplug"/src/libmodplug/it_defs.h "$prefix/include/libmodplug/"
# shellcheck disable=SC2016
sed -e "s|@prefix@|$prefix|" -e 's|@exec_prefix@|${prefix}|' -e 's|@libdir@|${exec_prefix}/lib|' \
    -e "s|@VERSION@|$(upstream_version libmodplug)|" "$modplug/libmodplug.pc.in" >"$prefix/lib/pkgconfig/libmodplug.pc"

step zlib
(cd "$src/zlib" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j"$jobs" libz.a &&
    emmake make install) >>"$log" 2>&1

step libpng
web_cmake libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF

step libjpeg-turbo
web_cmake libjpeg-turbo -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF

step libogg
web_cmake libogg -DINSTALL_DOCS=OFF

step libvorbis
web_cmake libvorbis

step "TinyXML and irrXML"
sh scripts/small-deps.sh "$src" "$work/build" "$prefix" em++ emar >>"$log" 2>&1

trap - EXIT
rm -rf "$work"
touch "$prefix/.complete"
echo "the web dependencies took $(($(date +%s) - start)) s; prefix $(du -sh "$prefix" | cut -f1)" >&2
echo "$prefix"
