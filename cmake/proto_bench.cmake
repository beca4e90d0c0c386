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
# The game state's schema is generated from the record declarations by a
# helper program, so the two parsers read the same members.
add_executable(kex_record_proto_schema ${CMAKE_SOURCE_DIR}/bench/record_proto_schema_main.cpp)
target_link_libraries(kex_record_proto_schema PRIVATE kex_all kex_revision)
set(game_state_proto ${CMAKE_CURRENT_BINARY_DIR}/game_state_bench.proto)
add_custom_command(OUTPUT ${game_state_proto}
                   COMMAND kex_record_proto_schema GameState kex_game_state_bench ${game_state_proto}
                   DEPENDS kex_record_proto_schema
                   COMMENT "Writing the game state's proto2 schema")
protobuf_generate_cpp(game_state_proto_sources game_state_proto_headers ${game_state_proto})
list(APPEND bench_proto_sources ${game_state_proto_sources})
set_source_files_properties(${bench_proto_sources} PROPERTIES COMPILE_OPTIONS "-w")
target_sources(kex_bench PRIVATE ${bench_proto_sources})
target_include_directories(kex_bench PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(kex_bench PRIVATE protobuf::libprotobuf)
