#!/usr/bin/env bash
# Wall time of CI (.ci/run) in fresh clones on a few cores: once with an empty compiler cache
# (cold), then in a second clone at another path with the cache the first filled (warm), which
# is what a new checkout on a CI machine meets. Not part of `make bench`: it takes many minutes.
#   bench/ci_wall.sh [COMMIT] [CPUS]     (defaults: HEAD, 0,1)
# With CI_WALL_LAUNCHER=1 the compiler launcher is also given through the environment, for
# trees that do not pick ccache themselves. The machine's load is sampled while CI runs.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
commit=${1:-HEAD}
cpus=${2:-0,1}
commit=$(git -C "$here" rev-parse "$commit")
work=$(mktemp -d "${TMPDIR:-/tmp}/ka-ci-wall.XXXXXX")
export CCACHE_DIR=$work/ccache CCACHE_BASEDIR=$work
if [ "${CI_WALL_LAUNCHER:-0}" = 1 ]; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
fi
echo "commit $commit on cpus $cpus; work folder $work"
for round in cold warm; do
  clone=$work/$round/kickabout
  git clone -q "$here" "$clone" && git -C "$clone" checkout -q "$commit" || exit 1
  ccache -z >/dev/null 2>&1
  (while sleep 30; do cut -d' ' -f1 /proc/loadavg; done) >"$work/$round.load" &
  sampler=$!
  start=$(date +%s)
  (cd "$clone" && taskset -c "$cpus" nice -n 10 ./.ci/run) >"$work/$round.log" 2>&1
  status=$?
  end=$(date +%s)
  kill $sampler 2>/dev/null
  load=$(awk '{s+=$1; n++} END {if (n) printf "mean %.1f max %.1f", s/n, m; else print "n/a"} {if ($1>m) m=$1}' "$work/$round.load")
  hits=$(ccache -s 2>/dev/null | grep -iE '^ *(hits|cacheable|direct|preprocessed)' | tr -s ' ' | tr '\n' ';')
  printf '%s: %d s (%.1f min), status %d, load %s, ccache %s\n' "$round" $((end - start)) \
    "$(echo "($end - $start) / 60" | bc -l)" $status "$load" "$hits"
done
