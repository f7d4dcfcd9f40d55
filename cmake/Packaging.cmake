# SPDX-License-Identifier: MIT
# `cpack -G DEB` in a Release build: areaedit_<version>_<arch>.deb with the shared-library
# dependencies found by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME areaedit)
set(CPACK_PACKAGE_VENDOR "the areaedit authors")
# A distribution's packager sets their own name and address here.
set(AREAEDIT_PACKAGE_MAINTAINER "the areaedit authors <areaedit@example.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${AREAEDIT_PACKAGE_MAINTAINER}")
# The short description (one line) and the long one; CPack indents the long one and turns its
# empty line into the paragraph break of a Debian control file.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen editor for the file areas of a bulletin board")
set(CPACK_PACKAGE_DESCRIPTION [=[
areaedit edits VIVUDUZ.DAT, the file-area configuration of a bulletin board
(one 256-byte record per file area), in full-screen text-mode windows with
keyboard and mouse. It lists every area, and edits, adds, removes, swaps and
sorts them; every confirmed change is written to the file at once, and the
bytes of a record the editor does not understand are kept as they are.

areatool lists, checks, exports (CSV, JSON) and imports the areas from the
command line by the editor's own rules; mkareas writes sample boards of
realistic areas to try the editor on.]=])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_INSTALL_DIRECTORY areaedit)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianStaging.cmake
                             ${PROJECT_SOURCE_DIR}/cmake/SourceStaging.cmake)
set(CPACK_GENERATOR DEB)
# `cpack --config CPackSourceConfig.cmake`: the sources as a tarball, without the build trees,
# the demo board or the repository itself.
set(CPACK_SOURCE_GENERATOR TGZ)
# CPack writes these into CPackSourceConfig.cmake inside quotes, where each backslash is read once
# more: four in the source are one in the regular expression.
set(CPACK_SOURCE_IGNORE_FILES "^${PROJECT_SOURCE_DIR}/\\\\.git(/|$)" "^${PROJECT_SOURCE_DIR}/build/"
    "^${PROJECT_SOURCE_DIR}/build-[^/]*/" "^${PROJECT_SOURCE_DIR}/demo-board/" "\\\\.swp$")
# Every file of the package carries the sources' date (SourceDate.cmake): cpack reads
# SOURCE_DATE_EPOCH from its environment, which this script, run by cpack, sets when the builder
# has not.
include(${PROJECT_SOURCE_DIR}/cmake/SourceDate.cmake)
configure_file(${PROJECT_SOURCE_DIR}/cmake/PackageDate.cmake.in
               ${PROJECT_BINARY_DIR}/PackageDate.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/PackageDate.cmake)
include(CPack)
