# The layers import one way: room, then config, then io, then platform; the
# setup utility sees only the platform. Beside the platform on the ground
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
    "setup|platform format setup")
set(problems "")
foreach(entry IN LISTS layers)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 layer)
  list(GET parts 1 allowed)
  string(REPLACE " " ";" allowed "${allowed}")
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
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
if(problems)
  message(FATAL_ERROR "Imports against the layering:\n${problems}")
endif()
