# A generated record family at the scale of the full schema (about 300 types),
# built on request only (target kex_record_stress), to measure the record
# model's build cost: tools/record_stress.sh builds it and prints the figures.
add_executable(generate_record_stress EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/record_stress/generate_record_stress.cpp)
set(stress_dir ${CMAKE_CURRENT_BINARY_DIR}/record_stress)
set(stress_sources ${stress_dir}/stress_values_types0.cpp ${stress_dir}/stress_values_types1.cpp ${stress_dir}/stress_big_types.cpp
                   ${stress_dir}/stress_kinds_types.cpp)
add_custom_command(OUTPUT ${stress_sources} ${stress_dir}/stress_values.h ${stress_dir}/stress_big.h ${stress_dir}/stress_kinds.h
                   COMMAND generate_record_stress ${stress_dir}
                   DEPENDS generate_record_stress
                   COMMENT "Generating the record stress family")
add_executable(kex_record_stress EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/record_stress/record_stress_main.cpp ${stress_sources})
target_include_directories(kex_record_stress PRIVATE ${stress_dir})
target_link_libraries(kex_record_stress PRIVATE kex_all kex_revision)
