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
out=$(SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a "$bin" --seconds 2 --data-dir "$data" 2>&1)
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
