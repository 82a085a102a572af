# What `cmake --install` puts where (the usual layout under the prefix), and the Debian
# package CPack makes of it:
#   bin/windlass                              share/windlass/assets/...
#   share/applications/<id>.desktop           share/metainfo/<id>.metainfo.xml
#   share/icons/hicolor/<N>x<N>/apps/<id>.png share/icons/hicolor/scalable/apps/<id>.svg
#   share/man/man6/windlass.6
# The program finds its assets relative to itself, so the installed tree can be moved.
set(WINDLASS_APP_ID "com.windlass.game")
set(dist "${CMAKE_SOURCE_DIR}/dist")

install(TARGETS windlass RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION "${CMAKE_INSTALL_DATADIR}/windlass/assets")

install(FILES "${dist}/linux/${WINDLASS_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
configure_file("${dist}/linux/${WINDLASS_APP_ID}.metainfo.xml"
               "${CMAKE_BINARY_DIR}/dist/${WINDLASS_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/dist/${WINDLASS_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES "${dist}/icons/windlass-${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME "${WINDLASS_APP_ID}.png")
endforeach()
install(FILES "${dist}/icons/windlass.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${WINDLASS_APP_ID}.svg")
configure_file("${dist}/linux/windlass.6" "${CMAKE_BINARY_DIR}/dist/windlass.6" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/dist/windlass.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

# cpack -G DEB in the build folder (scripts/package does it all).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "windlass")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Windlass developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rope-winding puzzle game")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Drag each coloured rope's knob round the pins of its colour and drop it in its "
       "socket, with no foreign pin, obstacle or crossing. Fifty boards, then random ones.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Windlass developers <windlass@invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
# The libraries the program links come from dpkg-shlibdeps; the font is found at run time,
# and so are SDL_ttf and fontconfig (opened with dlopen, platform/font_libs.h: shlibdeps cannot
# see them), at the versions whose symbols the game looks up.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-dejavu-core, libsdl2-ttf-2.0-0 (>= 2.0.15), libfontconfig1 (>= 2.12.6)")
include(CPack)
