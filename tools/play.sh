#!/usr/bin/env bash
# `make play`: the game in a window; with no display, a short headless autoplay that reports progress.
set -u
build=${1:-build}
bin="$build/app/kickabout"
if [ ! -x "$bin" ]; then
  echo "kickabout was not built ($bin missing)" >&2
  exit 1
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin"
fi
shots=$(mktemp -d /tmp/kickabout-play.XXXXXX)
echo "No display found: running a headless autoplay of three levels (data and screenshots in $shots)"
exec "$bin" --headless --autoplay --levels 3 --seconds 180 --data-dir "$shots/data" --screenshot "$shots"
