# windlass_module(NAME DIRS dir... [DEPS ...] [PRIVATE_DEPS ...])
# A static library of every .cpp under the listed folders of the current source dir.
# A module with no sources yet is an interface library, so dependants still configure.
function(windlass_module name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(srcs "")
  foreach(d ${L_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp")
    list(APPEND srcs ${found})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# windlass_layer(NAME [DEPS ...] [PRIVATE_DEPS ...]): one library for a whole folder.
function(windlass_layer name)
  windlass_module(${name} DIRS . ${ARGN})
endfunction()

# windlass_tests(DIR LIBS ... [ENV VAR=VALUE]): one GoogleTest program per *_test.cpp in DIR;
# ENV sets one more variable in each test's environment.
function(windlass_tests dir)
  cmake_parse_arguments(T "" "ENV" "LIBS" ${ARGN})
  set(env_mod "")
  if(T_ENV)
    string(FIND "${T_ENV}" "=" eq)
    string(SUBSTRING "${T_ENV}" 0 ${eq} var)
    math(EXPR eq "${eq} + 1")
    string(SUBSTRING "${T_ENV}" ${eq} -1 value)
    set(env_mod "${var}=set:${value}")
  endif()
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*_test.cpp")
  foreach(src ${tests})
    get_filename_component(stem ${src} NAME_WE)
    # Target names follow the test's folder below tests/, so they stay unique.
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
    set(target "${rel}_${stem}")
    string(REPLACE "/" "_" target ${target})
    string(REPLACE "." "_" target ${target})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE ${T_LIBS} windlass_test_support GTest::gtest
                                            GTest::gtest_main)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "WINDLASS_ASSETS=${WINDLASS_ASSETS_DIR}"
                 ENVIRONMENT_MODIFICATION "${env_mod}")
  endforeach()
endfunction()
