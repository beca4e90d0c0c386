# Every .cpp under src/<folder>/ (sub-folders included) builds into
# kex_<name>; the folder is <name> unless KEX_FOLDER_<name> names another.
# A library links only the libraries of lower layers (cmake/layers.cmake).
# A file named *_main.cpp is a program's entry point and stays out.
function(kex_subsystem name)
  set(folder ${name})
  if(DEFINED KEX_FOLDER_${name})
    set(folder ${KEX_FOLDER_${name}})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_main\\.cpp$")
  if(sources)
    add_library(kex_${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(kex_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(kex_${name} ${scope} ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(kex_${name} ${scope} ${ARGN})
endfunction()

# tests/support/ holds helpers shared by every test binary (allocation counter,
# data-folder builder, test doubles); each tests/<name>/ folder is one binary.
function(kex_tests name)
  set(folder ${name})
  if(DEFINED KEX_FOLDER_${name})
    set(folder ${KEX_FOLDER_${name}})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  kex_test_support_library()
  add_executable(${name}_tests ${sources} ${CMAKE_SOURCE_DIR}/tests/test_main.cpp)
  target_link_libraries(${name}_tests PRIVATE kex_test_support kex_revision)
  # The sanitizers and the coverage counters (tools/coverage.sh) run a test
  # several times slower, and a test that starts processes slower still on a
  # busy machine: such a test gets three times the time.
  set(timeout 120)
  if(KEX_SANITIZE OR KEX_TSAN OR CMAKE_BUILD_TYPE STREQUAL "Coverage")
    set(timeout 360)
  endif()
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${timeout})
endfunction()

# Test helpers are shared by the test binaries and the benchmarks.
function(kex_test_support_library)
  if(TARGET kex_test_support)
    return()
  endif()
  file(GLOB_RECURSE support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  add_library(kex_test_support STATIC ${support})
  target_include_directories(kex_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(kex_test_support PUBLIC kex_all kex_sample_stage GTest::gtest GTest::gmock)
endfunction()

function(kex_benchmarks)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  # A file named *_main.cpp is a helper program of its own (cmake/proto_bench.cmake).
  list(FILTER sources EXCLUDE REGEX "_main\\.cpp$")
  if(NOT sources)
    return()
  endif()
  add_executable(kex_bench ${sources})
  kex_test_support_library()
  target_link_libraries(kex_bench PRIVATE kex_all kex_test_support kex_revision benchmark::benchmark)
endfunction()
