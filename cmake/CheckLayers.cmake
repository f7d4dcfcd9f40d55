# SPDX-License-Identifier: MIT
# The layers of the project, checked from the include lines of every source file (run as the
# test "layers": cmake -DSOURCE_DIR=<root> -P cmake/CheckLayers.cmake). Every library sees the
# whole tree through its include path, so it is this check that keeps a layer from reaching
# one it must not know:
#   the toolkit (forms/) knows nothing of the area file, the windows or the program;
#   the area file (areafile/) knows nothing of the toolkit, the windows or the program;
#   the windows (windows/) do not reach up into the program (app/);
#   the shared helpers (base/, codepage/, signals/) know none of the layers above them;
#   areatool knows nothing of the toolkit or the windows;
#   curses is included only by the terminal backend (forms/terminal/).
# Each rule: a folder, then the folders its files may not include from.
set(rules
  "forms:areafile,windows,app,areatool"
  "areafile:forms,windows,app,areatool"
  "windows:app,areatool"
  "base:forms,areafile,windows,app,areatool,codepage,signals"
  "codepage:forms,areafile,windows,app,areatool,signals"
  "signals:forms,areafile,windows,app,areatool"
  "areatool:forms,windows,app")
# The headers of curses and of the terminal database it reads.
set(curses_headers "curses.h|ncurses.h|ncursesw/[a-z_]+\\.h|term.h|termcap.h|unctrl.h")

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers.cmake needs -DSOURCE_DIR=<the project's root>")
endif()

# Appends to `faults` each include line of the files (paths relative to SOURCE_DIR) that names
# one of the folders `forbidden` (a regex alternation; empty: none), or curses outside the
# terminal backend.
function(check_includes sources forbidden)
  set(found ${faults})
  foreach(source IN LISTS sources)
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(forbidden AND line MATCHES "[\"<](${forbidden})/")
        list(APPEND found "${source}: ${line} (may not name ${CMAKE_MATCH_1}/)")
      endif()
      if(line MATCHES "<(${curses_headers})>" AND NOT source MATCHES "^forms/terminal/")
        list(APPEND found "${source}: ${line} (curses belongs to forms/terminal/ alone)")
      endif()
    endforeach()
  endforeach()
  set(faults ${found} PARENT_SCOPE)
endfunction()

set(faults)
foreach(rule IN LISTS rules)
  string(REPLACE ":" ";" rule_fields "${rule}")
  list(GET rule_fields 0 folder)
  list(GET rule_fields 1 forbidden)
  string(REPLACE "," "|" forbidden "${forbidden}")
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
       ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
  check_includes("${sources}" "${forbidden}")
endforeach()

# Curses anywhere else in the tree (the program, tests, tools, benchmarks) is as wrong.
file(GLOB_RECURSE others RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/tools/*.cpp ${SOURCE_DIR}/tools/*.h
     ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/bench/*.cpp
     ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/fuzz/*.cpp)
check_includes("${others}" "")

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "includes across the layers:\n  ${text}")
endif()
message(STATUS "every include keeps to its layer")
