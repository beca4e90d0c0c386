# kex_sim_hashes (tools/sim_hashes): one state hash per frame of the sample
# stage. It links the program's libraries and the sample stage only, so
# another build tree can build it alone.
add_executable(kex_sim_hashes ${CMAKE_SOURCE_DIR}/tools/sim_hashes/sim_hashes_main.cpp)
target_link_libraries(kex_sim_hashes PRIVATE kex_sample_stage kex_metagame kex_revision)
kex_forbid_linked_libraries(kex_sim_hashes kex_test_support GTest::gtest GTest::gmock GTest::gtest_main GTest::GTest
                            GTest::Main)
