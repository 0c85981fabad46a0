# Installation in the usual places, and a Debian package of it:
#   cmake --install build [--prefix DIR]
#   cpack --config build/CPackConfig.cmake   (a .deb in the current directory)
# The door, the telnet front end and the setup utility go to bin, the sample
# door directory to share/parlour/sample, the manual pages (compressed) to
# man1, the copyright and changelog to share/doc/parlour, the chat
# directory's tmpfiles.d entry and its group's sysusers.d entry to lib.
include(GNUInstallDirs)

# Installed programs carry no debug information (the build tree's keep it);
# -DPARLOUR_INSTALL_STRIP=OFF installs them as built.
option(PARLOUR_INSTALL_STRIP "Strip the programs on installing" ON)
if(PARLOUR_INSTALL_STRIP)
  install(CODE "set(CMAKE_INSTALL_DO_STRIP ON)")
endif()
set(CPACK_STRIP_FILES ON)

# The package's version: the project's, and the Debian revision of the
# packaging. The changelog's first entry must name it.
set(PARLOUR_DEB_REVISION 1)
set(PARLOUR_DEB_VERSION ${PROJECT_VERSION}-${PARLOUR_DEB_REVISION})
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog.Debian changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^parlour \\(${PARLOUR_DEB_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog.Debian begins with \"${changelog_top}\", not version ${PARLOUR_DEB_VERSION}")
endif()

# Compressed as Debian wants them: best compression, no name or time stamp.
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
set(gzipped)
foreach(source man/parlour.1 man/doorcfg.1 man/parlour-telnet.1 packaging/changelog.Debian)
  get_filename_component(name ${source} NAME)
  set(out ${packaging_out}/${name}.gz)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_out}
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${CMAKE_SOURCE_DIR}/${source} ${out}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND gzipped ${out})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${gzipped})

# The front end looks for the sample here when no door directory is named.
install(TARGETS parlour parlour-telnet doorcfg RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/sample/ DESTINATION ${CMAKE_INSTALL_DATADIR}/parlour/sample
        PATTERN "*.bat" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE)
install(FILES ${packaging_out}/parlour.1.gz ${packaging_out}/doorcfg.1.gz ${packaging_out}/parlour-telnet.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${packaging_out}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/parlour)
# systemd reads these under /usr/lib and /usr/local/lib alike.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tmpfiles.conf DESTINATION lib/tmpfiles.d RENAME parlour.conf)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/sysusers.conf DESTINATION lib/sysusers.d RENAME parlour.conf)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME parlour)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME parlour)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${PARLOUR_DEB_REVISION})
set(CPACK_PACKAGE_CONTACT "parlour developers <dev@parlour.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multinode chat room door for BBS callers")
# Debian's extended description, below the summary: lines of at most 80 columns.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Up to four callers on different nodes of a bulletin board system share one
room and see each other's typing live. Includes a loopback telnet front end
(parlour-telnet) to try it and a sample door directory in
/usr/share/parlour/sample.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the programs link (libtelnet) become the package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The maintainer scripts make the group and the chat directory at installing.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/postinst ${CMAKE_SOURCE_DIR}/packaging/prerm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
