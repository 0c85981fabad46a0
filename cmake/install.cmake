# Installation in the usual places, and a Debian package of it:
#   cmake --install build [--prefix DIR]
#   cpack --config build/CPackConfig.cmake   (a .deb in the current directory)
# The door, the telnet front end and the setup utility (once it is built) go
# to bin, the sample door directory to share/parlour/sample, the manual
# pages to man1.
include(GNUInstallDirs)

# Installed programs carry no debug information (the build tree's keep it);
# -DPARLOUR_INSTALL_STRIP=OFF installs them as built.
option(PARLOUR_INSTALL_STRIP "Strip the programs on installing" ON)
if(PARLOUR_INSTALL_STRIP)
  install(CODE "set(CMAKE_INSTALL_DO_STRIP ON)")
endif()
set(CPACK_STRIP_FILES ON)

# The front end looks for the sample here when no door directory is named.
install(TARGETS parlour parlour-telnet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/sample/ DESTINATION ${CMAKE_INSTALL_DATADIR}/parlour/sample)
install(FILES ${CMAKE_SOURCE_DIR}/man/parlour.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(TARGET doorcfg)
  install(TARGETS doorcfg RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/man/doorcfg.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME parlour)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "parlour developers <dev@parlour.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multinode chat room door for BBS callers")
set(CPACK_PACKAGE_DESCRIPTION
    "Up to four callers on different nodes of a bulletin board system share one room and see each other's typing live. Includes a loopback telnet front end (parlour-telnet) to try it and a sample door directory in /usr/share/parlour/sample.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
# The shared libraries the programs link (libtelnet) become the package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
