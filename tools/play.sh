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
echo "No display found: running the game headless for 10 s of game time (data in $shots)"
exec "$bin" --headless --seconds 10 --data-dir "$shots/data"
