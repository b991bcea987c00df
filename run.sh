#!/usr/bin/env bash
# Installs what is missing, builds and starts Quillmate.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/build.sh" quillmate parcelmate qm_layouthost
program="${QM_BUILD_DIR:-$root/build}/quillmate"
# Without a display, run inside a virtual one.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  exec xvfb-run -a "$program" "$@"
fi
exec "$program" "$@"
