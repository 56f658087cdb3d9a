#!/bin/sh
# Instructions per pixel of the engine's alpha blend and of pixman's OVER on
# the benchmark picture, counted by callgrind: unlike timings, the counts do
# not move with the load of a shared machine.
# Usage: scripts/bench-callgrind.sh [build-dir]
set -e
build=${1:-build}
bench="$build/bench/quibb_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pixels=$("$bench" --count-blend | awk '/^pixels/ {print $2}')
for function in CountedAlphaBlend CountedPixmanOver; do
    valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect="*$function*" \
        "$bench" --count-blend >/dev/null 2>&1
    total=$(callgrind_annotate "$work/out" | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
    awk -v f="$function" -v t="$total" -v p="$pixels" \
        'BEGIN {printf "%-20s %12d instructions  %6.2f per pixel\n", f, t, t / p}'
done
