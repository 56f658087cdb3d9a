# The engine as a package for other projects: the libraries, the portable
# headers (and the backends', which a program may use directly), a CMake
# package configuration and a pkg-config file.
#
#   find_package(Quibb REQUIRED)
#   target_link_libraries(game PRIVATE Quibb::quibb)
#
# Quibb::quibb is the whole engine on SDL with its process entry: a program
# defines GameMain (platform/PlatformMain.h). Quibb::engine, Quibb::posix,
# Quibb::sdl and Quibb::main are its parts. The libraries are static, so
# the configuration finds every library they use for the user.
include(CMakePackageConfigHelpers)

add_library(quibb_package INTERFACE)
target_link_libraries(quibb_package INTERFACE quibb_main quibb_sdl quibb_posix quibb)
add_library(Quibb::quibb ALIAS quibb_package)
set_target_properties(quibb_package PROPERTIES EXPORT_NAME quibb)
set_target_properties(quibb PROPERTIES EXPORT_NAME engine)
set_target_properties(quibb_posix PROPERTIES EXPORT_NAME posix)
set_target_properties(quibb_sdl PROPERTIES EXPORT_NAME sdl)
set_target_properties(quibb_main PROPERTIES EXPORT_NAME main)

install(TARGETS quibb quibb_posix quibb_sdl quibb_main quibb_package EXPORT QuibbTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
foreach(dir core platform render assets audio app)
  install(DIRECTORY ${dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quibb/${dir} FILES_MATCHING PATTERN "*.h")
endforeach()

set(QUIBB_CMAKE_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Quibb)
install(EXPORT QuibbTargets NAMESPACE Quibb:: DESTINATION ${QUIBB_CMAKE_DESTINATION})
configure_package_config_file(cmake/QuibbConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/QuibbConfig.cmake
                              INSTALL_DESTINATION ${QUIBB_CMAKE_DESTINATION})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/QuibbConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/QuibbConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/QuibbConfigVersion.cmake
        DESTINATION ${QUIBB_CMAKE_DESTINATION})

# The pkg-config file finds the prefix from where it lies, so that the tree
# works wherever it is installed (cmake --install --prefix).
file(RELATIVE_PATH QUIBB_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(cmake/quibb.pc.in ${CMAKE_CURRENT_BINARY_DIR}/quibb.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/quibb.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
