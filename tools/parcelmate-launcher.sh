#!/bin/sh
# Starts the carried Parcelmate ("parcelmate-bin" beside this script) when
# this computer can run it. On one that cannot, the dynamic linker would end
# the program with one line that a double-click from the file manager never
# shows: this says why instead, in a window where the desktop can show one,
# and on the terminal.
#
# The program needs Linux on a 64-bit PC with the C library 2.35, the C++
# run-time of GCC 12 and OpenSSL 3 (its zip library loads libcrypto.so.3),
# and the display libraries the program's folder leaves to the system.

here=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd) || exit 1
program="$here/parcelmate-bin"
platform="$here/plugins/platforms/libqxcb.so"

language=${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}
case "$language" in
  de*) german=yes ;;
  *) german="" ;;
esac

say() {
  if [ -n "$german" ]; then printf '%s' "$2"; else printf '%s' "$1"; fi
}

# One line per reason this computer cannot run the program; nothing when it can.
reasons() {
  machine=$(uname -m)
  if [ "$machine" != x86_64 ]; then
    say "This computer is not a 64-bit PC (x86-64) but $machine." \
        "Dieser Computer ist kein 64-Bit-PC (x86-64), sondern $machine."
    echo
    return
  fi
  # Without the loader's list the start itself has to tell.
  command -v ldd >/dev/null 2>&1 || return
  answer=$(ldd "$program" "$platform" 2>&1)
  if printf '%s\n' "$answer" | grep -q "version \`GLIBC_[0-9.]*' not found"; then
    version=$(ldd --version 2>/dev/null | sed -n '1s/.* //p')
    say "Its C library is version ${version:-unknown}, older than 2.35." \
        "Seine C-Bibliothek hat die Version ${version:-unbekannt}, älter als 2.35."
    echo
  fi
  if printf '%s\n' "$answer" | grep -Eq "version \`(GLIBCXX|CXXABI)_[0-9.]*' not found"; then
    say "Its C++ run-time is older than that of GCC 12 (GLIBCXX_3.4.30, CXXABI_1.3.13)." \
        "Seine C++-Laufzeitbibliothek ist älter als die von GCC 12 (GLIBCXX_3.4.30, CXXABI_1.3.13)."
    echo
  fi
  if printf '%s\n' "$answer" | grep -Eq 'lib(crypto|ssl)\.so\.3 => not found'; then
    say "OpenSSL 3 (libcrypto.so.3) is not installed." "OpenSSL 3 (libcrypto.so.3) ist nicht installiert."
    echo
  fi
  missing=$(printf '%s\n' "$answer" | sed -n 's/^[[:space:]]*\([^[:space:]]*\) => not found.*/\1/p' |
    grep -Ev '^lib(crypto|ssl)\.so\.3$' | sort -u | tr '\n' ' ' | sed 's/ $//; s/ /, /g')
  if [ -n "$missing" ]; then
    say "These libraries are missing: $missing." "Diese Bibliotheken fehlen: $missing."
    echo
  fi
}

# The message in a window of the first dialog program the desktop has.
show_window() {
  [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || return 1
  title=Parcelmate
  if command -v zenity >/dev/null 2>&1; then
    markup=$(printf '%s' "$1" | sed 's/&/\&amp;/g; s/</\&lt;/g; s/>/\&gt;/g')
    zenity --error --title="$title" --no-wrap --text="$markup" 2>/dev/null
  elif command -v kdialog >/dev/null 2>&1; then
    kdialog --title "$title" --error "$1" 2>/dev/null
  elif command -v yad >/dev/null 2>&1; then
    yad --error --title="$title" --text="$1" --button=OK 2>/dev/null
  elif command -v xmessage >/dev/null 2>&1; then
    # Its fonts are Latin-1.
    latin=$(printf '%s' "$1" | iconv -f UTF-8 -t ISO-8859-1//TRANSLIT 2>/dev/null) || latin=$1
    xmessage -center -title "$title" "$latin" 2>/dev/null
  else
    return 1
  fi
  return 0
}

found=$(reasons)
if [ -n "$found" ]; then
  message="$(say "Parcelmate cannot start on this computer:" "Parcelmate kann auf diesem Computer nicht starten:")
$found

$(say "Parcelmate runs on Linux on a 64-bit PC (x86-64) with the C library 2.35, the C++ run-time of GCC 12 and OpenSSL 3 or later: Debian 12, Ubuntu 22.04, Fedora 36 or later." \
      "Parcelmate läuft unter Linux auf einem 64-Bit-PC (x86-64) mit der C-Bibliothek 2.35, der C++-Laufzeitbibliothek von GCC 12 und OpenSSL 3 oder neuer: Debian 12, Ubuntu 22.04, Fedora 36 oder neuer.")"
  # Lines a window of the desktop's width can show.
  message=$(printf '%s\n' "$message" | fold -s -w 76)
  printf '%s\n' "$message" >&2
  show_window "$message" || true
  exit 1
fi
exec "$program" "$@"
