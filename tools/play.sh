#!/usr/bin/env bash
# `make play`: the game in a window; with no display, a headless autoplay of three levels that
# prints a progress line per level and writes screenshots to a folder it names.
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
out=$(mktemp -d /tmp/kickabout-play.XXXXXX)
echo "No display found: the bot plays three levels headless; screenshots go to $out/screenshots"
SDL_AUDIODRIVER=dummy "$bin" --headless --autoplay --levels 3 --seconds 300 --data-dir "$out/data" \
  --screenshot "$out/screenshots" 2>"$out/log.txt"
status=$?
echo "$(ls "$out/screenshots" 2>/dev/null | wc -l) screenshots in $out/screenshots; the log is $out/data/kickabout.log (errors also in $out/log.txt)"
exit $status
