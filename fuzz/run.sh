#!/usr/bin/env bash
# Builds the fuzz targets (clang, QM_FUZZ=ON, into ./build-fuzz) and runs each
# for a while: ./fuzz/run.sh [seconds per target] [target ...]
# New inputs go to build-fuzz/fuzz-work/<target>; a failing input is written to
# build-fuzz/fuzz-artifacts/ and the run stops there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QM_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
shift || true
"$root/tools/install-deps.sh" fuzz
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQM_FUZZ=ON
fi
cmake --build "$build" --target fuzz -- -j"${QM_FUZZ_JOBS:-6}"
targets=("$@")
if ((${#targets[@]} == 0)); then
  for program in "$build"/fuzz/fuzz_*; do targets+=("${program##*/fuzz_}"); done
fi
mkdir -p "$build/fuzz-artifacts"
for target in "${targets[@]}"; do
  work="$build/fuzz-work/$target"
  mkdir -p "$work"
  echo "== $target: $seconds s"
  dict=()
  [ -f "$root/fuzz/dict/$target.dict" ] && dict=(-dict="$root/fuzz/dict/$target.dict")
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 "${dict[@]}" \
      -artifact_prefix="$build/fuzz-artifacts/$target-" "$work" "$root/fuzz/corpus/$target"
done
