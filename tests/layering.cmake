# The layers import one way: room, then config, then io, then platform; the
# setup utility and the front ends see only the platform, the benchmark the
# platform and the tests' harness. Beside the platform on the ground
# floor, format (the BBS files' shared words) imports nothing, and every
# layer may use it. Run as a test:
#   cmake -DSOURCE_DIR=<tree> -P tests/layering.cmake
# Every quoted include of a file in a layer must name a layer it may use.
set(layers
    "format|format"
    "platform|platform format"
    "door/io|platform format door/io"
    "door/config|platform format door/io door/config"
    "door/room|platform format door/io door/config door/room"
    "setup|platform format setup"
    "frontend|platform format frontend"
    "bench|platform format bench tests/support")
set(problems "")
foreach(entry IN LISTS layers)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 layer)
  list(GET parts 1 allowed)
  string(REPLACE " " ";" allowed "${allowed}")
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "/node_modules/")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" included "${line}")
      # Files generated into the build tree sit beside their layer's own.
      if(NOT included MATCHES "/")
        continue()
      endif()
      set(ok FALSE)
      foreach(prefix IN LISTS allowed)
        if(included MATCHES "^${prefix}/")
          set(ok TRUE)
        endif()
      endforeach()
      if(NOT ok)
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
        string(APPEND problems "  ${shown} includes ${included}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

# Inside a folder with an order file (tests/layers/<folder, / as _>.order)
# the files import one way too: each line of the order is a level, lowest
# first, naming files by their path in the folder without the extension; a
# file includes its own header and files of lower levels only. Every file of
# the folder must have its level. Where the design needs an include that
# climbs, the include says why in a comment starting "// climbs:"; door/room
# allows none.
set(strict_folders "door/room")
foreach(folder IN ITEMS door/io door/room)
  string(REPLACE "/" "_" order_name "${folder}")
  set(order_file "${SOURCE_DIR}/tests/layers/${order_name}.order")
  if(NOT EXISTS "${order_file}")
    continue()
  endif()
  file(STRINGS "${order_file}" order_lines)
  set(level 0)
  foreach(order_line IN LISTS order_lines)
    string(STRIP "${order_line}" order_line)
    if(order_line STREQUAL "" OR order_line MATCHES "^#")
      continue()
    endif()
    math(EXPR level "${level} + 1")
    string(REGEX REPLACE "[ \t]+" ";" names "${order_line}")
    foreach(name IN LISTS names)
      string(MAKE_C_IDENTIFIER "${order_name}_${name}" key)
      if(DEFINED level_of_${key})
        string(APPEND problems "  ${order_name}.order names ${name} twice\n")
      endif()
      set(level_of_${key} ${level})
    endforeach()
  endforeach()
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}/${folder}" "${SOURCE_DIR}/${folder}/*.h"
       "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    string(REGEX REPLACE "\\.(h|cpp)$" "" own "${source}")
    string(MAKE_C_IDENTIFIER "${order_name}_${own}" own_key)
    if(NOT DEFINED level_of_${own_key})
      string(APPEND problems "  ${folder}/${source} has no level in tests/layers/${order_name}.order\n")
      continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${folder}/${source}" includes REGEX "^#include \"${folder}/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"${folder}/([^\"]*)\\.(h|cpp)\".*" "\\1" included "${line}")
      if(included STREQUAL own)
        continue()
      endif()
      string(MAKE_C_IDENTIFIER "${order_name}_${included}" key)
      if(NOT DEFINED level_of_${key})
        continue()  # reported as a file without a level
      endif()
      if(level_of_${key} LESS level_of_${own_key})
        continue()
      endif()
      list(FIND strict_folders "${folder}" strict)
      if(strict EQUAL -1 AND line MATCHES "// climbs: ")
        continue()
      endif()
      string(APPEND problems "  ${folder}/${source} includes ${folder}/${included}, which is not below it\n")
    endforeach()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Imports against the layering:\n${problems}")
endif()
