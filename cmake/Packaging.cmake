# `make install` and `make package`: the game, its content, a desktop entry, the icon (drawn by
# the game's own painters at build time) and AppStream metadata in the standard places under
# CMAKE_INSTALL_PREFIX; CPack makes a .deb of the same files, its dependencies read from the
# libraries the binary links (dpkg-shlibdeps) plus the font package the interface draws with.
include(GNUInstallDirs)

find_package(PkgConfig REQUIRED)
pkg_check_modules(KA_ICON_GLES REQUIRED IMPORTED_TARGET glesv2)
add_executable(kickabout_icon ${PROJECT_SOURCE_DIR}/tools/icon/IconMaker.cpp)
target_include_directories(kickabout_icon PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(kickabout_icon PRIVATE engine_uidraw engine_render engine_ui engine_core PkgConfig::KA_ICON_GLES)

set(KA_ICON_SIZES 48 64 128 256)
set(KA_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(KA_ICON_FILES "")
foreach(s ${KA_ICON_SIZES})
  list(APPEND KA_ICON_FILES ${KA_ICON_DIR}/kickabout-${s}.png)
endforeach()
add_custom_command(OUTPUT ${KA_ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KA_ICON_DIR}
  # Under the sanitizers the GL driver's own leftovers at exit would fail the build; the painter
  # is a build step, its leaks are not the game's.
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:kickabout_icon> ${KA_ICON_DIR} ${KA_ICON_SIZES}
  DEPENDS kickabout_icon
  COMMENT "Drawing the game's icon")
add_custom_target(kickabout_icons ALL DEPENDS ${KA_ICON_FILES})

configure_file(${PROJECT_SOURCE_DIR}/packaging/io.github.kickabout.Kickabout.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/io.github.kickabout.Kickabout.metainfo.xml @ONLY)

install(TARGETS kickabout RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The installed binary finds its content in ../share/kickabout beside its own folder.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content DESTINATION ${CMAKE_INSTALL_DATADIR}/kickabout)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/kickabout.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/io.github.kickabout.Kickabout.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(s ${KA_ICON_SIZES})
  install(FILES ${KA_ICON_DIR}/kickabout-${s}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${s}x${s}/apps
          RENAME kickabout.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kickabout)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D football game played with one finger, the keys or a gamepad")
set(CPACK_PACKAGE_CONTACT "Kickabout developers <kickabout@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The interface's faces are Debian's DejaVu; Mesa draws where no GPU driver is installed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libegl-mesa0, libgl1-mesa-dri")
include(CPack)
