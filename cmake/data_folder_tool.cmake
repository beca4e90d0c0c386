# tools/data_folder: writes the smallest data folder the program starts with.
# It writes through the project's record model and the test builders of
# containers and content files, so it links the test support library.
kex_test_support_library()
add_executable(kex_make_data_folder ${CMAKE_SOURCE_DIR}/tools/data_folder/make_data_folder.cpp)
target_link_libraries(kex_make_data_folder PRIVATE kex_test_support kex_revision)
