# The wire, fighter, command, level and GUI layout benchmarks compare our
# writer and reader with libprotobuf's generated code for equivalent messages.
# Their .proto files are compiled here, for the benchmark program only:
# nothing in src/ uses generated classes.
if(NOT Protobuf_PROTOC_EXECUTABLE)
  message(FATAL_ERROR "protoc not found: run tools/install_deps.sh (package protobuf-compiler)")
endif()
protobuf_generate_cpp(bench_proto_sources bench_proto_headers ${CMAKE_SOURCE_DIR}/bench/proto_wire_bench.proto
                      ${CMAKE_SOURCE_DIR}/bench/fighter_proto_bench.proto
                      ${CMAKE_SOURCE_DIR}/bench/command_proto_bench.proto
                      ${CMAKE_SOURCE_DIR}/bench/level_proto_bench.proto
                      ${CMAKE_SOURCE_DIR}/bench/gui_layout_bench.proto)
set_source_files_properties(${bench_proto_sources} PROPERTIES COMPILE_OPTIONS "-w")
target_sources(kex_bench PRIVATE ${bench_proto_sources})
target_include_directories(kex_bench PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(kex_bench PRIVATE protobuf::libprotobuf)
