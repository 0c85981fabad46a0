# A build on a machine without the test libraries: GoogleTest and libvterm
# are hidden (pkg-config sees the programs' own libraries alone), so a plain
# configure turns the tests off, says so, and builds the three programs;
# asking for the tests there fails at configure time.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -P build_alone.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/pkgconfig)
foreach(module libtelnet tinfo)
  execute_process(COMMAND pkg-config --variable=pcfiledir ${module} OUTPUT_VARIABLE pcdir
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config does not know ${module}")
  endif()
  file(COPY ${pcdir}/${module}.pc DESTINATION ${WORK_DIR}/pkgconfig)
endforeach()
set(ENV{PKG_CONFIG_LIBDIR} ${WORK_DIR}/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(hidden -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_GMock=ON)

execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build ${hidden}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configure failed:\n${out}\n${err}")
endif()
if(NOT out MATCHES "Tests: off")
  message(FATAL_ERROR "configure did not say the tests are off:\n${out}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build -j2
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "build failed:\n${out}\n${err}")
endif()
foreach(program door/parlour setup/doorcfg frontend/parlour-telnet)
  if(NOT EXISTS ${WORK_DIR}/build/${program})
    message(FATAL_ERROR "${program} was not built")
  endif()
endforeach()
foreach(program door/parlour setup/doorcfg)
  get_filename_component(name ${program} NAME)
  execute_process(COMMAND ${WORK_DIR}/build/${program} --version OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "${name} ${VERSION}\n")
    message(FATAL_ERROR "${name} --version: exit ${rc}, \"${out}\", not \"${name} ${VERSION}\"")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/asked ${hidden} -DPARLOUR_TESTS=ON
                OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE rc)
if(rc EQUAL 0)
  message(FATAL_ERROR "-DPARLOUR_TESTS=ON configured without GoogleTest and libvterm")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
