#!/usr/bin/env bash
# The kill test: the bot plays on one data folder and is killed with SIGKILL at a random moment,
# ROUNDS times. After every kill the store and the outbox must open and print, nothing may be
# moved aside, no value that only grows may go back (app starts, zones completed, trophies,
# footballs owned, achievement steps claimed), no coins may be left in flight once the next start
# has run, and every event of the round before must still be there, unchanged and in order.
# Usage: tools/kill_rounds.sh KICKABOUT_BINARY ROUNDS [SEED]
set -u
bin=$1
rounds=${2:-50}
RANDOM=${3:-12}
work=$(mktemp -d /tmp/kickabout-kill.XXXXXX)
data="$work/data"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
fail() {
  echo "kill test: round $1: $2 (files in $work)" >&2
  exit 1
}
prev_starts=0
: >"$work/outbox.prev"
echo '{}' >"$work/store.prev"
# Exits non-zero naming the first key of $2 that fell below its value in $1.
grown() {
  python3 - "$1" "$2" <<'PY'
import json, sys
before, now = (json.load(open(p)) for p in sys.argv[1:3])
grow = ("_characterReturn", "_levelZoneCounter", "_trophyCollect", "_firstTimeDailyReward")
prefixes = ("_saveFootball", "_goalDetailsClaim", "_perfectGoalDetailsClaim", "_playerTackelDetailsClaim",
            "_zoneCompleteDetailsClaim", "_collectedRewardKeys", "_collectedRewardGift")
for k, v in before.items():
    if (k in grow or k.startswith(prefixes)) and isinstance(v, int) and now.get(k, 0) < v:
        print(f"{k} went back from {v} to {now.get(k, 0)}")
        sys.exit(1)
PY
}
for ((round = 1; round <= rounds; round++)); do
  "$bin" --headless --autoplay --seed "$round" --data-dir "$data" >/dev/null 2>&1 &
  pid=$!
  # Anywhere from the first moments of start-up to a few levels in.
  sleep "$((RANDOM % 1500 / 1000)).$(printf '%03d' $((RANDOM % 1000)))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  "$bin" --print-store --data-dir "$data" >"$work/store.json" 2>"$work/err.txt" || fail "$round" "--print-store failed: $(cat "$work/err.txt")"
  "$bin" --print-outbox --data-dir "$data" >"$work/outbox.now" 2>"$work/err.txt" || fail "$round" "--print-outbox failed: $(cat "$work/err.txt")"
  if ls "$data" 2>/dev/null | grep -q -e corrupt -e locked; then fail "$round" "a file was moved aside: $(ls "$data")"; fi
  starts=$(grep -o '"_characterReturn":[0-9]*' "$work/store.json" | cut -d: -f2)
  starts=${starts:-0}
  [ "$starts" -ge "$prev_starts" ] || fail "$round" "_characterReturn went back from $prev_starts to $starts"
  n=$(wc -l <"$work/outbox.prev")
  head -n "$n" "$work/outbox.now" | cmp -s - "$work/outbox.prev" || fail "$round" "an event of the round before changed or went missing"
  why=$(grown "$work/store.prev" "$work/store.json") || fail "$round" "$why"
  # Coins left in flight by the kill are paid by the next start, which is the next round.
  prev_starts=$starts
  cp "$work/store.json" "$work/store.prev"
  mv "$work/outbox.now" "$work/outbox.prev"
done
# One more start settles what the last kill left in flight.
"$bin" --headless --frames 3 --data-dir "$data" >/dev/null 2>&1 || fail "$rounds" "the start after the last kill failed"
"$bin" --print-store --data-dir "$data" >"$work/store.json" 2>/dev/null
if grep -q '"_coinsInFlight":[1-9]' "$work/store.json"; then fail "$rounds" "coins still in flight after a start"; fi
echo "kill test: $rounds rounds, $prev_starts app starts and $(wc -l <"$work/outbox.prev") events kept"
rm -rf "$work"
