#!/usr/bin/env bash
# Installs the Debian packages that building and running the programs need,
# only when missing (./run.sh); with "tests" also what only the tests need
# (./test.sh), with "fuzz" the compiler and runtime of the fuzz targets
# (fuzz/run.sh). For the tests, the font families of a common desktop are
# fetched for the page tests, not installed (tools/desktop-fonts.sh).
set -euo pipefail
# The build configures its tests and benchmarks with the programs, so their
# libraries are the build's too.
pkgs=(cmake ninja-build g++ musl-tools ccache pkg-config qt6-base-dev qt6-declarative-dev qt6-translations-l10n libgl-dev libxcb1-dev
      libpugixml-dev libzip-dev libplist-dev libgtest-dev libgmock-dev libbenchmark-dev
      xvfb tzdata util-linux fontconfig libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra
      fonts-liberation2 liblcms2-dev libgs-common libhunspell-dev hunspell-en-us hunspell-de-de patchelf)
# The other programs the tests compare with or drive, and the desktop's tools
# the installation test runs.
test_pkgs=(zip unzip shared-mime-info libglib2.0-bin desktop-file-utils
           pandoc unrtf libreoffice-writer-nogui poppler-utils xclip xdotool libarchive-tools python3)
case "${1:-}" in
  "") ;;
  tests) pkgs+=("${test_pkgs[@]}") ;;
  fuzz) pkgs+=(clang libclang-rt-14-dev) ;;
  *)
    echo "usage: $0 [tests|fuzz]" >&2
    exit 2
    ;;
esac
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# The font families a desktop commonly has, for the page tests that run with
# them: fetched into a folder of their own once, never installed, and only
# for the tests.
fetch_desktop_fonts() {
  [ "${1:-}" = tests ] || return 0
  "$(dirname "$0")/desktop-fonts.sh" fetch ||
    echo "install-deps: the desktop's font families could not be fetched; the page tests with them skip." >&2
}
if ((${#missing[@]} == 0)); then
  fetch_desktop_fonts "${1:-}"
  exit 0
fi

# How long to wait for another package manager (an unattended upgrade, a
# second apt-get) to let go of its lock before giving up.
lock_wait="${QM_APT_LOCK_WAIT:-1800}"
locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)

# The process that holds one of the package manager's locks, as "id (name)";
# nothing when none is held. apt and dpkg take them as POSIX record locks,
# which /proc/locks lists by device and inode.
lock_holder() {
  [ -r /proc/locks ] || return 0
  local lock inode pid
  for lock in "${locks[@]}"; do
    [ -e "$lock" ] || continue
    inode="$(stat -c %i "$lock")"
    pid="$(awk -v inode="$inode" '{
             for (i = 1; i <= NF; i++) if ($i ~ /^[0-9a-f]+:[0-9a-f]+:[0-9]+$/) {
               split($i, id, ":"); if (id[3] == inode && $(i - 1) ~ /^[0-9]+$/) { print $(i - 1); exit }
             }
           }' /proc/locks)"
    if [ -n "$pid" ]; then
      echo "$pid ($(cat "/proc/$pid/comm" 2>/dev/null || echo unknown))"
      return 0
    fi
  done
}

wait_for_package_manager() {
  local holder waited=0
  while holder="$(lock_holder)" && [ -n "$holder" ]; do
    if ((waited >= lock_wait)); then
      echo "install-deps: the package manager is still busy after ${waited} s (process $holder); trying anyway." >&2
      return 0
    fi
    ((waited % 30 == 0)) &&
      echo "install-deps: waiting for the package manager: process $holder holds its lock (${waited} s so far)..." >&2
    sleep 5
    waited=$((waited + 5))
  done
}

echo "Installing: ${missing[*]}"
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
# apt waits for the lock as well, for a holder the check above cannot see.
apt_opts=(-o "DPkg::Lock::Timeout=$lock_wait")
wait_for_package_manager
$sudo_cmd env LC_ALL=C apt-get "${apt_opts[@]}" update -qq
wait_for_package_manager
$sudo_cmd env DEBIAN_FRONTEND=noninteractive LC_ALL=C apt-get "${apt_opts[@]}" install -y -qq "${missing[@]}"
fetch_desktop_fonts "${1:-}"
