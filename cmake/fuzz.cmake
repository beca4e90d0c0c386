# libFuzzer targets: every tests/fuzz/*_fuzz.cpp becomes a program of that
# name. Built only with clang and -DKEX_FUZZ=ON (tools/fuzz.sh does both and
# adds the sanitizers through KEX_SANITIZE); the libraries under test get the
# coverage instrumentation the fuzzer steers by.
option(KEX_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(NOT KEX_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "KEX_FUZZ needs clang: configure with CXX=clang++")
endif()

foreach(library kex_core kex_persistence kex_platform kex_schema)
  target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link)
endforeach()

# The test families' descriptors are made in the test support library.
kex_test_support_library()
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
foreach(source ${fuzz_sources})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE kex_all kex_test_support kex_revision)
endforeach()
