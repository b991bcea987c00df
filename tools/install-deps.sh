#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when missing;
# with "fuzz" also the compiler and runtime of the fuzz targets (fuzz/run.sh).
set -euo pipefail
pkgs=(cmake ninja-build g++ ccache pkg-config qt6-base-dev qt6-declarative-dev libgl-dev
      libpugixml-dev libzip-dev libplist-dev libgtest-dev libgmock-dev libbenchmark-dev
      xvfb zip unzip tzdata util-linux fontconfig libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra
      fonts-liberation2 liblcms2-dev libgs-common
      pandoc unrtf libreoffice-writer-nogui poppler-utils xclip xdotool patchelf)
[ "${1:-}" = fuzz ] && pkgs+=(clang libclang-rt-14-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
