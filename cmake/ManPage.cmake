# SPDX-License-Identifier: MIT
# Manual pages: written in scdoc (readable in the repository), turned into roff at build time and
# installed to share/man/man<section>. Without scdoc the pages are left out unless
# AREAEDIT_MAN_PAGES is set ON explicitly, which then fails the configure step.
find_program(SCDOC_EXECUTABLE scdoc)
if(SCDOC_EXECUTABLE)
  set(areaedit_man_default ON)
else()
  set(areaedit_man_default OFF)
endif()
option(AREAEDIT_MAN_PAGES "Build and install the manual pages (needs scdoc)" ${areaedit_man_default})
if(AREAEDIT_MAN_PAGES AND NOT SCDOC_EXECUTABLE)
  message(FATAL_ERROR "AREAEDIT_MAN_PAGES is ON but scdoc was not found (Debian package scdoc)")
endif()

# The page's date is the sources' date, not the day of the build (SourceDate.cmake).
include(${PROJECT_SOURCE_DIR}/cmake/SourceDate.cmake)
if(AREAEDIT_SOURCE_DATE_EPOCH)
  set(areaedit_scdoc_command ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${AREAEDIT_SOURCE_DATE_EPOCH}
      ${SCDOC_EXECUTABLE})
else()
  set(areaedit_scdoc_command ${SCDOC_EXECUTABLE})
endif()

# areaedit_add_man_page(NAME SECTION) turns NAME.SECTION.scd in the current source folder into
# NAME.SECTION in the build tree, builds it with `all` and installs it.
function(areaedit_add_man_page name section)
  if(NOT AREAEDIT_MAN_PAGES)
    return()
  endif()
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${name}.${section}.scd)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${name}.${section})
  add_custom_command(
    OUTPUT ${page}
    COMMAND ${areaedit_scdoc_command} < ${source} > ${page}
    DEPENDS ${source}
    COMMENT "Writing the manual page ${name}(${section})"
    VERBATIM)
  add_custom_target(man_${name} ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
