# Every library and test program of the game is declared through the functions below. Each
# records what it owns (folders or files, from the source root) and the layer graph is
# checked when the configure ends: a cycle between libraries stops it. scripts/layer-graph
# reads the same record, adds every include and prints the graph.

# Records `name` (a library, a program or a folder of tests) as owning the paths that follow.
function(_windlass_record kind name)
  set_property(GLOBAL APPEND PROPERTY WINDLASS_UNITS "${kind}:${name}")
  set_property(GLOBAL PROPERTY "WINDLASS_OWNS_${name}" ${ARGN})
endfunction()

# windlass_module(NAME DIRS dir... [DEPS ...] [PRIVATE_DEPS ...] [NATIVE_ONLY file...])
# A static library of every .cpp under the listed folders of the current source dir. A folder
# without sources is a configure error: a moved or deleted layer must not go quietly.
# Sources in a folder named web/ belong to the browser build (Emscripten) alone; the
# NATIVE_ONLY files (relative to the current source dir) are left out of it.
function(windlass_module name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS;PRIVATE_DEPS;NATIVE_ONLY" ${ARGN})
  set(srcs "")
  set(owned "")
  foreach(d ${L_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp")
    if(NOT found)
      message(FATAL_ERROR "${name}: no sources in ${CMAKE_CURRENT_SOURCE_DIR}/${d}")
    endif()
    list(APPEND srcs ${found})
    file(REAL_PATH "${CMAKE_CURRENT_SOURCE_DIR}/${d}" abs)
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${abs}")
    list(APPEND owned "${rel}/")
  endforeach()
  if(EMSCRIPTEN)
    foreach(f ${L_NATIVE_ONLY})
      list(REMOVE_ITEM srcs "${CMAKE_CURRENT_SOURCE_DIR}/${f}")
    endforeach()
  else()
    list(FILTER srcs EXCLUDE REGEX "/web/[^/]*\\.cpp$")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
  _windlass_record(library ${name} ${owned})
endfunction()

# windlass_layer(NAME [DEPS ...] [PRIVATE_DEPS ...]): one library for a whole folder.
function(windlass_layer name)
  windlass_module(${name} DIRS . ${ARGN})
endfunction()

# windlass_join(NAME): compiles the current folder into the library NAME declared elsewhere,
# for folders that are one library with another (docs/architecture.md says which and why).
function(windlass_join name)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT found)
    message(FATAL_ERROR "${name}: no sources in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  target_sources(${name} PRIVATE ${found})
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set_property(GLOBAL APPEND PROPERTY "WINDLASS_OWNS_${name}" "${rel}/")
endfunction()

# windlass_headers(NAME FILES header... [DEPS ...]): a header-only library of the listed files
# of the current folder.
function(windlass_headers name)
  cmake_parse_arguments(L "" "" "FILES;DEPS" ${ARGN})
  set(owned "")
  foreach(f ${L_FILES})
    if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${f}")
      message(FATAL_ERROR "${name}: ${CMAKE_CURRENT_SOURCE_DIR}/${f} does not exist")
    endif()
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/${f}")
    list(APPEND owned "${rel}")
  endforeach()
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} INTERFACE ${L_DEPS})
  _windlass_record(library ${name} ${owned})
endfunction()

# windlass_aggregate(NAME DEPS ...): one name for several libraries (the engine's modules).
function(windlass_aggregate name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${L_DEPS})
  _windlass_record(library ${name})
endfunction()

# windlass_program(NAME SOURCES ... DEPS ...): an executable of the game (not a test); it owns
# the current folder, less the subfolders that libraries of their own own.
function(windlass_program name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${L_SOURCES})
  target_link_libraries(${name} PRIVATE ${L_DEPS})
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  _windlass_record(program ${name} "${rel}/")
endfunction()

# windlass_tests(DIR LIBS ... [ENV VAR=VALUE] [FIXTURE NAME]): one GoogleTest program per
# *_test.cpp in DIR; ENV sets one more variable in each test's environment; FIXTURE makes each
# test wait for (and need) the CTest fixture NAME's setup. A folder without tests is a
# configure error. The folder's programs and helpers may include only what LIBS brings.
function(windlass_tests dir)
  cmake_parse_arguments(T "" "ENV;FIXTURE" "LIBS" ${ARGN})
  set(env_mod "")
  if(T_ENV)
    string(FIND "${T_ENV}" "=" eq)
    string(SUBSTRING "${T_ENV}" 0 ${eq} var)
    math(EXPR eq "${eq} + 1")
    string(SUBSTRING "${T_ENV}" ${eq} -1 value)
    set(env_mod "${var}=set:${value}")
  endif()
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*_test.cpp")
  if(NOT tests)
    message(FATAL_ERROR "no *_test.cpp in ${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
  endif()
  # Target names follow the test's folder below tests/, so they stay unique.
  file(REAL_PATH "${CMAKE_CURRENT_SOURCE_DIR}/${dir}" abs)
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}/tests" "${abs}")
  string(REPLACE "/" "_" prefix "${rel}")
  foreach(src ${tests})
    get_filename_component(stem ${src} NAME_WE)
    set(target "${prefix}_${stem}")
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE ${T_LIBS} windlass_test_support GTest::gtest
                                            GTest::gtest_main)
    set(fixture "")
    if(T_FIXTURE)
      set(fixture FIXTURES_REQUIRED ${T_FIXTURE})
    endif()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "WINDLASS_ASSETS=${WINDLASS_ASSETS_DIR}" ${fixture}
                 ENVIRONMENT_MODIFICATION "${env_mod}")
  endforeach()
  windlass_folder(LIBS ${T_LIBS} windlass_test_support DIR ${dir})
endfunction()

# windlass_folder([DIR dir] LIBS ...): records a folder of programs that are not libraries
# (tests, benchmarks): its files may include only what LIBS bring.
function(windlass_folder)
  cmake_parse_arguments(F "" "DIR" "LIBS" ${ARGN})
  if(NOT F_DIR)
    set(F_DIR .)
  endif()
  file(REAL_PATH "${CMAKE_CURRENT_SOURCE_DIR}/${F_DIR}" abs)
  file(RELATIVE_PATH unit "${CMAKE_SOURCE_DIR}" "${abs}")
  _windlass_record(folder ${unit} "${unit}/")
  set_property(GLOBAL PROPERTY "WINDLASS_LINKS_${unit}" ${F_LIBS})
endfunction()

# The libraries of ours that `unit` links directly.
function(_windlass_links unit out)
  get_property(kinds GLOBAL PROPERTY WINDLASS_UNITS)
  set(ours "")
  foreach(k ${kinds})
    string(REGEX REPLACE "^[a-z]+:" "" n "${k}")
    list(APPEND ours ${n})
  endforeach()
  if(TARGET ${unit})
    get_target_property(type ${unit} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(deps ${unit} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(deps ${unit} LINK_LIBRARIES)
    endif()
  else()
    get_property(deps GLOBAL PROPERTY "WINDLASS_LINKS_${unit}")
  endif()
  set(result "")
  foreach(d ${deps})
    if(d IN_LIST ours)
      list(APPEND result ${d})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Stops the configure on a cycle between libraries; depth-first from each library.
function(_windlass_visit unit path)
  if(unit IN_LIST path)
    list(APPEND path ${unit})
    list(JOIN path " -> " shown)
    message(FATAL_ERROR "layer graph has a cycle: ${shown}")
  endif()
  get_property(done GLOBAL PROPERTY WINDLASS_ACYCLIC)
  if(unit IN_LIST done)
    return()
  endif()
  list(APPEND path ${unit})
  _windlass_links(${unit} deps)
  foreach(d ${deps})
    _windlass_visit(${d} "${path}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY WINDLASS_ACYCLIC ${unit})
endfunction()

# Called once at the end of the top-level CMakeLists.txt: checks the graph and writes
# <build>/layer-graph.txt, one line a unit: kind, name, what it owns, what it links.
function(windlass_finish_graph)
  get_property(units GLOBAL PROPERTY WINDLASS_UNITS)
  set(text "")
  foreach(k ${units})
    string(REGEX MATCH "^[a-z]+" kind "${k}")
    string(REGEX REPLACE "^[a-z]+:" "" name "${k}")
    _windlass_visit(${name} "")
    get_property(owns GLOBAL PROPERTY "WINDLASS_OWNS_${name}")
    _windlass_links(${name} deps)
    list(JOIN owns " " owns_text)
    list(JOIN deps " " deps_text)
    string(APPEND text "${kind}\t${name}\t${owns_text}\t${deps_text}\n")
  endforeach()
  file(WRITE "${CMAKE_BINARY_DIR}/layer-graph.txt" "${text}")
endfunction()
