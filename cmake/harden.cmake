# The hardening Debian builds its packages with: fortified libc calls,
# stack protector, position-independent executables, read-only relocations
# bound at start-up. On by default for the optimised builds that get
# installed and packaged; never with the sanitizers (ASan replaces the
# fortified calls' checks and conflicts with _FORTIFY_SOURCE).
include(CheckPIESupported)

string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
if(build_type MATCHES "^(RELEASE|RELWITHDEBINFO|MINSIZEREL)$" AND NOT PARLOUR_SANITIZE AND NOT PARLOUR_FUZZ)
  set(harden_default ON)
else()
  set(harden_default OFF)
endif()
option(PARLOUR_HARDEN "Build with Debian's hardening flags (fortify, stack protector, PIE, relro, now)"
       ${harden_default})
if(PARLOUR_HARDEN AND (PARLOUR_SANITIZE OR PARLOUR_FUZZ))
  message(STATUS "PARLOUR_HARDEN is off with the sanitizers")
  set(PARLOUR_HARDEN OFF)
endif()
if(PARLOUR_HARDEN)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat
                      -Werror=format-security)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
