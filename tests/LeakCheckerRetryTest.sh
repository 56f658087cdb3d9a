#!/bin/sh
# tests/support/leak_checker_retry.sh starts a test once more only when
# LeakSanitizer's tracer crashed, never when the test leaked or failed.
# Each case is a stand-in test whose first run prints what its name says
# and whose second run passes.
# Usage: LeakCheckerRetryTest.sh SOURCE_DIR
retry="$1/tests/support/leak_checker_retry.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/standin" <<'STANDIN'
#!/bin/sh
[ -e "$0.ran" ] && exit 0
touch "$0.ran"
case $1 in
tracer) echo "Tracer caught signal 11: addr=0x14c0 pc=0x1 sp=0x2" >&2
        echo "==1==LeakSanitizer has encountered a fatal error." >&2; exit 1 ;;
leak)   echo "==1==ERROR: LeakSanitizer: detected memory leaks" >&2; exit 1 ;;
failed) echo "[  FAILED  ] 1 test" ; exit 1 ;;
passed) exit 0 ;;
esac
STANDIN
chmod +x "$work/standin"

status=0
while read -r case expected; do
    rm -f "$work/standin.ran"
    "$retry" "$work/standin" "$case" >/dev/null 2>&1
    code=$?
    if [ "$code" -ne "$expected" ]; then
        echo "FAILED: a first run that $case ended with $code, not $expected"
        status=1
    fi
done <<'CASES'
tracer 0
leak 1
failed 1
passed 0
CASES
exit $status
