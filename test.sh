#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/tools/install-deps.sh" tests
"$root/tools/build.sh"
build="${QM_BUILD_DIR:-$root/build}"
cd "$build"
# Root passes every access check, so the tests of read-only and unreadable
# files would have nothing to test. As root the tests run without the
# capabilities that override access rights: files are then checked for root
# as for any user who owns them.
run=()
if [ "$(id -u)" -eq 0 ]; then
  caps="-dac_override,-dac_read_search,-fowner"
  if setpriv --bounding-set="$caps" --inh-caps="$caps" true 2>/dev/null; then
    run=(setpriv --bounding-set="$caps" --inh-caps="$caps" --)
  else
    echo "test.sh: cannot drop the capabilities that override access rights; access tests will skip" >&2
  fi
fi
"${run[@]}" ctest --output-on-failure -j "$(nproc)" "$@"
