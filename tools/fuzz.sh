#!/usr/bin/env bash
# `make fuzz`: each libFuzzer program for its time budget, starting from the seed corpus in
# fuzz/corpus/<target>. An input that crashes is written to fuzz/regressions/<target>/, where the
# FuzzCases test of `make test` runs it from then on, and the run fails.
# Usage: tools/fuzz.sh FUZZ_BUILD_DIR SECONDS_PER_TARGET
set -u
build=${1:-build-fuzz}
secs=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/kickabout-fuzz.XXXXXX)
failed=0
printf '%-14s %10s %8s %8s  %s\n' target runs cov corpus result
for t in content store replay remote_config; do
  bin="$build/fuzz/${t}_fuzzer"
  [ -x "$bin" ] || { echo "fuzz: $bin was not built" >&2; exit 1; }
  mkdir -p "$work/$t"
  maxlen=65536
  [ "$t" = store ] && maxlen=32768
  "$bin" -max_total_time="$secs" -max_len="$maxlen" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$root/fuzz/regressions/$t/" "$work/$t" "$root/fuzz/corpus/$t" >"$work/$t.log" 2>&1
  status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t.log" | grep -o '[0-9]*$')
  cov=$(grep -o 'cov: [0-9]*' "$work/$t.log" | tail -n 1 | grep -o '[0-9]*$')
  corpus=$(ls "$work/$t" | wc -l)
  result=ok
  if [ "$status" != 0 ]; then
    result="CRASH (exit $status): $(grep -m1 -o 'Test unit written to .*' "$work/$t.log")"
    failed=1
  fi
  printf '%-14s %10s %8s %8s  %s\n' "$t" "${runs:-?}" "${cov:-?}" "$corpus" "$result"
done
echo "fuzz: logs in $work"
exit "$failed"
