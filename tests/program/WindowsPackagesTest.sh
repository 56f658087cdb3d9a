#!/bin/sh
# The Windows packages under Wine, in a Wine prefix made afresh for the run
# (scripts/wine-run.sh, on a private display):
# - Wooplume-Setup.exe /S installs wooplume.exe, its icon, the uninstaller
#   and exactly the game's files in DATA_DIR into C:\Program Files\Wooplume,
#   a Start-menu shortcut and the uninstaller's registry key; the installed
#   game plays the recorded date from there with the recorded frames
#   (GoldenReplayTest.sh --installed); the uninstaller, silent, removes every
#   file and folder it installed, the shortcut and the key.
# - wooplume-windows.zip holds wooplume.exe and Wooplume.zip, which holds
#   exactly the files in DATA_DIR; unpacked, the game plays the same date
#   from its archive.
# The game's files are compared one by one: a Windows build also looks in
# the source tree last, and must find them in its own folder first.
# Usage: WindowsPackagesTest.sh SETUP.exe PORTABLE.zip DATA_DIR REPLAY OUT_DIR
setup=$(realpath "$1")
portable=$(realpath "$2")
data=$(realpath "$3")
replay=$(realpath "$4")
out=$5
here=$(cd "$(dirname "$0")" && pwd)
launcher=$(realpath "$here/../../scripts/wine-run.sh")
for tool in wine unzip; do
    command -v $tool >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
fail() { echo "FAILED: $*"; exit 1; }

work=$(mktemp -d)
export WINEPREFIX="$work/wine"
unset DISPLAY
trap '"$launcher" --stop; rm -rf "$work"' EXIT
wine_run() { "$launcher" "$@" </dev/null; }
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Wooplume'
folder="$WINEPREFIX/drive_c/Program Files/Wooplume"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Wooplume.lnk"
(cd "$data" && find . -type f | sed 's|^\./||') >"$work/data-files"
[ -s "$work/data-files" ] || fail "no game's files in $data"

# The same files in the same place, no more: "same FOLDER LIST" where LIST
# names the files relative to FOLDER.
same_files() {
    (cd "$1" && find . -type f | sed 's|^\./||' | sort) >"$work/found"
    sort "$2" | diff "$work/found" - || return 1
    while IFS= read -r file; do
        [ ! -f "$data/$file" ] || cmp -s "$data/$file" "$1/$file" || { echo "$file differs"; return 1; }
    done <"$2"
}

wine_run "$setup" /S || fail "the installer ended with code $?"
{ cat "$work/data-files"; printf 'wooplume.exe\nwooplume.ico\nUninstall.exe\n'; } >"$work/installed"
same_files "$folder" "$work/installed" || fail "the installed files are not the game's"
unzip -p "$portable" wooplume.exe | cmp -s - "$folder/wooplume.exe" || fail "the installed wooplume.exe is not the zip's"
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
grep -aq 'wooplume.exe' "$shortcut" || fail "the shortcut does not start wooplume.exe"
wine_run reg query "$key" | tr -d '\r' >"$work/key" || fail "no registry key $key"
for value in DisplayName DisplayVersion Publisher DisplayIcon InstallLocation UninstallString QuietUninstallString \
    EstimatedSize; do
    grep -q "^ *$value " "$work/key" || fail "the key has no $value"
done
grep -q '^ *InstallLocation *REG_SZ *C:\\Program Files\\Wooplume$' "$work/key" || fail "InstallLocation is not the folder"
grep -q '^ *QuietUninstallString .*Uninstall.exe" /S$' "$work/key" || fail "QuietUninstallString does not say /S"

QUIBB_LAUNCHER=$launcher sh "$here/GoldenReplayTest.sh" 'C:\Program Files\Wooplume\wooplume.exe' --installed \
    "$replay" "$out/installed" || fail "the installed game's replay"

# The uninstaller runs from a copy of itself and returns at once.
wine_run 'C:\Program Files\Wooplume\Uninstall.exe' /S || fail "the uninstaller ended with code $?"
for _ in $(seq 300); do
    [ -e "$folder" ] || break
    sleep 0.2
done
[ ! -e "$folder" ] || { find "$folder"; fail "the uninstaller left the files above"; }
[ ! -e "$shortcut" ] || fail "the uninstaller left the shortcut"
! wine_run reg query "$key" >/dev/null 2>&1 || fail "the uninstaller left the registry key"
echo "Wooplume-Setup.exe installs $(wc -l <"$work/installed") files, plays the recorded date and uninstalls them all"

mkdir "$work/portable"
unzip -q "$portable" -d "$work/portable" || fail "$portable does not unpack"
printf 'Wooplume.zip\nwooplume.exe\n' >"$work/portable-files"
same_files "$work/portable" "$work/portable-files" || fail "the zip does not hold wooplume.exe and Wooplume.zip alone"
mkdir "$work/archive"
unzip -q "$work/portable/Wooplume.zip" -d "$work/archive" || fail "Wooplume.zip does not unpack"
same_files "$work/archive" "$work/data-files" || fail "Wooplume.zip does not hold the game's files"
QUIBB_LAUNCHER=$launcher sh "$here/GoldenReplayTest.sh" "$work/portable/wooplume.exe" --installed \
    "$replay" "$out/portable" || fail "the portable game's replay"
echo "wooplume-windows.zip plays the recorded date from its archive"
