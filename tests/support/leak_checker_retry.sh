#!/bin/sh
# Runs a test binary of the sanitiser build: ./leak_checker_retry.sh TEST [ARGS...]
#
# Now and then LeakSanitizer's own tracer crashes while it stops the process
# for the leak check at exit ("Tracer caught signal 11", then "LeakSanitizer
# has encountered a fatal error"), after the test has passed. That is a fault
# of the sanitiser runtime, not of the code under test, and the same run
# passes when started again, so such a run is started once more. A leak
# report, a sanitiser error or a failed test stands.
errors=$(mktemp) || exit 1
trap 'rm -f "$errors"' EXIT
"$@" 2>"$errors"
status=$?
cat "$errors" >&2
if [ "$status" -ne 0 ] && grep -q "^Tracer caught signal" "$errors" &&
    grep -q "LeakSanitizer has encountered a fatal error" "$errors"; then
    echo "The leak checker crashed, not the test: running it once more." >&2
    "$@"
    exit $?
fi
exit "$status"
