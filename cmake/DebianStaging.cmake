# SPDX-License-Identifier: MIT
# Run by CPack on the staged files, before it packs them: what Debian's policy asks of a package
# beyond a plain install. The manual pages are compressed (gzip -9n, no name or time stamp, so
# that the same sources give the same package), the licence is also the package's copyright
# file, and the release history is its changelog.gz.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(GLOB pages "${staged}/share/man/man*/*.[1-9]")
foreach(page IN LISTS pages)
  execute_process(COMMAND ${GZIP_EXECUTABLE} -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(COPY_FILE "${staged}/share/doc/areaedit/LICENSE" "${staged}/share/doc/areaedit/copyright")
# The installed CHANGELOG is the package's changelog.gz, by Debian's name for it.
set(changelog "${staged}/share/doc/areaedit/changelog")
file(RENAME "${staged}/share/doc/areaedit/CHANGELOG" "${changelog}")
execute_process(COMMAND ${GZIP_EXECUTABLE} -9nf "${changelog}" COMMAND_ERROR_IS_FATAL ANY)
