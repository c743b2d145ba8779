#!/usr/bin/env bash
# `make bench`: every benchmark program in the build, one after another.
set -u
build=${1:-build}
status=0
found=0
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  # A helper that bench_startup runs on a display, not a benchmark of its own.
  [ "$(basename "$b")" = bench_bare_window ] && continue
  found=1
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 || status=1
done
[ "$found" = 1 ] || echo "no benchmarks built"
exit $status
