# kex_sim_hashes (tools/sim_hashes): one state hash per frame of the sample
# stage. It links the program's libraries and the sample stage only, so
# another build tree can build it alone.
add_executable(kex_sim_hashes ${CMAKE_SOURCE_DIR}/tools/sim_hashes/sim_hashes_main.cpp)
target_link_libraries(kex_sim_hashes PRIVATE kex_sample_stage kex_metagame kex_revision)
kex_forbid_linked_libraries(kex_sim_hashes kex_test_support GTest::gtest GTest::gmock GTest::gtest_main GTest::GTest
                            GTest::Main PkgConfig::THEORA_ENCODER)

# SimulationHashes.AcrossBuilds: this tree's kex_sim_hashes, one built by gcc
# at -O0 (Debug) and one by clang++ at RelWithDebInfo, in trees under this
# build folder, play the sample stage for 3,600 frames and their logs must
# match byte for byte: no build may change a simulated result. Only that one
# target is built there, through ccache like every build. Skipped without
# clang++; not run in the sanitizer trees, whose release twin runs it.
add_test(NAME SimulationHashes.AcrossBuilds
         COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/sim_hashes_across_builds.sh ${CMAKE_SOURCE_DIR}
                 ${CMAKE_BINARY_DIR}/cross_build $<TARGET_FILE:kex_make_data_folder> $<TARGET_FILE:kex_sim_hashes> 3600)
set_tests_properties(SimulationHashes.AcrossBuilds PROPERTIES LABELS cross_build SKIP_RETURN_CODE 77 TIMEOUT 1800)
if(KEX_SANITIZE OR KEX_TSAN)
  set_tests_properties(SimulationHashes.AcrossBuilds PROPERTIES DISABLED TRUE)
endif()
