# SPDX-License-Identifier: MIT
# Run by CPack on the staged sources of the source tarball, before it packs them: the tarball
# carries the sources' date in a file of its own, SOURCE_DATE_EPOCH, since it carries no git
# history, so that a package built from it is dated as one built from the repository.
if(NOT CPACK_GENERATOR STREQUAL "TGZ")
  return()
endif()
if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  message(FATAL_ERROR "the sources' date is unknown: set SOURCE_DATE_EPOCH")
endif()
file(WRITE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/SOURCE_DATE_EPOCH" "$ENV{SOURCE_DATE_EPOCH}\n")
