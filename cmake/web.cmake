# The browser build (scripts/web configures it with Emscripten's toolchain). Its C and C++
# libraries were built from Debian's sources into WINDLASS_WEB_DEPS; the header-only
# packages are the machine's own, linked into WINDLASS_WEB_DEPS/include so that nothing
# else of /usr/include reaches the browser build.
set(WINDLASS_WEB_DEPS "" CACHE PATH "Libraries built for the browser (scripts/web)")
if(NOT IS_DIRECTORY "${WINDLASS_WEB_DEPS}/lib/cmake" OR NOT IS_DIRECTORY
                                                       "${WINDLASS_WEB_DEPS}/include/nlohmann")
  message(FATAL_ERROR "WINDLASS_WEB_DEPS ('${WINDLASS_WEB_DEPS}') holds no libraries built for "
                      "the browser: build with scripts/web")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${WINDLASS_WEB_DEPS}")

# <coroutine> for Emscripten's libc++ comes from web/compat.
include_directories(SYSTEM "${WINDLASS_WEB_DEPS}/include" "${CMAKE_SOURCE_DIR}/web/compat")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)

# clang's -Wall warns of member functions that hide a base's overloads; the game's design
# names some that way on purpose (Ads::Start beside Component::Start). The desktop's gcc
# build holds the line on every other warning.
add_compile_options(-Wno-overloaded-virtual)

# Board files and event receivers catch exceptions; Emscripten only catches them when asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The page's files are packed at /assets (scripts/web); the fonts keep their Debian paths.
set(WINDLASS_ASSETS_DIR "/assets")
