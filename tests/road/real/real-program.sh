#!/usr/bin/env bash
# Starts a real program as its user does, on the X display it is given, and
# takes a picture of the screen once the program's first window is shown.
# Then ends the program by its id and checks that nothing it started stays.
#
#   real-program.sh run <source root> <build folder> <screenshots> <grabber>
#       ./run.sh from the source root; its first window, whatever it is. It
#       leaves nothing in the user's cache that only the tests need (the
#       desktop's font families of tools/desktop-fonts.sh).
#   real-program.sh carried <source root> <package folder> <work folder> <screenshots> <grabber>
#       The Parcelmate that the one exported package in <package folder>
#       carries, unpacked with the system unzip into <work folder> as a
#       recipient would; its preview window. The recipient has no source tree
#       and none of the libraries the program carries: where the system lets a
#       mount namespace be made, the source's resources, Qt's plugins and the
#       system's copies of the carried libraries are hidden from the program,
#       and in any case it may load from the system only what
#       tools/carried-system-libraries.txt leaves there.
#
# Each run has a home, runtime and temporary folder of its own: the user's own
# preferences stay untouched, and the program starts as on a first day.
set -euo pipefail

mode=${1:?mode}
root=${2:?source root}
if [ "$mode" = carried ]; then
  packages=${3:?package folder}
  shift
fi
work=${3:?folder}
shots=${4:?screenshots folder}
grab=$(realpath "${5:?grabber}")
[ -n "${DISPLAY:-}" ] || { echo "no X display" >&2; exit 2; }

scratch=$(mktemp -d)
log="$scratch/program.log"
pid=""
fail() {
  echo "FAILED: $*" >&2
  [ -f "$log" ] && { echo "--- program output ---" >&2; tail -n 60 "$log" >&2; }
  exit 1
}

# Every process the program starts carries the marker in its environment, also
# those that leave the process tree.
marker="QM_REAL_PROGRAM_RUN=$scratch"
mine() {
  local p
  for p in /proc/[0-9]*; do
    grep -qzxF "$marker" "$p/environ" 2>/dev/null && echo "${p#/proc/}"
  done
  return 0
}
finish() {
  local p
  for p in $pid $(mine); do kill -KILL "$p" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap finish EXIT

mkdir -p "$scratch/home" "$scratch/tmp" "$scratch/run" "$scratch/empty" "$shots"
chmod 700 "$scratch/run"
export HOME="$scratch/home" TMPDIR="$scratch/tmp" XDG_RUNTIME_DIR="$scratch/run"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8
unset LC_ALL LANGUAGE

case "$mode" in
  run)
    name=quillmate
    title=""
    tries=1200
    cd "$root"
    export QM_BUILD_DIR="$work"
    command=(env "$marker" ./run.sh)
    ;;
  carried)
    name=parcelmate
    title="^Preview Window - "
    tries=240
    found=("$packages"/*)
    if [ ${#found[@]} -ne 1 ] || [ ! -f "${found[0]}" ]; then fail "expected one exported package in $packages"; fi
    rm -rf "$work"
    mkdir -p "$work"
    unzip -q "${found[0]}" -d "$work" || fail "unzip ${found[0]}"
    [ -d "$work/Assignment" ] || fail "no Assignment folder in the package"
    carried=("$work"/*.zip)
    [ -f "${carried[0]}" ] || fail "the package carries no Parcelmate: no zip beside Assignment"
    for zip in "${carried[@]}"; do
      unzip -q -o "$zip" -d "$work" || fail "unzip $zip"
    done
    app="$work/Parcelmate"
    if [ ! -f "$app/parcelmate" ] || [ ! -x "$app/parcelmate" ]; then
      fail "the carried zip put no executable Parcelmate/parcelmate beside Assignment"
    fi
    # The launcher "parcelmate" starts the program that lies with the libraries.
    programs=("$app"/lib/parcelmate-*)
    [ ${#programs[@]} -eq 1 ] && [ -x "${programs[0]}" ] || fail "no one carried program in Parcelmate/lib"
    sections=$(readelf -S -W "${programs[0]}") || fail "the carried program ${programs[0]} is no program"
    if printf '%s\n' "$sections" | grep -q '\.debug_'; then
      fail "the carried program has debug information"
    fi
    cd "$app"
    unset LD_LIBRARY_PATH LD_PRELOAD QT_PLUGIN_PATH QT_QPA_PLATFORM_PLUGIN_PATH
    command=(env "$marker" ./parcelmate)
    # The recipient has neither this source tree nor the libraries the program
    # carries: the system's copies of those, Qt's plugins and the source's
    # resources are hidden from it.
    hide="$scratch/hide.sh"
    touch "$scratch/nothing"
    declare -A hidden=(["$root/resources"]="$scratch/empty")
    qtplugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || true)
    [ -d "$qtplugins" ] && hidden[$qtplugins]="$scratch/empty"
    for lib in "$app"/lib/*; do
      for dir in /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu /usr/lib /lib; do
        [ -e "$dir/${lib##*/}" ] && hidden[$(readlink -f "$dir/${lib##*/}")]="$scratch/nothing"
      done
    done
    {
      echo "set -e"
      for target in "${!hidden[@]}"; do echo "mount --bind '${hidden[$target]}' '$target'"; done
      echo 'exec "$@"'
    } >"$hide"
    if unshare --mount --map-root-user sh "$hide" true 2>/dev/null; then
      # The program is exec'd, so it keeps the id the script knows.
      command=(unshare --mount --map-root-user sh "$hide" "${command[@]}")
      echo "the source's resources and the system's copies of the carried libraries are hidden from $name"
    else
      echo "no mount namespace here: $name sees the source's resources and the system's libraries"
    fi
    ;;
  *) fail "unknown mode $mode" ;;
esac

"${command[@]}" >"$log" 2>&1 &
pid=$!
echo "started ${command[*]} as $pid"

# The first window shown (a title given: the first window of that title),
# polled; run.sh is given time enough for a first build.
window=""
for _ in $(seq 1 "$tries"); do
  kill -0 "$pid" 2>/dev/null || fail "$name ended before it showed its window"
  window=$(xdotool search --all --onlyvisible --pid "$pid" ${title:+--name "$title"} 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.5
done
if [ -z "$window" ]; then
  "$grab" "$shots/real_${name}_failed.png" || true
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
    echo "shown instead: $(xdotool getwindowname "$w" 2>/dev/null || true)" >&2
  done
  fail "$name showed no window${title:+ named $title}"
fi
# A first window can go again before it is drawn (a start-up screen): then the
# window shown next is taken.
shot="$shots/real_$name.png"
taken=""
for _ in $(seq 1 6); do
  echo "first window: $(xdotool getwindowname "$window" 2>/dev/null || true)"
  if [ -n "$window" ] && geometry=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null); then
    eval "$geometry"
    echo "at $X,$Y, $WIDTH x $HEIGHT"
    if QM_GRAB_WAIT_MS=10000 "$grab" "$shot" "$X" "$Y" "$WIDTH" "$HEIGHT"; then
      taken=yes
      break
    fi
  fi
  kill -0 "$pid" 2>/dev/null || fail "$name ended before its window was drawn"
  window=$(xdotool search --all --onlyvisible --pid "$pid" ${title:+--name "$title"} 2>/dev/null | tail -n 1 || true)
  [ -n "$window" ] || sleep 1
done
[ -n "$taken" ] || fail "the screenshot shows no window"
echo "screenshot: $shot"

# What only the tests need is fetched by ./test.sh, never into a user's home by ./run.sh.
if [ "$mode" = run ]; then
  fetched=("$HOME"/.cache/quillmate/desktop-fonts*)
  [ ! -e "${fetched[0]}" ] || fail "./run.sh fetched the tests' font families into the user's cache: ${fetched[*]}"
fi

# A new user's first start offers to install the menus: the build's host has
# the folder they go into, as an installed one does.
if [ "$mode" = run ] && [ ! -d "$work/Applications/Layouthost/Scripts/Startup Scripts" ]; then
  fail "the host ./run.sh built has no Scripts/Startup Scripts folder for the menus"
fi

# The carried program loads from the system only what the documented list
# leaves to it; every other library comes from its own folder.
if [ "$mode" = carried ]; then
  mapfile -t system < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$root/tools/carried-system-libraries.txt" | grep -v '^$')
  mapfile -t outside < <(grep -o '/[^ ]*\.so[.0-9]*$' "/proc/$pid/maps" | sort -u | grep -v "^$app/" || true)
  echo "libraries from the system: ${#outside[@]}"
  for lib in "${outside[@]}"; do
    owner=""
    for candidate in "$lib" "${lib#/usr}" "/usr$lib"; do
      owner=$(dpkg-query -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1) && [ -n "$owner" ] && break
    done
    allowed=""
    for pattern in "${system[@]}"; do
      # shellcheck disable=SC2053 # the list's patterns are globs
      [[ $owner == $pattern ]] && allowed=yes
    done
    [ -n "$allowed" ] || fail "$name loaded $lib (${owner:-no package}) from the system instead of its own folder"
  done
fi

# Ended by its id; it and everything it started go.
echo "processes of this run: $(mine | tr '\n' ' ')"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
echo "$name ended with status $status"
pid=""
# Asked to end, it ended as a quit without saving does: the next start finds
# no crash to report.
program_name=${name^}
program_log="$HOME/.local/state/Kelderan/$program_name/$program_name Log.xml"
grep -q "Ended by SIGTERM" "$program_log" || fail "the log of $name does not say that SIGTERM ended it"
[ ! -e "$HOME/.local/share/Kelderan/$program_name/State" ] || fail "$name left its crash marker"
strays=""
for _ in $(seq 1 60); do
  strays=$(mine)
  [ -z "$strays" ] && break
  sleep 0.5
done
if [ -n "$strays" ]; then
  for p in $strays; do ps -o pid=,args= -p "$p" >&2 || true; done
  fail "processes stayed after $name ended"
fi
echo "nothing of $name stays"
