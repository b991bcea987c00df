# One static library per top folder, qm_layer_<folder>, compiled once for both
# programs and linked in layer order: each links the layers below it. The
# edition is a value of the running program; only the program's entry is
# compiled per program, Parcelmate's with QM_RECIPIENT_EDITION.
set(QM_ROOT "${CMAKE_SOURCE_DIR}")

function(qm_layer_sources out folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${QM_ROOT}/${folder}/*.cpp" "${QM_ROOT}/${folder}/*.h")
  list(FILTER srcs EXCLUDE REGEX "/main/main\\.cpp$")
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# qm_add_layer(<folder> [LAYERS <folders below, nearest first>] [DEPS <libraries>])
function(qm_add_layer name)
  cmake_parse_arguments(L "" "" "LAYERS;DEPS" ${ARGN})
  qm_layer_sources(srcs ${name})
  if(NOT srcs)
    set(stub "${CMAKE_BINARY_DIR}/stubs/${name}_stub.cpp")
    file(WRITE "${stub}" "// placeholder for an empty layer\n")
    set(srcs "${stub}")
  endif()
  set(tgt qm_layer_${name})
  add_library(${tgt} STATIC ${srcs})
  target_include_directories(${tgt} PUBLIC "${QM_ROOT}")
  foreach(dep ${L_LAYERS})
    target_link_libraries(${tgt} PUBLIC qm_layer_${dep})
  endforeach()
  target_link_libraries(${tgt} PUBLIC ${L_DEPS})
endfunction()

# qm_add_program(<name> [RECIPIENT]): the entry over every layer.
function(qm_add_program name)
  cmake_parse_arguments(P "RECIPIENT" "" "" ${ARGN})
  add_executable(${name} "${QM_ROOT}/app/main/main.cpp")
  target_link_libraries(${name} PRIVATE qm_layer_recipient)
  if(P_RECIPIENT)
    target_compile_definitions(${name} PRIVATE QM_RECIPIENT_EDITION)
  endif()
endfunction()
