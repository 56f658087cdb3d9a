#!/bin/sh
# Fetches Debian source packages and unpacks each, Debian's patches applied,
# into DEST/<package>. Each request names a source package and pins it: to a
# version (zlib=1:1.2.13.dfsg-1) or to a suite (libsdl2/bookworm).
#
# The deb-src entries are derived at run time from the machine's own apt
# sources (the deb lines of one-line lists, the stanzas of deb822 files with
# their Types set to deb-src), so that the repository names no host. apt runs
# on that list alone with its own lists and cache in a temporary folder: the
# machine's apt configuration and state are never changed, a concurrent
# apt-get is not disturbed, and no root is needed.
#
# A package already unpacked at the same pin is left as it is.
# Usage: scripts/debian-source.sh DEST PACKAGE=VERSION|PACKAGE/SUITE...
set -eu

if [ $# -lt 2 ]; then
    echo "usage: $0 DEST PACKAGE=VERSION|PACKAGE/SUITE..." >&2
    exit 2
fi
dest=$1
shift
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)

package_name() {
    echo "$1" | sed 's/[=/].*//'
}

wanted=""
for pin in "$@"; do
    name=$(package_name "$pin")
    if [ "$(cat "$dest/$name/.debian-source-pin" 2>/dev/null)" != "$pin" ]; then
        wanted="$wanted $pin"
    fi
done
[ -z "$wanted" ] && exit 0

for tool in apt-get dpkg-source; do
    if ! command -v "$tool" >/dev/null; then
        echo "$0: $tool is needed (Debian's apt and dpkg-dev)" >&2
        exit 1
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/sources.list.d" "$work/lists/partial" "$work/cache/archives/partial" "$work/fetched"

# One-line lists: every deb entry again as deb-src.
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list"
done >"$work/sources.list"

# deb822 files: every enabled stanza of Types deb again as Types deb-src;
# comments are dropped, continuation lines kept.
for sources in /etc/apt/sources.list.d/*.sources; do
    [ -f "$sources" ] || continue
    awk '
        function flush() {
            if (n && binary && enabled) {
                for (i = 1; i <= n; i++) print lines[i]
                print ""
            }
            n = 0; binary = 0; enabled = 1
        }
        BEGIN { enabled = 1 }
        /^[[:space:]]*$/ { flush(); next }
        /^#/ { next }
        tolower($1) == "types:" {
            for (i = 2; i <= NF; i++) if ($i == "deb") binary = 1
            lines[++n] = "Types: deb-src"
            next
        }
        tolower($1) == "enabled:" && tolower($2) == "no" { enabled = 0 }
        { lines[++n] = $0 }
        END { flush() }
    ' "$sources"
done >"$work/sources.list.d/derived.sources"

if [ ! -s "$work/sources.list" ] && [ ! -s "$work/sources.list.d/derived.sources" ]; then
    echo "$0: the machine's apt sources name no deb entry to derive deb-src entries from" >&2
    exit 1
fi

apt_private() {
    apt-get -q -o Dir::Etc::SourceList="$work/sources.list" \
        -o Dir::Etc::SourceParts="$work/sources.list.d" \
        -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache" \
        -o APT::Sandbox::User="$(id -un)" "$@"
}

apt_private update >"$work/update.log" 2>&1 || {
    cat "$work/update.log" >&2
    exit 1
}

for pin in $wanted; do
    name=$(package_name "$pin")
    fetched="$work/fetched/$name"
    mkdir -p "$fetched"
    (cd "$fetched" && apt_private source --download-only "$pin") >"$work/source.log" 2>&1 || {
        cat "$work/source.log" >&2
        echo "$0: could not fetch the source package $pin" >&2
        exit 1
    }
    rm -rf "${dest:?}/$name"
    dpkg-source --no-copy -x "$fetched"/"$name"_*.dsc "$dest/$name" >"$work/unpack.log" 2>&1 || {
        cat "$work/unpack.log" >&2
        exit 1
    }
    echo "$pin" >"$dest/$name/.debian-source-pin"
    echo "fetched $pin"
done
