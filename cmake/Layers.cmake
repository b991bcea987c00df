# A layer is a static library built twice, once for Quillmate (suffix _q) and
# once with QM_RECIPIENT_EDITION for Parcelmate (suffix _r), unless its code is
# the same in both (ONCE), as every layer's is today. The program's entry is
# compiled per program, with QM_RECIPIENT_EDITION for Parcelmate.
set(QM_ROOT "${CMAKE_SOURCE_DIR}")

function(qm_layer_sources out folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${QM_ROOT}/${folder}/*.cpp" "${QM_ROOT}/${folder}/*.h")
  list(FILTER srcs EXCLUDE REGEX "/main/main\\.cpp$")
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# Marks a target as built and linked for Parcelmate: the layers compiled once
# link the recipient edition of the layers below them into it.
function(qm_recipient_edition target)
  set_target_properties(${target} PROPERTIES QM_RECIPIENT_EDITION ON)
endfunction()

# A layer whose code does not differ by edition (ONCE) is compiled once, into
# qm_<name>_common; qm_<name>_q and qm_<name>_r then only add the editions' lower
# layers. It must not link a lower layer itself, or a program would get both
# editions' copies of it.
function(qm_add_layer name)
  cmake_parse_arguments(L "ONCE" "" "LAYERS;DEPS" ${ARGN})
  qm_layer_sources(srcs ${name})
  if(NOT srcs)
    set(stub "${CMAKE_BINARY_DIR}/stubs/${name}_stub.cpp")
    file(WRITE "${stub}" "// placeholder for an empty layer\n")
    set(srcs "${stub}")
  endif()
  set(external ${L_DEPS})
  foreach(dep ${L_LAYERS})
    get_property(below GLOBAL PROPERTY "QM_LAYER_DEPS_${dep}")
    list(APPEND external ${below})
  endforeach()
  list(REMOVE_DUPLICATES external)
  set_property(GLOBAL PROPERTY "QM_LAYER_DEPS_${name}" ${external})
  if(L_ONCE)
    set(common qm_${name}_common)
    add_library(${common} STATIC ${srcs})
    target_include_directories(${common} PUBLIC "${QM_ROOT}")
    target_link_libraries(${common} PUBLIC ${external})
    target_compile_definitions(${common} PUBLIC QM_SOURCE_DIR="${QM_ROOT}")
    # Linked after it, in the edition of the program that links it, so that
    # static linking finds what it uses below.
    foreach(dep ${L_LAYERS})
      target_link_libraries(${common} INTERFACE
        "$<IF:$<BOOL:$<TARGET_PROPERTY:QM_RECIPIENT_EDITION>>,qm_${dep}_r,qm_${dep}_q>")
    endforeach()
  endif()
  foreach(ed q r)
    set(tgt qm_${name}_${ed})
    if(L_ONCE)
      add_library(${tgt} INTERFACE)
      target_link_libraries(${tgt} INTERFACE qm_${name}_common)
      set(scope INTERFACE)
    else()
      add_library(${tgt} STATIC ${srcs})
      target_include_directories(${tgt} PUBLIC "${QM_ROOT}")
      target_compile_definitions(${tgt} PUBLIC QM_SOURCE_DIR="${QM_ROOT}")
      if(ed STREQUAL "r")
        target_compile_definitions(${tgt} PUBLIC QM_RECIPIENT_EDITION)
      endif()
      set(scope PUBLIC)
    endif()
    foreach(dep ${L_LAYERS})
      target_link_libraries(${tgt} ${scope} qm_${dep}_${ed})
    endforeach()
    target_link_libraries(${tgt} ${scope} ${L_DEPS})
    if(ed STREQUAL "r")
      qm_recipient_edition(${tgt})
    endif()
  endforeach()
endfunction()

function(qm_add_program name)
  cmake_parse_arguments(P "RECIPIENT" "" "" ${ARGN})
  if(P_RECIPIENT)
    set(ed r)
  else()
    set(ed q)
  endif()
  add_executable(${name} "${QM_ROOT}/app/main/main.cpp")
  target_link_libraries(${name} PRIVATE qm_recipient_${ed})
  if(P_RECIPIENT)
    qm_recipient_edition(${name})
    target_compile_definitions(${name} PRIVATE QM_RECIPIENT_EDITION)
  endif()
endfunction()
