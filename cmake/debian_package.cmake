# The Debian package, made by CPack in the build folder (cpack -G DEB):
# package/travolen_VERSION_ARCH.deb with the command, both libraries, the
# headers and copybook, the CMake and pkg-config files, the schemas, the
# manual page, the completion and the documentation under /usr. Its
# dependencies come from dpkg-shlibdeps; the libraries get a shlibs file and
# the ldconfig trigger that Debian asks for (CPack adds maintainer scripts
# that call ldconfig as well). Debian wants the copyright file and a compressed
# changelog in the documentation folder, so every Linux installation has them.
if(WIN32)
  return()
endif()

set(TRAVOLEN_MAINTAINER "TRAVOLEN developers <travolen@users.noreply.invalid>")

install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(changelog ${PROJECT_BINARY_DIR}/debian/changelog)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${changelog} @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${changelog}.gz
                   COMMAND ${GZIP_PROGRAM} -9nkf ${changelog}
                   DEPENDS ${changelog} VERBATIM)
add_custom_target(travolen_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME travolen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TRAVOLEN_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "COBOL record descriptions from form definitions")
set(CPACK_PACKAGE_DESCRIPTION
    "A C library and a command that write COBOL copybooks: from a form\n"
    "definition (a screen or print form and its items, in JSON) they generate\n"
    "the data description entries of a level-01 record that mirrors the form.\n"
    "The package holds the travolen command, the record library with its C\n"
    "header and COBOL copybook, the form-definition services, the CMake\n"
    "package (travolen_generate_copybooks) and a make fragment for builds.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# Installed under DESTDIR with the prefix /usr, so that what is configured
# at install time (the manual page's paths) names /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
