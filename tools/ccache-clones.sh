#!/usr/bin/env bash
# Measures that a second checkout in another folder builds from the compiler
# cache: two clones of this checkout's last commit, in folders of other names
# and depths, are built one after the other (tools/build.sh) with a compiler
# cache of their own, and the second build's compilations are counted. All of
# them must be served from the cache but for the sources that name the
# checkout's place: each test program's <program>_paths.cpp, the program
# bundle's source folder (framework/AppBundle.cpp) and the start-up
# benchmark's programs (bench/StartupBench.cpp).
#   tools/ccache-clones.sh [ninja arguments]     (default: -j6)
# The clones and their cache lie in a temporary folder, removed at the end.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
(($#)) || set -- -j6
work="$(mktemp -d "${TMPDIR:-/tmp}/qm-clones.XXXXXX")"
trap 'rm -rf "$work"' EXIT
first="$work/first/quillmate"
second="$work/another/place/checkout"
git clone -q --no-local "$root" "$first"
git clone -q --no-local "$root" "$second"

export CCACHE_DIR="$work/cache"
# What the user's own configuration says of the cache is left out; the size is ample.
export CCACHE_CONFIGPATH="$work/ccache.conf"
printf 'max_size = 20G\n' >"$CCACHE_CONFIGPATH"
unset CCACHE_BASEDIR CCACHE_NOHASHDIR CCACHE_DISABLE CCACHE_RECACHE

echo "ccache-clones: building $first"
"$first/tools/build.sh" "$@" >"$work/first.log" 2>&1 || {
  tail -n 30 "$work/first.log"
  exit 1
}
ccache -z >/dev/null
echo "ccache-clones: building $second"
CCACHE_LOGFILE="$work/second.ccache" "$second/tools/build.sh" "$@" >"$work/second.log" 2>&1 || {
  tail -n 30 "$work/second.log"
  exit 1
}

counter() { ccache --print-stats | awk -v key="$1" '$1 == key { print $2 }'; }
hits=$(($(counter direct_cache_hit) + $(counter preprocessed_cache_hit)))
misses="$(counter cache_miss)"
total=$((hits + misses))
# The sources of the second build's misses, from the cache's log: each
# compilation's process names its source before its result.
awk '/ Source file: / { source[$2] = $NF } / Result: cache_miss$/ { print source[$2] }' \
  "$work/second.ccache" | sort >"$work/missed"
unexpected="$(grep -v -E '(_paths\.cpp|framework/AppBundle\.cpp|bench/StartupBench\.cpp)$' "$work/missed" || true)"
echo "ccache-clones: the second checkout's build: $hits of $total compilations from the cache" \
  "($((total ? 100 * hits / total : 0)) %), $misses compiled:"
sed 's/^/  /' "$work/missed"
if [ -n "$unexpected" ] || ((total == 0)); then
  echo "ccache-clones: compiled again although nothing in them names the checkout's place:" >&2
  printf '  %s\n' "$unexpected" >&2
  exit 1
fi
