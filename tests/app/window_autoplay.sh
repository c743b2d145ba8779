#!/usr/bin/env bash
# The bot in a window under a virtual display: it plays levels on real-time frames as it does
# headless, and the recording of that run replays headless to the same store, ending by itself.
set -u
bin=$1
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not installed; window autoplay not checked"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$(SDL_AUDIODRIVER=dummy timeout 300 xvfb-run -a "$bin" --autoplay --levels 2 --seconds 90 \
  --data-dir "$work/live" --record "$work/window.rec" 2>"$work/live.err")
status=$?
echo "$out"
if [ $status -ne 0 ]; then
  echo "window autoplay failed with status $status"; tail -5 "$work/live.err"; exit 1
fi
if grep -q "running headless" "$work/live.err"; then
  echo "the window did not open under xvfb"; exit 1
fi
passed=$(echo "$out" | grep -c ": passed after")
[ "$passed" -eq 2 ] || { echo "the bot passed $passed of 2 levels in the window"; exit 1; }
timeout 120 "$bin" --headless --replay "$work/window.rec" --data-dir "$work/replay" >"$work/replay.out" 2>"$work/replay.err"
status=$?
[ $status -eq 0 ] || { echo "the replay failed with status $status"; tail -5 "$work/replay.err"; exit 1; }
diff <("$bin" --print-store --data-dir "$work/live") <("$bin" --print-store --data-dir "$work/replay") \
  || { echo "the replay's store differs from the window run's"; exit 1; }
diff <(echo "$out") "$work/replay.out" || { echo "the replay's levels differ from the window run's"; exit 1; }
echo "window autoplay passed 2 levels; its recording replayed headless to the same store"
