#!/usr/bin/env bash
# The game talks to libraries only through engine modules, and its floors include only downwards.
# 1. Fail when a game file includes a library header directly.
# 2. Fail when a game file includes a header of a higher floor (the floors and their folders are
#    the ka_game_floor lists of game/CMakeLists.txt, lowest first), or sits in a folder on no floor.
set -u
cd "$(dirname "$0")/.."
status=0
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|GL/|GLES|EGL|KHR/|bullet/|Bullet|bt[A-Z]|Linear|Recast|Detour|DetourCrowd|recastnavigation|sqlite3|imgui|curl/|nlohmann|stb_|stb/|glad|engine/[a-z]+/internal/)'
hits=$(grep -rnE "$pattern" game 2>/dev/null || true)
if [ -n "$hits" ]; then
  echo "game/ must reach libraries through engine modules; offending includes:"
  echo "$hits"
  status=1
fi

declare -A floor_of
declare -a floor_names
n=0
while read -r name folders; do
  n=$((n + 1))
  floor_names[$n]=$name
  for f in $folders; do floor_of[$f]=$n; done
done < <(sed -nE 's/^ka_game_floor\(([a-z_]+)[[:space:]]+([^)]*)\).*/\1 \2/p' game/CMakeLists.txt)
if [ "$n" -eq 0 ]; then
  echo "game/CMakeLists.txt names no floors"
  exit 1
fi

against=""
for dir in game/*/; do
  folder=$(basename "$dir")
  if [ -z "${floor_of[$folder]:-}" ]; then
    against+="game/$folder/ is on no floor of game/CMakeLists.txt"$'\n'
    continue
  fi
  own=${floor_of[$folder]}
  while IFS=: read -r file line text; do
    target=$(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"game\/([a-z_]+)\/.*/\1/p' <<<"$text")
    [ -z "$target" ] && continue
    up=${floor_of[$target]:-}
    if [ -z "$up" ]; then
      against+="$file:$line: includes game/$target/, which is on no floor"$'\n'
    elif [ "$up" -gt "$own" ]; then
      against+="$file:$line: the ${floor_names[$own]} floor includes game/$target/ of the ${floor_names[$up]} floor"$'\n'
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"game/' "$dir" 2>/dev/null)
done
if [ -n "$against" ]; then
  echo "game/ floors include only the floors below them (lowest first: ${floor_names[*]}); offending:"
  printf '%s' "$against"
  status=1
fi

[ "$status" -eq 0 ] && echo "include check: game/ uses engine headers only, and each floor only the floors below"
exit "$status"
