# `cpack` makes a Debian package of the installed tree. Its dependencies are
# computed from the binaries by dpkg-shlibdeps; the project's own libraries are
# found in the package itself through their RPATH.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PD_DIST_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Form designer with the web planner's design-time editors")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A form designer with an Object Inspector that loads the web planner's design-time\n"
  "package: the planner's items editor, field-name lists from SQLite data sets, a\n"
  "background picture editor and a web color editor with its color dialog.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Planner designer developers <planner-designer@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# vcldb230 loads SQLite when a database opens, and iw14orxplandXE9upd the JPEG
# decoder when a JPEG picture is decoded, so no binary names them for
# dpkg-shlibdeps to find.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsqlite3-0 (>= 3.31), libjpeg62-turbo (>= 1:1.3.1)")
include(CPack)
