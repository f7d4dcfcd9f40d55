# `cpack -G DEB` in a Release build: areaedit_<version>_<arch>.deb with the shared-library
# dependencies found by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME areaedit)
set(CPACK_PACKAGE_VENDOR "the areaedit authors")
set(CPACK_PACKAGE_CONTACT "areaedit maintainers <areaedit@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_INSTALL_DIRECTORY areaedit)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The first line is the short description, the indented lines the long one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${PROJECT_DESCRIPTION}
 areaedit edits VIVUDUZ.DAT, the file-area configuration of a bulletin board
 (one 256-byte record per file area), in full-screen text-mode windows with
 keyboard and mouse. It lists every area, and edits, adds, removes, swaps and
 sorts them; every confirmed change is written to the file at once, and the
 bytes of a record the editor does not understand are kept as they are.
 .
 mkareas writes sample boards of realistic areas to try the editor on.")
set(CPACK_GENERATOR DEB)
include(CPack)
