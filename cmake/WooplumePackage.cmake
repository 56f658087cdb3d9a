# The game as a Debian package for players (cpack -G DEB in a Linux build,
# as scripts/package.sh makes it): the programs, the game's files, a menu
# entry, an icon and the package's own documents, all of the install
# component "wooplume". The engine's libraries, headers and CMake package
# are of no component and stay out of it. Players' systems keep games in
# /usr/games: the package's build is configured with
# -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games, which the game's
# path to its files (WOOPLUME_INSTALLED_DATA) follows, and with
# -DWOOPLUME_SEARCH_SOURCE_DATA=OFF.
set(WOOPLUME_PACKAGE_MAINTAINER "Wooplume developers <wooplume@example.org>"
    CACHE STRING "The Debian package's maintainer, as \"Name <address>\"")

if(TARGET cube3d)
  install(TARGETS cube3d RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT wooplume)
endif()
install(FILES packaging/wooplume.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT wooplume)
install(FILES packaging/wooplume.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps
        COMPONENT wooplume)

# Debian asks for the package's changelog compressed without a time stamp,
# so that the same sources give the same package.
set(WOOPLUME_DOC_DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/wooplume)
configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
execute_process(COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/packaging/changelog COMMAND_ERROR_IS_FATAL ANY)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${WOOPLUME_DOC_DESTINATION}
        COMPONENT wooplume)

set(CPACK_PACKAGE_NAME wooplume)
set(CPACK_PACKAGE_VENDOR "Wooplume developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "short dating game across a table")
set(CPACK_COMPONENTS_ALL wooplume)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_WOOPLUME_PACKAGE_NAME wooplume)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${WOOPLUME_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack puts the summary first and indents each line of this text under it.
set(CPACK_COMPONENT_WOOPLUME_DESCRIPTION
    "Wooplume is a date in a few minutes: X pays a compliment, a verb and a noun
drawn at random, the date answers as the pair deserves and an affinity
meter moves; C ends the date with a closing line chosen from where the
meter stands.

The package also holds the tools of Quibb, the 2-D engine the game runs
on: qbbtool (what the engine makes of a file; archives, glyph sheets),
qbbnet (a line chat) and cube3d (the 3-D device's example).")
# The libraries the programs link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
include(CPack)
