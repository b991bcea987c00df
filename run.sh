#!/usr/bin/env bash
# Installs what is missing, builds and starts Quillmate.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/build.sh" quillmate parcelmate qm_layouthost qm_resources qm_desktopicons
build="${QM_BUILD_DIR:-$root/build}"
program="$build/quillmate"
# The layout applications the program finds: the build's stand-in host.
export QM_APPLICATIONS_DIR="${QM_APPLICATIONS_DIR:-$build/Applications}"
# Without a display, run inside a virtual one.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  exec xvfb-run -a "$program" "$@"
fi
exec "$program" "$@"
