# The browser build's executable: windlass.js and windlass.wasm, with the assets and fonts
# packed into windlass.data. scripts/web puts the page (web/) beside them.
file(GLOB web_srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/web/*.cpp")
windlass_program(windlass SOURCES ${web_srcs} "${CMAKE_CURRENT_SOURCE_DIR}/shot/scene_look.cpp"
                 "${CMAKE_CURRENT_SOURCE_DIR}/shot/rope_mover.cpp" DEPS windlass_scene platform)
set(fonts /usr/share/fonts/truetype/dejavu)
target_link_options(windlass PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  "SHELL:--js-library ${CMAKE_CURRENT_SOURCE_DIR}/web/sdl_helpers.js"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=windlass_sdl_helpers
  # SHELL: keeps CMake from merging the repeated option.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
# Relinked when an asset changes.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET windlass APPEND PROPERTY LINK_DEPENDS ${web_assets}
                                                         "${CMAKE_CURRENT_SOURCE_DIR}/web/sdl_helpers.js")
