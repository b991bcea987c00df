#!/usr/bin/env bash
# Makes the folder "Parcelmate" that the exported package carries, so that the
# recipient's program starts on a Linux desktop of the same architecture with
# nothing installed: the program without debug information, the Qt plugins it
# loads, every library these need that the system does not provide (as the
# dynamic linker finds them here, each taken from its Debian package), their
# licence texts, and Qt's translations.
#
#   bundle-parcelmate.sh <program> <resources> <qt plugins> <qt translations>
#                        <system libraries list> <output folder> <launcher>
#                        <program's name in lib/>
#
# The recipient starts the launcher, "parcelmate"; the program lies with the
# libraries in lib/, under a name that says who starts it.
# The libraries left to the system are listed by package in the list file.
# Every other library must come from a Debian package: a library of unknown
# origin stops the build rather than travel without its licence.
set -euo pipefail

program=${1:?program}
resources=${2:?resources folder}
qtplugins=${3:?Qt plugins folder}
qttranslations=${4:?Qt translations folder}
systemlist=${5:?system libraries list}
out=${6:?output folder}
launcher=${7:?launcher}
program_name=${8:?program name}

app="$out/Parcelmate"
fail() {
    echo "bundle-parcelmate: $*" >&2
    exit 1
}
for tool in ldd dpkg-query patchelf strip; do
    command -v "$tool" >/dev/null || fail "$tool is missing"
done

# The Qt plugins the program loads on an X11 desktop (Wayland desktops run it
# through XWayland): the display connection, its OpenGL glue, the image
# formats of the previews, input methods, and TLS for the log upload.
plugins=(platforms/libqxcb.so xcbglintegrations/libqxcb-glx-integration.so
         xcbglintegrations/libqxcb-egl-integration.so imageformats/libqjpeg.so
         imageformats/libqgif.so imageformats/libqico.so
         platforminputcontexts/libcomposeplatforminputcontextplugin.so
         platforminputcontexts/libibusplatforminputcontextplugin.so tls/libqopensslbackend.so)

mapfile -t system_patterns < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$systemlist" | grep -v '^$')
left_to_system() {
    local pattern
    for pattern in "${system_patterns[@]}"; do
        # shellcheck disable=SC2053 # the list's patterns are globs
        [[ $1 == $pattern ]] && return 0
    done
    return 1
}

# The Debian packages that ship the given files, as "file package" lines, in
# one query: each query reads the whole package database. With a merged /usr a
# package may know a file under the other of its two paths.
packages_of() {
    local path candidates=()
    for path in "$@"; do
        candidates+=("$path" "$(readlink -f "$path")")
        case "$path" in
            /usr/*) candidates+=("${path#/usr}") ;;
            *) candidates+=("/usr$path") ;;
        esac
    done
    dpkg-query -S "${candidates[@]}" 2>/dev/null | sed -n 's/^\([^:,]*\)[^ ]* \(.*\)$/\2 \1/p' || true
}
declare -A package_by_path=()
learn_packages() {
    local file package path
    while read -r file package; do
        package_by_path[$file]=$package
    done < <(packages_of "$@")
}
package_of() {
    local path=$1 candidate
    for candidate in "$path" "$(readlink -f "$path")" "${path#/usr}" "/usr$path"; do
        [ -n "${package_by_path[$candidate]:-}" ] && { echo "${package_by_path[$candidate]}"; return 0; }
    done
    return 1
}

rm -rf "$out"
mkdir -p "$app/lib" "$app/plugins" "$app/licenses" "$app/translations" "$app/share/parcelmate"

# The recipient starts "parcelmate", which checks this computer can run the
# program and says why not where it cannot.
carried_program="$app/lib/$program_name"
cp "$program" "$carried_program"
strip --strip-all "$carried_program"
install -m 0755 "$launcher" "$app/parcelmate"

cp -R "$resources" "$app/share/parcelmate/Resources"
rm -rf "$app/share/parcelmate/Resources/Parcelmate" "$app/share/parcelmate/Resources/README.md"

loaded=("$carried_program")
for plugin in "${plugins[@]}"; do
    [ -f "$qtplugins/$plugin" ] || continue
    mkdir -p "$app/plugins/$(dirname "$plugin")"
    cp "$qtplugins/$plugin" "$app/plugins/$plugin"
    loaded+=("$app/plugins/$plugin")
done
[ -f "$app/plugins/platforms/libqxcb.so" ] || fail "Qt's xcb platform plugin is missing in $qtplugins"

# Every library the program and its plugins load, by the name they ask for.
declare -A needed=()
for file in "${loaded[@]}"; do
    while read -r name arrow path _; do
        [ "$arrow" = "=>" ] || continue
        [ "$path" != "not" ] || fail "$file needs $name, which is not installed"
        needed[$name]=$path
    done < <(ldd "$file")
done
learn_packages "${needed[@]}"

declare -A bundled_packages=()
from_system=()
for name in "${!needed[@]}"; do
    path=${needed[$name]}
    package=$(package_of "$path") || fail "$path belongs to no Debian package"
    if left_to_system "$package"; then
        from_system+=("$name $package")
        continue
    fi
    cp "$(readlink -f "$path")" "$app/lib/$name"
    chmod 0755 "$app/lib/$name"
    bundled_packages[$package]+=" $name"
done

# The program and each library find the others beside them, the plugins find
# them in lib/, before anything the system has under the same name.
for lib in "$carried_program" "$app"/lib/*.so*; do
    patchelf --set-rpath '$ORIGIN' "$lib"
done

# The launcher names the package of a library the system lacks.
printf '%s\n' "${from_system[@]}" | sort >"$app/lib/system-packages.txt"
for plugin in "$app"/plugins/*/*.so; do
    patchelf --set-rpath '$ORIGIN/../../lib' "$plugin"
done

# Qt reads it beside the program.
cat >"$app/lib/qt.conf" <<'CONF'
[Paths]
Prefix = ..
Libraries = lib
Plugins = plugins
Translations = translations
CONF

for language in de en; do
    [ -f "$qttranslations/qtbase_$language.qm" ] && cp "$qttranslations/qtbase_$language.qm" "$app/translations/"
done
qt_translations_package=""
if compgen -G "$app/translations/*.qm" >/dev/null; then
    first=$(ls "$qttranslations"/qtbase_*.qm | head -n 1)
    learn_packages "$first"
    qt_translations_package=$(package_of "$first") || true
    [ -z "$qt_translations_package" ] || bundled_packages[$qt_translations_package]+=" translations/"
else
    rmdir "$app/translations"
fi

# The spelling dictionaries of the program's two languages, for a desktop
# that has none; where the system has them (/usr/share/hunspell) the program
# takes the system's.
dictionaries="$app/share/parcelmate/Resources/Dictionaries"
mkdir -p "$dictionaries"
for dictionary in en_US de_DE; do
    for part in aff dic; do
        file=/usr/share/hunspell/$dictionary.$part
        [ -f "$file" ] || fail "the dictionary $file is missing"
        cp "$(readlink -f "$file")" "$dictionaries/$dictionary.$part"
        learn_packages "$file"
        package=$(package_of "$file") || fail "$file belongs to no Debian package"
        bundled_packages[$package]+=" Resources/Dictionaries/$dictionary.$part"
    done
done

# The launcher is linked statically against musl (CMakeLists.txt): it carries
# musl's code, and so its licence.
bundled_packages[musl-dev]+=" parcelmate"

# Debian publishes the sources by source package: the carried files grouped by
# the source package and version their binary packages were built from. Each
# binary package holds its source package's licence text.
declare -A carried_by_source=() licence_package=()
while read -r package source version; do
    carried_by_source["$source $version"]+=${bundled_packages[$package]}
    licence_package[$source]=$package
done < <(dpkg-query -W -f='${Package} ${source:Package} ${source:Version}\n' "${!bundled_packages[@]}")
notices="$app/NOTICES.txt"
{
    echo "Parcelmate and the libraries it carries"
    echo
    echo "This folder holds the Parcelmate program with the libraries it needs that a"
    echo "Linux desktop does not always have. Each library is a copy of the file in the"
    echo "Debian package built from the source package named below; its licence text is"
    echo "in licenses/<source package>.txt. One thing is changed in each copy: its run"
    echo "path (DT_RUNPATH), so that it finds the others here. The program and the"
    echo "libraries in lib/ have the run path \$ORIGIN, Qt's plugins \$ORIGIN/../../lib."
    echo "Nothing else is changed. The launcher \"parcelmate\", which checks that this"
    echo "computer can run the program before it starts it, is linked statically with the"
    echo "C library musl, listed below with it."
    echo "The spelling dictionaries (share/parcelmate/Resources/Dictionaries) are the"
    echo "files of their Debian packages, unchanged."
    echo
    echo "The Qt libraries (lib/libQt6*.so.6) and Qt's plugins (plugins/) are used under"
    echo "the GNU Lesser General Public License, version 3. Parcelmate links them"
    echo "dynamically: you may replace them with your own build of the same Qt version."
    echo "The source of each library is available from Debian under the package's"
    echo "source name and version given below."
    echo
    echo "Carried (source package, version: files):"
    while read -r source version; do
        echo "  $source $version:${carried_by_source["$source $version"]}"
        package=${licence_package[$source]}
        copyright=$(readlink -f "/usr/share/doc/$package/copyright")
        [ -f "$copyright" ] || fail "the package $package has no licence text"
        cp "$copyright" "$app/licenses/$source.txt"
    done < <(printf '%s\n' "${!carried_by_source[@]}" | sort)
    echo
    echo "Left to the system (the machine must have these binary packages or their"
    echo "equivalents):"
    sed -e 's/#.*//' -e 's/[[:space:]]//g' "$systemlist" | grep -v '^$' | tr '\n' ' ' | fold -s -w 76 |
        sed 's/^/  /'
    echo
} >"$notices"
