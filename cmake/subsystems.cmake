# Every .cpp under src/<folder>/ (sub-folders included) builds into
# kex_<name>; the folder is <name> unless KEX_FOLDER_<name> names another.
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
    # The libraries call each other both ways: the linker may need to see a
    # library several times before every call across them is resolved.
    set_target_properties(kex_${name} PROPERTIES LINK_INTERFACE_MULTIPLICITY 4)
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
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# Test helpers are shared by the test binaries and the benchmarks.
function(kex_test_support_library)
  if(TARGET kex_test_support)
    return()
  endif()
  file(GLOB_RECURSE support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  add_library(kex_test_support STATIC ${support})
  target_include_directories(kex_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(kex_test_support PUBLIC kex_all GTest::gtest GTest::gmock PkgConfig::THEORA_ENCODER)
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
  target_link_libraries(kex_bench PRIVATE kex_all kex_test_support kex_revision benchmark::benchmark_main)
endfunction()
