#!/bin/sh
# TinyXML and irrXML come without a build for a cross-compiler: a few files
# each, compiled as Debian's packages compile them, into static libraries
# and headers in PREFIX (with TinyXML's pkg-config file). SRC holds the
# unpacked source packages tinyxml and irrlicht (scripts/debian-source.sh).
# Usage: scripts/small-deps.sh SRC BUILD PREFIX CXX AR
set -eu
if [ $# -ne 5 ]; then
    echo "usage: $0 SRC BUILD PREFIX CXX AR" >&2
    exit 2
fi
src=$1
build=$2
prefix=$3
cxx=$4
ar=$5
mkdir -p "$build/tinyxml" "$build/irrxml" "$prefix/include/irrlicht" "$prefix/lib/pkgconfig"

for file in tinyxml tinystr tinyxmlerror tinyxmlparser; do
    $cxx -O2 -DTIXML_USE_STL -c "$src/tinyxml/$file.cpp" -o "$build/tinyxml/$file.o"
done
$ar rcs "$prefix/lib/libtinyxml.a" "$build/tinyxml"/*.o
cp "$src/tinyxml/tinyxml.h" "$src/tinyxml/tinystr.h" "$prefix/include/"
# The upstream version: Debian's, without its revision and epoch.
version=$(dpkg-parsechangelog -l "$src/tinyxml/debian/changelog" -S Version | sed -e 's/-[^-]*$//' -e 's/^[0-9]*://')
sed -e "s|^prefix=.*|prefix=$prefix|" -e 's|^libdir=.*|libdir=${exec_prefix}/lib|' \
    -e "s|\${DEB_VERSION_UPSTREAM}|$version|" -e 's|^Cflags:.*|& -DTIXML_USE_STL|' \
    "$src/tinyxml/debian/tinyxml.pc.in" >"$prefix/lib/pkgconfig/tinyxml.pc"

# irrXML is one file of the Irrlicht engine, which also defines the decimal
# points that irrXML's number parsing reads: defined here once, as the engine
# does. The static define keeps Windows' DLL imports out of its header.
cat >"$build/irrxml/locale.cpp" <<'EOF'
#include "fast_atof.h"
namespace irr { namespace core { irr::core::stringc LOCALE_DECIMAL_POINTS("."); } }
EOF
for file in "$src/irrlicht/source/Irrlicht/irrXML.cpp" "$build/irrxml/locale.cpp"; do
    $cxx -O2 -D_IRR_STATIC_LIB_ -I"$src/irrlicht/include" -c "$file" -o "$build/irrxml/$(basename "$file" .cpp).o"
done
$ar rcs "$prefix/lib/libIrrXML.a" "$build/irrxml"/*.o
cp "$src/irrlicht/include"/*.h "$prefix/include/irrlicht/"
