# SPDX-License-Identifier: MIT
# The one date that the manual pages and the Debian package carry, so that two builds of the same
# sources give the same bytes: SOURCE_DATE_EPOCH when the builder sets it (the reproducible-builds
# convention), else the date a source tarball carries in its file SOURCE_DATE_EPOCH
# (SourceStaging.cmake writes it), else the time of the last commit. A tree with none of these
# falls back to the build's own clock.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(AREAEDIT_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
elseif(EXISTS "${PROJECT_SOURCE_DIR}/SOURCE_DATE_EPOCH")
  file(STRINGS "${PROJECT_SOURCE_DIR}/SOURCE_DATE_EPOCH" AREAEDIT_SOURCE_DATE_EPOCH LIMIT_COUNT 1
       REGEX "^[0-9]+$")
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(
      COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE AREAEDIT_SOURCE_DATE_EPOCH
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(
      COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE areaedit_git_dir
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    # A new commit configures again, so the date follows it.
    if(areaedit_git_dir AND EXISTS "${areaedit_git_dir}/logs/HEAD")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${areaedit_git_dir}/logs/HEAD")
    endif()
  endif()
endif()
if(NOT AREAEDIT_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  set(AREAEDIT_SOURCE_DATE_EPOCH "")
endif()
