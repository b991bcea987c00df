#!/usr/bin/env bash
# The font families a Debian desktop commonly has beyond those the build
# needs: what Ghostscript (printing), a full office suite and a desktop
# publishing program bring. For the tests alone (./test.sh fetches them, about
# 100 MB to download and 420 MB unpacked), they are fetched once into a
# folder of their own and never installed, so that a test can be run under
# fontconfig with them added, or with them taken away where the system has them:
#   tools/desktop-fonts.sh fetch
#   tools/desktop-fonts.sh run desktop|bare [--] command [arguments]
# The folder is QM_DESKTOP_FONTS_DIR, else ~/.cache/quillmate/desktop-fonts.
# "run" exits with 77 (skipped) when the families were never fetched.
set -euo pipefail
# Ghostscript's (the URW clones of the PostScript fonts and its fallback), those
# the office suite recommends, and the X11 Type 1 fonts of the publishing program.
packages=(fonts-urw-base35 fonts-droid-fallback fonts-liberation fonts-crosextra-carlito fonts-crosextra-caladea
          fonts-linuxlibertine fonts-noto-core fonts-noto-extra fonts-noto-mono fonts-noto-ui-core
          fonts-sil-gentium-basic xfonts-scalable)
dir="${QM_DESKTOP_FONTS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/quillmate/desktop-fonts}"
root="$dir/root"
conf=""
made=""

fetch() {
  [ "$(cat "$dir/packages" 2>/dev/null)" = "${packages[*]}" ] && return 0
  mkdir -p "$(dirname "$dir")"
  # Made beside and moved into place whole, so that a run never sees half of it.
  made="$(mktemp -d "$dir.XXXXXX")"
  trap 'rm -rf "$made"' EXIT
  mkdir "$made/debs"
  # As root apt warns that its sandbox user cannot write here; the download is
  # the same. Its words are taken in English whatever the user's language.
  (cd "$made/debs" && LC_ALL=C apt-get download -qq "${packages[@]}" 2> >(grep -v "unsandboxed as root" >&2))
  local deb
  for deb in "$made"/debs/*.deb; do
    dpkg-deb -x "$deb" "$made/root"
  done
  rm -rf "$made/debs"
  printf '%s\n' "${packages[*]}" >"$made/packages"
  rm -rf "$dir"
  mv -T "$made" "$dir" 2>/dev/null || true
}

# The packages' own configuration files, as "<name> <file>": the links their
# packages put in /etc/fonts/conf.d, pointed into the folder.
own_configurations() {
  local link target
  for link in "$root"/etc/fonts/conf.d/*.conf; do
    [ -e "$link" ] || [ -L "$link" ] || continue
    target="$(readlink "$link" || true)"
    case "$target" in
      "") target="$link" ;;
      /*) target="$root$target" ;;
      *) target="$(dirname "$link")/$target" ;;
    esac
    printf '%s %s\n' "$(basename "$link")" "$target"
  done
}

run() {
  local mode="${1:-}"
  shift || true
  [ "${1:-}" = "--" ] && shift
  case "$mode" in
    desktop | bare) ;;
    *)
      echo "usage: $0 run desktop|bare [--] command [arguments]" >&2
      exit 2
      ;;
  esac
  if [ ! -f "$dir/packages" ]; then
    echo "desktop-fonts: the desktop's font families are not fetched ($dir); tools/install-deps.sh tests fetches them" >&2
    exit 77
  fi
  conf="$(mktemp -d)"
  trap 'rm -rf "$conf"' EXIT
  mkdir -p "$conf/conf.d" "$dir/cache"
  # The system's configuration in its order; the packages' files take their places by name.
  local file name
  for file in /etc/fonts/conf.d/*.conf; do
    ln -s "$(readlink -f "$file")" "$conf/conf.d/$(basename "$file")"
  done
  while read -r name file; do
    if [ "$mode" = desktop ]; then
      ln -sfn "$file" "$conf/conf.d/$name"
    else
      rm -f "$conf/conf.d/$name"
    fi
  done < <(own_configurations)
  {
    echo '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd"><fontconfig>'
    if [ "$mode" = desktop ]; then
      echo "<dir>$root/usr/share/fonts</dir>"
    else
      # Where the system has them installed, their files are left out.
      echo "<selectfont><rejectfont>"
      find "$root/usr/share/fonts" -type f -printf '<glob>/%P</glob>\n' | sed 's|<glob>/|<glob>/usr/share/fonts/|'
      echo "</rejectfont></selectfont>"
    fi
    echo '</fontconfig>'
  } >"$conf/conf.d/00-desktop-fonts.conf"
  # Their cache is kept with them, not in the system's folder.
  sed -e "s|<include ignore_missing=\"yes\">conf.d</include>|<include ignore_missing=\"yes\">$conf/conf.d</include>|" \
      -e "s|<cachedir>/var/cache/fontconfig</cachedir>|<cachedir>$dir/cache</cachedir>&|" \
      /etc/fonts/fonts.conf >"$conf/fonts.conf"
  export FONTCONFIG_FILE="$conf/fonts.conf"
  fc-cache >/dev/null 2>&1 || true
  echo "desktop-fonts: $mode fonts: Times is $(fc-match -f '%{family[0]}' Times), serif $(fc-match -f '%{family[0]}' serif)"
  "$@"
}

case "${1:-}" in
  fetch) fetch ;;
  run)
    shift
    run "$@"
    ;;
  *)
    echo "usage: $0 fetch | run desktop|bare [--] command [arguments]" >&2
    exit 2
    ;;
esac
