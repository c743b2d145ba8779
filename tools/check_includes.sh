#!/usr/bin/env bash
# The game talks to libraries only through engine modules: fail when a game file includes one directly.
set -u
cd "$(dirname "$0")/.."
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|GL/|GLES|EGL|KHR/|bullet/|Bullet|bt[A-Z]|Linear|Recast|Detour|DetourCrowd|recastnavigation|sqlite3|imgui|curl/|nlohmann|stb_|stb/|glad|engine/[a-z]+/internal/)'
hits=$(grep -rnE "$pattern" game 2>/dev/null || true)
if [ -n "$hits" ]; then
  echo "game/ must reach libraries through engine modules; offending includes:"
  echo "$hits"
  exit 1
fi
echo "include check: game/ uses engine headers only"
