#!/usr/bin/env bash
# Installs what is missing, builds and starts Quillmate.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/build.sh" quillmate layouthost
exec "${QM_BUILD_DIR:-$root/build}/quillmate" "$@"
