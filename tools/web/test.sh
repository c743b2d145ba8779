#!/usr/bin/env bash
# `make web-test`: the browser build in Debian's headless chromium, driven by playwright-core
# (installed from npm into tests/web on first use; no browser is downloaded).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build-web}" && pwd)
cd "$root/tests/web"
if [ ! -d node_modules/playwright-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
exec node run.js "$build"
