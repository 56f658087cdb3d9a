#!/bin/sh
# The game's Debian package as a player's system takes it (as root): lintian
# finds no error in it, apt-get installs it with the libraries it depends
# on, the installed /usr/games/wooplume plays the recorded date from a
# folder of its own with the recorded frames (GoldenReplayTest.sh
# --installed), and apt-get remove then purge leave nothing of what it
# installed but folders other packages hold too (dpkg --purge after
# apt-get remove).
# Usage: DebPackageTest.sh PACKAGE.deb REPLAY OUT_DIR
deb=$(realpath "$1")
replay=$2
out=$3
here=$(cd "$(dirname "$0")" && pwd)
for tool in apt-get lintian; do
    command -v $tool >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ "$(id -u)" -eq 0 ] || { echo "skipped: installing a package needs root"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }
name=$(dpkg-deb -f "$deb" Package) || fail "$deb is no Debian package"
work=$(mktemp -d)
# A failed run leaves nothing installed either.
trap 'dpkg --purge "$name" >/dev/null 2>&1; rm -rf "$work"' EXIT

lintian "$deb" >"$work/lintian" 2>&1
grep -v "^running with root privileges" "$work/lintian"
! grep -q "^E: " "$work/lintian" || fail "lintian reports errors"
if command -v desktop-file-validate >/dev/null; then
    dpkg-deb -x "$deb" "$work/tree"
    for entry in "$work"/tree/usr/share/applications/*.desktop; do
        desktop-file-validate "$entry" || fail "$(basename "$entry") is not a valid desktop entry"
    done
fi

export DEBIAN_FRONTEND=noninteractive
dpkg --purge "$name" >/dev/null 2>&1
apt-get install -y -qq "$deb" >"$work/install" 2>&1 || { cat "$work/install"; fail "apt-get could not install $deb"; }
dpkg-query -W -f='${Status}' "$name" | grep -q "install ok installed" || fail "$name is not installed"
dpkg -L "$name" | grep -v '^/\.$' >"$work/installed"
dpkg -S /usr/games/wooplume | grep -q "^$name:" || fail "/usr/games/wooplume is not the package's"

sh "$here/GoldenReplayTest.sh" /usr/games/wooplume --installed "$replay" "$out" || fail "the installed game's replay"

apt-get remove -y -qq "$name" >/dev/null 2>&1 || fail "apt-get remove $name"
# A package with no configuration files is forgotten once removed, which
# apt-get's purge takes as an unknown package: dpkg purges what is left.
dpkg --purge "$name" >/dev/null 2>&1 || fail "dpkg --purge $name"
! dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "installed" || fail "$name is still installed"
# What is left must be a folder that another package holds too.
left=0
while IFS= read -r path; do
    [ -e "$path" ] || continue
    if [ -d "$path" ] && dpkg -S "$path" >/dev/null 2>&1; then
        continue
    fi
    echo "left behind: $path"
    left=$((left + 1))
done <"$work/installed"
[ "$left" -eq 0 ] || fail "$left of the package's paths are left after purging it"
echo "$name installs, plays the recorded date from /usr/games and is removed without a trace ($(wc -l <"$work/installed") paths)"
