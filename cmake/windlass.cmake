# windlass_layer(NAME [DEPS ...] [PRIVATE_DEPS ...])
# One static library per folder; every .cpp under the folder belongs to it.
function(windlass_layer name)
  cmake_parse_arguments(L "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
endfunction()

# windlass_tests(DIR LIBS ...): one GoogleTest program per *_test.cpp in DIR.
function(windlass_tests dir)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*_test.cpp")
  foreach(src ${tests})
    get_filename_component(stem ${src} NAME_WE)
    set(target "${dir}_${stem}")
    string(REPLACE "/" "_" target ${target})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE ${T_LIBS} windlass_test_support GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "WINDLASS_ASSETS=${WINDLASS_ASSETS_DIR}")
  endforeach()
endfunction()
