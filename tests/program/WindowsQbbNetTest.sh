#!/bin/sh
# qbbnet's program tests (tests/program/QbbNetTest.cpp, built by the Linux
# build) run against the Windows qbbnet under Wine. Skips (77) when the
# Linux build has no program tests.
#
# Usage: WindowsQbbNetTest.sh HOST_PROGRAM_TESTS QBBNET_EXE WINE_RUN
set -eu
host_tests=$1
program=$2
wine_run=$3
if [ ! -x "$host_tests" ]; then
    echo "$host_tests is missing: build the Linux build's quibb_program_tests first"
    exit 77
fi
# Wine's server is started here, not in the first test's time.
"$wine_run" "$program" --help >/dev/null
QBBNET_PROGRAM=$program QBBNET_LAUNCHER=$wine_run exec "$host_tests" --gtest_filter='QbbNet.*'
