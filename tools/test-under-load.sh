#!/usr/bin/env bash
# Runs ./test.sh (its arguments passed on) a number of times in a row with a
# CPU load of twice the machine's cores beside it, as a busy build machine
# gives: waits that look for a state rather than for the event they need show
# up here. stress-ng is installed for this, and only for this.
#   tools/test-under-load.sh [runs] [-- test.sh arguments]
# QM_LOAD_WORKERS sets the number of busy workers (default: twice the cores).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs=3
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
  runs="$1"
  shift
fi
[ "${1:-}" = "--" ] && shift

if ! command -v stress-ng >/dev/null 2>&1; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq stress-ng
fi

# Built first, without the load: the load is for the tests.
"$root/tools/install-deps.sh" tests
"$root/tools/build.sh"

workers="${QM_LOAD_WORKERS:-$(($(nproc) * 2))}"
stress-ng --cpu "$workers" --quiet &
load=$!
trap 'kill "$load" 2>/dev/null; wait "$load" 2>/dev/null || true' EXIT

failed=0
for run in $(seq 1 "$runs"); do
  echo "test-under-load: run $run of $runs beside $workers busy workers (load $(cut -d' ' -f1-3 /proc/loadavg))"
  if "$root/test.sh" "$@"; then
    echo "test-under-load: run $run passed"
  else
    echo "test-under-load: run $run failed"
    failed=$((failed + 1))
  fi
done
echo "test-under-load: $((runs - failed)) of $runs runs passed"
[ "$failed" -eq 0 ]
