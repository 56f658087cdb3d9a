#!/bin/sh
# Instructions per pixel of the engine's drawing on each kernel path, and of
# pixman's OVER, on the benchmark picture (its sprite-like alphas, and every
# pixel blended), counted by callgrind: unlike timings, the counts do not
# move with the load of a shared machine. valgrind runs the paths its own
# processor model has; it has no AVX-512, so that path is reported as missing.
# Usage: scripts/bench-callgrind.sh [build-dir]
set -e
build=${1:-build}
bench="$build/bench/quibb_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pixels=$("$bench" --count-blend | awk '/^pixels/ {print $2}')
for path in scalar sse2 avx2 avx512; do
    QUIBB_BLIT_PATH=$path valgrind --tool=callgrind --callgrind-out-file="$work/out" \
        --toggle-collect='Counted*' "$bench" --count-blend >"$work/stdout" 2>/dev/null
    ran=$(awk '/^path/ {print $2}' "$work/stdout")
    if [ "$ran" != "$path" ]; then
        printf "%-8s not under valgrind (it ran %s)\n" "$path" "$ran"
        continue
    fi
    callgrind_annotate --inclusive=yes --threshold=100 "$work/out" | grep ':Counted' |
        awk -v path="$path" -v p="$pixels" '{
            gsub(",", "", $1); name = $0; sub(/.*:Counted/, "", name); sub(/\(.*/, "", name)
            if (path == "scalar" || name !~ /^Pixman/)
                printf "%-8s %-20s %12d instructions  %6.2f per pixel\n", path, name, $1, $1 / p
        }'
done
