#!/usr/bin/env bash
# One line per ended level on the console: once when stdout and stderr end in the same place (a
# pipe here, as under make or a terminal), on both when they are kept apart.
set -u
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run() { SDL_AUDIODRIVER=dummy timeout 300 "$bin" --headless --autoplay --levels 1 --data-dir "$data/$1"; }
count() { grep -c '^level [0-9]* (.*): \(passed\|failed\) after' "$1"; }

run together >"$data/both.txt" 2>&1 || { echo "run failed"; cat "$data/both.txt"; exit 1; }
[ "$(count "$data/both.txt")" = 1 ] || { echo "one stream: expected the level line once"; cat "$data/both.txt"; exit 1; }

run apart >"$data/out.txt" 2>"$data/err.txt" || { echo "run failed"; cat "$data/err.txt"; exit 1; }
[ "$(count "$data/out.txt")" = 1 ] || { echo "stdout: expected the level line once"; exit 1; }
[ "$(count "$data/err.txt")" = 1 ] || { echo "stderr: expected the level line once"; exit 1; }
echo "level lines: once per stream place"
