# Fails when two tracked paths (files or the folders above them) differ only
# in letter case: on a case-insensitive file system one would hide the other.
# Run as: cmake -DROOT=<checkout> -P CaseDistinctPaths.cmake

find_package(Git QUIET)
if(NOT GIT_FOUND OR NOT EXISTS "${ROOT}/.git")
  message("No git checkout at ${ROOT}; nothing to check.")
  # The test's SKIP_RETURN_CODE.
  cmake_language(EXIT 77)
endif()

execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${ROOT}" ls-files
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "git ls-files failed in ${ROOT}: ${status}")
endif()
# One path a line; git quotes names with unusual characters, alike for both spellings.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" paths "${listing}")

set(all "")
foreach(path IN LISTS paths)
  if(path STREQUAL "")
    continue()
  endif()
  list(APPEND all "${path}")
  get_filename_component(folder "${path}" DIRECTORY)
  while(NOT folder STREQUAL "")
    list(APPEND all "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES all)
list(SORT all CASE INSENSITIVE)

set(clashes 0)
set(previous "")
set(previousLower "")
foreach(path IN LISTS all)
  string(TOLOWER "${path}" lower)
  if(lower STREQUAL previousLower)
    message("Paths differ only in letter case: ${previous} and ${path}")
    math(EXPR clashes "${clashes} + 1")
  endif()
  set(previous "${path}")
  set(previousLower "${lower}")
endforeach()
if(clashes GREATER 0)
  message(FATAL_ERROR "${clashes} tracked path(s) differ from another only in letter case.")
endif()
