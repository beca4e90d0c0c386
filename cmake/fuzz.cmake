# Fuzz targets: every tests/fuzz/*_fuzz.cpp reads one kind of the program's
# inputs (tests/fuzz/fuzz_support.h says what counts as a finding).
#
# In every build every target also links into the one program fuzz_replay
# (each through a generated entry file that renames its entry point), and the
# test command runs each target there over the seed corpus that fuzz_seed_corpus writes with the
# project's own writers, together with the inputs kept as hex text: past
# findings (tests/fuzz/findings/<name>/) and hand-made wire forms
# (tests/fuzz/wire_forms/<name>/). A regression fails the tests without a
# fuzzing run.
#
# With clang and -DKEX_FUZZ=ON (tools/fuzz.sh, with the sanitizers through
# KEX_SANITIZE) each target becomes the libFuzzer program <name>, and every
# library of the project gets the coverage instrumentation the fuzzer steers
# by.
option(KEX_FUZZ "Build the libFuzzer targets (clang only)" OFF)

set(fuzz_folder ${CMAKE_SOURCE_DIR}/tests/fuzz)
set(KEX_FUZZ_CORPUS ${CMAKE_BINARY_DIR}/fuzz_corpus)
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${fuzz_folder}/*_fuzz.cpp)
kex_test_support_library()

add_executable(fuzz_seed_corpus ${fuzz_folder}/seed_corpus.cpp)
target_link_libraries(fuzz_seed_corpus PRIVATE kex_test_support kex_revision)
add_test(NAME FuzzCorpus.Write COMMAND fuzz_seed_corpus ${KEX_FUZZ_CORPUS} ${fuzz_folder}/findings ${fuzz_folder}/wire_forms)
set_tests_properties(FuzzCorpus.Write PROPERTIES FIXTURES_SETUP fuzz_corpus)

set(replay_entries)
foreach(source ${fuzz_sources})
  get_filename_component(name ${source} NAME_WE)
  set(entry ${CMAKE_BINARY_DIR}/fuzz_replay_entries/${name}.cpp)
  configure_file(${fuzz_folder}/replay_entry.cpp.in ${entry} @ONLY)
  list(APPEND replay_entries ${entry})
  add_test(NAME FuzzReplay.${name} COMMAND fuzz_replay ${name} ${KEX_FUZZ_CORPUS}/${name})
  set_tests_properties(FuzzReplay.${name} PROPERTIES FIXTURES_REQUIRED fuzz_corpus TIMEOUT 300)
endforeach()
add_executable(fuzz_replay ${replay_entries} ${fuzz_folder}/replay_targets.cpp ${fuzz_folder}/replay_main.cpp)
target_link_libraries(fuzz_replay PRIVATE kex_test_support kex_revision)

if(NOT KEX_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "KEX_FUZZ needs clang: configure with CXX=clang++")
endif()

# Every library the program links, and the test helpers the targets use.
get_target_property(project_libraries kex_all INTERFACE_LINK_LIBRARIES)
foreach(library ${project_libraries} kex_sample_stage kex_test_support)
  get_target_property(type ${library} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endforeach()

foreach(source ${fuzz_sources})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE kex_test_support kex_revision)
endforeach()
