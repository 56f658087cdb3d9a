#!/bin/sh
# The program runs its frame loop and ends with exit code 0 within a second
# of SIGTERM.
program=$1
workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
cd "$workdir" || exit 1
"$program" -window >out.txt 2>&1 &
pid=$!
sleep 1
if ! kill -0 "$pid" 2>/dev/null; then
    echo "the program ended by itself:"; cat out.txt; exit 1
fi
kill -TERM "$pid"
for _ in 1 2 3 4 5 6 7 8 9 10; do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "still running a second after SIGTERM"; kill -KILL "$pid"; exit 1
fi
wait "$pid"
code=$?
echo "exit code $code"
[ "$code" -eq 0 ]
