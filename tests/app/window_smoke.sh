#!/usr/bin/env bash
# The window path for a few seconds under a virtual display, when one is available.
set -u
bin=$1
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not installed; window path not checked"
  exit 0
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out=$(SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a "$bin" --seconds 2 --stats --data-dir "$data" 2>&1)
status=$?
echo "$out" | tail -3
if [ $status -ne 0 ]; then
  echo "window run failed with status $status"
  exit 1
fi
log=$(cat "$data/kickabout.log" 2>/dev/null)
if echo "$log" | grep -q "running headless"; then
  echo "the window did not open under xvfb"
  exit 1
fi
echo "$log" | grep -q "Run ended after" || { echo "the run did not end cleanly"; exit 1; }
# A virtual display does not hold the swap interval: the loop itself keeps to 60 frames a second
# rather than drawing frames nobody sees (a slow machine may draw fewer).
frames=$(echo "$out" | sed -n 's/.*"frames":\([0-9]*\).*/\1/p' | tail -1)
if [ -z "$frames" ] || [ "$frames" -gt 135 ]; then
  echo "the window drew ${frames:-no} frames in 2 s; at most 135 are shown at 60 a second"
  exit 1
fi
