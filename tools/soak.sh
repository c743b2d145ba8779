#!/usr/bin/env bash
# `make soak`: long autoplay runs that prove the game keeps going and keeps its memory flat.
#   - 1000 levels headless under each ad policy and on the offline device, each on a fresh data
#     folder: levels passed, peak RSS (VmHWM) after 100 and after 1000 levels, log size; a run fails when
#     no level ends for STALL_SECONDS of wall time, when it ends short, or when its RSS grows
#     more than 10 % from level 100 to level 1000;
#   - the kill test with 200 rounds, then REWARD_KILL_ROUNDS kills inside each reward window;
#   - the monkey: random input on MONKEY_SEEDS seeds of MONKEY_FRAMES frames.
# Usage: tools/soak.sh BUILD_DIR [LEVELS]
set -u
build=${1:-build}
levels=${2:-${SOAK_LEVELS:-1000}}
stall=${STALL_SECONDS:-60}
bin="$build/app/kickabout"
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$bin" ] || { echo "soak: $bin was not built" >&2; exit 1; }
work=$(mktemp -d /tmp/kickabout-soak.XXXXXX)
echo "soak: $levels levels per run; logs in $work"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen

rss_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }

# One run; its table row goes to $work/<run>.row, and its last lines when it fails.
soak_run() {
  local run=$1 dir="$work/$1"
  mkdir -p "$dir"
  local args=(--headless --autoplay --levels "$levels" --data-dir "$dir/data" --log "$dir/log.txt" --seed 1)
  if [ "$run" = device-offline ]; then args+=(--device offline); else args+=(--ads "$run"); fi
  "$bin" "${args[@]}" >"$dir/progress.txt" 2>/dev/null &
  local pid=$! ended=0 rss100=0 rss_last=0 rss last_change=$SECONDS result=ok n
  while kill -0 "$pid" 2>/dev/null; do
    sleep 0.5
    n=$(grep -c '^level ' "$dir/progress.txt" 2>/dev/null)
    if [ "$n" != "$ended" ]; then
      ended=$n
      last_change=$SECONDS
      if [ "$rss100" = 0 ] && [ "$ended" -ge 100 ]; then rss100=$(rss_kb "$pid"); fi
    fi
    rss=$(rss_kb "$pid")
    [ "${rss:-0}" -gt 0 ] && rss_last=$rss
    if [ $((SECONDS - last_change)) -ge "$stall" ]; then
      result="stalled after $ended levels"
      kill "$pid"
      break
    fi
  done
  wait "$pid"
  local status=$?
  ended=$(grep -c '^level ' "$dir/progress.txt")
  local passed
  passed=$(grep -c ': passed ' "$dir/progress.txt")
  [ "$result" = ok ] && [ "$status" != 0 ] && result="exit $status"
  [ "$result" = ok ] && [ "$ended" -lt "$levels" ] && result="ended after $ended levels"
  local growth="-"
  if [ "$rss100" -gt 0 ] && [ "$rss_last" -gt 0 ]; then
    growth=$(awk -v a="$rss100" -v b="$rss_last" 'BEGIN { printf "%.1f%%", (b - a) * 100 / a }')
    if [ "$result" = ok ] && awk -v a="$rss100" -v b="$rss_last" 'BEGIN { exit !(b > a * 1.10) }'; then
      result="RSS grew more than 10 %"
    fi
  fi
  local log_kb=$(( $(stat -c %s "$dir/log.txt" 2>/dev/null || echo 0) / 1024 ))
  {
    printf '%-16s %8s %8s %10s %10s %8s %10s  %s\n' "$run" "$ended" "$passed" \
      "$(awk -v k="$rss100" 'BEGIN { printf "%.1f", k / 1024 }')" \
      "$(awk -v k="$rss_last" 'BEGIN { printf "%.1f", k / 1024 }')" "$growth" "$log_kb" "$result"
    if [ "$result" != ok ]; then
      tail -n 2 "$dir/progress.txt" | sed 's/^/    /'
      grep -m1 -i 'watchdog' "$dir/log.txt" | cut -c1-200 | sed 's/^/    /'
    fi
  } >"$work/$run.row"
  [ "$result" = ok ]
}

# The runs are independent and single-threaded: side by side they take the time of the longest.
runs=(fill nofill fail early offline device-offline)
pids=()
for run in "${runs[@]}"; do
  soak_run "$run" &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
printf '%-16s %8s %8s %10s %10s %8s %10s  %s\n' run ended passed rss@100MB rss@endMB growth log_KB result
for run in "${runs[@]}"; do cat "$work/$run.row"; done

"$here/kill_rounds.sh" "$bin" "${KILL_ROUNDS:-200}" || failed=1
# A kill at random frames inside every reward window (claim, combo, chest, gift, daily reward,
# shop, wheel), REWARD_KILL_ROUNDS each: the next start must pay each coin paid for, once.
build_dir=$(dirname "$(dirname "$bin")")
KA_REWARD_KILL_ROUNDS="${REWARD_KILL_ROUNDS:-20}" "$build_dir/tests/flow/test_flow" --gtest_brief=1 \
  --gtest_filter='RewardKill.*' >"$work/reward_kills.txt" 2>&1 || failed=1
grep -E 'kills|Failure|FAILED' "$work/reward_kills.txt"
# The monkey: seeded random taps, drags, keys and text, MONKEY_FRAMES frames on MONKEY_SEEDS seeds,
# the economy checked at every frame.
KA_MONKEY_SEEDS="${MONKEY_SEEDS:-20}" KA_MONKEY_FRAMES="${MONKEY_FRAMES:-10000}" "$build_dir/tests/flow/test_flow" \
  --gtest_brief=1 --gtest_filter='MonkeySoak.*' >"$work/monkey.txt" 2>&1 || failed=1
grep -E 'seed|panels seen|Failure|FAILED' "$work/monkey.txt"
[ "$failed" = 0 ] && echo "soak: all runs passed" || echo "soak: FAILED"
exit "$failed"
