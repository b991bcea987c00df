#!/usr/bin/env bash
# Runs a command on the X display $DISPLAY while a window manager manages it,
# as on a user's desktop: openbox, which "tools/install-deps.sh tests"
# installs. The manager starts first, with a home of its own, and ends with
# the command, whose exit status this script returns; 77 (skipped) where
# openbox is missing.
#
#   with-window-manager.sh <command> [<argument> ...]
#
# The command sees QM_TEST_WINDOW_MANAGER=openbox, so a test that must run
# under a window manager can tell that it is asked to.
set -euo pipefail
[ -n "${DISPLAY:-}" ] || { echo "with-window-manager: no X display" >&2; exit 2; }
if ! command -v openbox >/dev/null; then
  echo "with-window-manager: openbox is not installed (tools/install-deps.sh tests)" >&2
  exit 77
fi

scratch=$(mktemp -d)
wm=""
finish() {
  if [ -n "$wm" ]; then
    kill "$wm" 2>/dev/null || true
    wait "$wm" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap finish EXIT

# openbox runs its start-up command once it manages the screen; the command
# tells through a pipe, which the read below waits on.
mkfifo "$scratch/started"
exec 3<>"$scratch/started"
HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" \
  XDG_DATA_HOME="$scratch/data" XDG_STATE_HOME="$scratch/state" \
  openbox --sm-disable --startup "sh -c 'echo started > $scratch/started'" >"$scratch/openbox.log" 2>&1 &
wm=$!
if ! read -r -t 60 <&3; then
  echo "with-window-manager: openbox did not start:" >&2
  cat "$scratch/openbox.log" >&2
  exit 1
fi
exec 3<&-

set +e
QM_TEST_WINDOW_MANAGER=openbox "$@"
status=$?
set -e
exit "$status"
