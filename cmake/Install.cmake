# Where everything goes (GNUInstallDirs), and the Debian package: `cmake
# --build build/release --target package` (make package).

# The release of PROJECT_VERSION, as CHANGELOG.md dates it.
set(VELMORA_RELEASE_DATE "2026-12-23")
set(VELMORA_RELEASE_DATE_RFC2822 "Wed, 23 Dec 2026 12:00:00 +0000")
set(CPACK_PACKAGE_CONTACT "The Velmora II authors <${VELMORA_AUTHOR_EMAIL}>")
set(packaging_dir ${CMAKE_SOURCE_DIR}/packaging)
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS velmora2 velmora2-config velmora2-replay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Run by velmora2 alone, where there is a Wayland display and no X display.
if(NOT WIN32)
  install(TARGETS velmora2-sdl RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/velmora2)
endif()
configure_file(${packaging_dir}/velmora2-launch.sh ${CMAKE_BINARY_DIR}/velmora2-launch @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
install(PROGRAMS ${CMAKE_BINARY_DIR}/velmora2-launch DESTINATION ${CMAKE_INSTALL_BINDIR})
# The launcher's first start copies this; no password, the log on.
install(FILES ${CMAKE_SOURCE_DIR}/demo/velmora2.cfg DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora2)

install(FILES ${packaging_dir}/velmora2.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(metainfo_id example.dorvanex.velmora2)
configure_file(${packaging_dir}/velmora2.metainfo.xml.in ${packaging_out}/${metainfo_id}.metainfo.xml
               @ONLY)
install(FILES ${packaging_out}/${metainfo_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Manual pages compressed as Debian wants them (no time stamp inside), their
# .Os naming the project's version.
set(gzip_to sh -c "gzip -9nc \"$1\" > \"$2\"" gzip_to)
set(man_pages velmora2 velmora2-config velmora2-replay velmora2-launch)
set(man_files)
foreach(page ${man_pages})
  set(man_source ${CMAKE_BINARY_DIR}/man/${page}.1)
  configure_file(${CMAKE_SOURCE_DIR}/man/${page}.1 ${man_source} @ONLY)
  set(man_file ${man_source}.gz)
  add_custom_command(OUTPUT ${man_file}
                     COMMAND ${gzip_to} ${man_source} ${man_file}
                     DEPENDS ${man_source} VERBATIM)
  list(APPEND man_files ${man_file})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_files})
install(FILES ${man_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# README, licence and changes; the Debian forms of the last two as well, which
# a package's documentation folder must hold.
configure_file(${packaging_dir}/copyright.in ${packaging_out}/copyright @ONLY)
configure_file(${packaging_dir}/changelog.Debian.in ${packaging_out}/changelog @ONLY)
add_custom_command(OUTPUT ${packaging_out}/changelog.gz
                   COMMAND ${gzip_to} ${packaging_out}/changelog ${packaging_out}/changelog.gz
                   DEPENDS ${packaging_out}/changelog VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${packaging_out}/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/CHANGELOG.md
              ${packaging_out}/copyright ${packaging_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora2)
set(CPACK_PACKAGE_VENDOR "The Velmora II authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven shell of a small information base")
# The synopsis comes from the summary; CPack indents these lines and marks
# the empty one as a paragraph break.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Velmora II is a full-screen, keyboard-driven program in 640 x 480 pixels and
16 colours with Czech texts. It checks its configuration on the terminal,
asks for the entry password when one is set, and shows a message log or the
listing of its record folder under a menu bar with a running clock.

The package holds the program, its launcher for the desktop, the tool that
writes its configuration and the tool that runs it without a display.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${VELMORA_WEB_ADDRESS}/velmora2")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The launcher's terminal and its translated messages.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xterm | x-terminal-emulator, gettext-base")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
