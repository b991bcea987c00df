# Installs the build into a new prefix, as "cmake --install build --prefix
# ~/.local" does for a user, and checks what the desktop reads from it: the
# desktop entry is valid and starts an installed program, every type it opens
# is defined by the installed MIME entry, which the MIME database tools take,
# and every icon the two name lies in the icon theme at each size, as a
# picture of that size and a picture of its own; the folder types are folders
# to the database, and the desktop's own tools (GLib's) type a package and a
# command file by the entry and open every type in the program. Then the
# installed program, started with a private home, finds the stand-in layout
# application the same install put in place and puts its menus beside it;
# installed into the home itself ("--prefix ~"), it finds that one once.
#
#   cmake -DBUILD=<build folder> -DPREFIX=<new folder> -P DesktopInstall.cmake
cmake_minimum_required(VERSION 3.25)

function(fail)
  string(JOIN "" message ${ARGN})
  message(FATAL_ERROR "${message}")
endfunction()

function(install_into prefix)
  file(REMOVE_RECURSE "${prefix}")
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}" RESULT_VARIABLE status
                  OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    fail("cmake --install failed: ${errors}")
  endif()
endfunction()
# A home left by an earlier run would hold its list of installations.
file(REMOVE_RECURSE "${PREFIX}-home")
install_into("${PREFIX}")

set(theme "${PREFIX}/share/icons/hicolor")
# The icon named in the context: a PNG at every size folder the theme has
# for it, 48x48 among them (the size the desktop falls back on), each of its
# folder's size.
function(check_icon context name)
  file(GLOB pictures "${theme}/*/${context}/${name}.png")
  if(NOT pictures)
    fail("the icon \"${name}\" is not in ${theme}/<size>/${context}")
  endif()
  if(NOT EXISTS "${theme}/48x48/${context}/${name}.png")
    fail("the icon \"${name}\" has no 48x48 picture")
  endif()
  foreach(picture ${pictures})
    file(READ "${picture}" head LIMIT 24 HEX)
    string(SUBSTRING "${head}" 0 16 signature)
    if(NOT signature STREQUAL "89504e470d0a1a0a")
      fail("${picture} is not a PNG picture")
    endif()
    string(SUBSTRING "${head}" 32 8 width)
    string(SUBSTRING "${head}" 40 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    get_filename_component(folder "${picture}" DIRECTORY)
    get_filename_component(folder "${folder}" DIRECTORY)
    get_filename_component(size "${folder}" NAME)
    if(NOT "${width}x${height}" STREQUAL size)
      fail("${picture} is ${width}x${height}, not ${size}")
    endif()
  endforeach()
endfunction()

# The layout document the README offers for a first set.
if(NOT EXISTS "${PREFIX}/share/quillmate/Examples/Example.indd")
  fail("the example document is not installed in ${PREFIX}/share/quillmate/Examples")
endif()

# The desktop entry.
set(entry "${PREFIX}/share/applications/quillmate.desktop")
if(NOT EXISTS "${entry}")
  fail("no desktop entry at ${entry}")
endif()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND "${VALIDATE}" "${entry}" RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT status EQUAL 0 OR NOT said STREQUAL "")
    fail("desktop-file-validate: ${said}")
  endif()
endif()
file(STRINGS "${entry}" lines)
set(icon "")
set(types "")
set(exec "")
foreach(line ${lines})
  if(line MATCHES "^Icon=(.*)$")
    set(icon "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^MimeType=(.*)$")
    string(REPLACE ";" " " types "${CMAKE_MATCH_1}")
    separate_arguments(types UNIX_COMMAND "${types}")
  elseif(line MATCHES "^Exec=([^ ]*)")
    set(exec "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(icon STREQUAL "")
  fail("the desktop entry names no icon")
endif()
check_icon(apps "${icon}")
if(NOT EXISTS "${PREFIX}/bin/${exec}")
  fail("the desktop entry starts \"${exec}\", which is not installed in ${PREFIX}/bin")
endif()
if(NOT types)
  fail("the desktop entry opens no types")
endif()

# The MIME entry, as the MIME database takes it.
set(mime "${PREFIX}/share/mime")
find_program(UPDATE_MIME update-mime-database REQUIRED)
execute_process(COMMAND "${UPDATE_MIME}" "${mime}" RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT status EQUAL 0 OR said MATCHES "[Ee]rror|[Ww]arning")
  fail("update-mime-database: ${said}")
endif()
file(STRINGS "${mime}/icons" named)
file(STRINGS "${mime}/types" defined)
foreach(type ${types})
  if(NOT type IN_LIST defined)
    fail("the desktop entry opens ${type}, which the MIME entry does not define")
  endif()
  set(type_icon "")
  foreach(line ${named})
    if(line MATCHES "^${type}:(.*)$")
      set(type_icon "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(type_icon STREQUAL "")
    fail("the MIME entry names no icon for ${type}")
  endif()
  check_icon(mimetypes "${type_icon}")
  list(APPEND type_icons "${type_icon}")
endforeach()

# Each icon a picture of its own: no document type shows the program's.
set(seen "")
foreach(picture "${theme}/48x48/apps/${icon}.png" ${type_icons})
  if(NOT picture MATCHES "/")
    set(picture "${theme}/48x48/mimetypes/${picture}.png")
  endif()
  file(SHA256 "${picture}" digest)
  if(digest IN_LIST seen)
    fail("${picture} is the same picture as another icon of the program or its types")
  endif()
  list(APPEND seen "${digest}")
endforeach()

# A Frettle Set and an assignment folder are folders.
file(STRINGS "${mime}/subclasses" subclasses)
foreach(type application/x-quillmate-frettle-set inode/x-quillmate-assignment-folder)
  if(NOT "${type} inode/directory" IN_LIST subclasses)
    fail("the MIME database does not take ${type} for a kind of folder")
  endif()
endforeach()

# The desktop's tools, seeing only this installation: the files' types and
# icons by the entry, and the program among the applications of every type.
find_program(UPDATE_DESKTOP update-desktop-database REQUIRED)
find_program(GIO gio REQUIRED)
execute_process(COMMAND "${UPDATE_DESKTOP}" "${PREFIX}/share/applications" RESULT_VARIABLE status
                ERROR_VARIABLE said)
if(NOT status EQUAL 0)
  fail("update-desktop-database: ${said}")
endif()
set(files "${PREFIX}/files")
file(MAKE_DIRECTORY "${files}/xdg-home")
# A command file is a line of text; a returned package a zip archive.
file(WRITE "${files}/Job.qmcm" "QM1.9.0_Task=TaskInstallInDesignMenus\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf Returned.qmas --format=zip Job.qmcm
                WORKING_DIRECTORY "${files}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  fail("could not make a zip archive in ${files}")
endif()
# The entry starts the program from the search path, as on a desktop whose
# path holds the prefix's bin/.
set(desktop_env "${CMAKE_COMMAND}" -E env "PATH=${PREFIX}/bin:$ENV{PATH}" "XDG_DATA_DIRS=${PREFIX}/share"
                "XDG_DATA_HOME=${files}/xdg-home")
foreach(case "Returned.qmas|application/x-quillmate-assignment" "Job.qmcm|application/x-quillmate-command")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 type)
  execute_process(COMMAND ${desktop_env} "${GIO}" info -a standard::content-type,standard::icon "${files}/${name}"
                  OUTPUT_VARIABLE said ERROR_VARIABLE said)
  string(REPLACE "/" "-" named_icon "${type}")
  if(NOT said MATCHES "standard::content-type: ${type}\n" OR NOT said MATCHES "standard::icon: ${named_icon},")
    fail("gio info types ${name} other than ${type} with its icon: ${said}")
  endif()
endforeach()
foreach(type ${types})
  execute_process(COMMAND ${desktop_env} "${GIO}" mime "${type}" OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT said MATCHES "quillmate\\.desktop")
    fail("gio mime does not offer the program for ${type}: ${said}")
  endif()
endforeach()

# The installed program, with a home and folders of its own, runs a command
# that installs its menus into every layout application it finds; where it
# found them is in its list of installations.
function(run_installed prefix home)
  foreach(sub config data cache state runtime)
    file(MAKE_DIRECTORY "${home}/.${sub}")
  endforeach()
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env --unset=QM_APPLICATIONS_DIR --unset=DISPLAY --unset=WAYLAND_DISPLAY
            "HOME=${home}" "XDG_CONFIG_HOME=${home}/.config" "XDG_DATA_HOME=${home}/.data"
            "XDG_CACHE_HOME=${home}/.cache" "XDG_STATE_HOME=${home}/.state" "XDG_RUNTIME_DIR=${home}/.runtime"
            QT_QPA_PLATFORM=offscreen "${prefix}/bin/quillmate" "${files}/Job.qmcm"
    RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said TIMEOUT 120)
  if(NOT status EQUAL 0)
    fail("${prefix}/bin/quillmate ended with ${status}: ${said}")
  endif()
  set(host "${prefix}/Applications/Layouthost")
  if(NOT EXISTS "${host}/Scripts/Startup Scripts/Kelderan/QuillmateMenusScript.jsx")
    fail("the installed program put no menus beside the layout application installed with it in ${host}")
  endif()
  file(READ "${home}/.data/Kelderan/Quillmate/Quillmate.InDesignVersions" versions)
  string(REGEX MATCHALL "<InDesignExecutable [^>]*path=\"[^\"]*\"" found "${versions}")
  list(LENGTH found count)
  if(NOT count EQUAL 1 OR NOT found MATCHES "path=\"${host}/InDesign Layouthost\\.app\"")
    fail("the installed program lists other layout applications than the one in ${host}: ${versions}")
  endif()
endfunction()
run_installed("${PREFIX}" "${PREFIX}-home")
install_into("${PREFIX}-home")
run_installed("${PREFIX}-home" "${PREFIX}-home")
file(REMOVE_RECURSE "${PREFIX}" "${PREFIX}-home")
