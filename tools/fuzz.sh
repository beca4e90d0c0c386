#!/bin/sh
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build/fuzz and runs one of them.
# Usage: tools/fuzz.sh [seconds] [target]   (defaults: 60, proto_reader_fuzz;
# targets: proto_reader_fuzz, record_read_fuzz, video_reader_fuzz)
# The corpus grows in build/fuzz/corpus/<target>, seeded from
# tests/fuzz/seeds/<target>; a finding is written as build/fuzz/crash-*.
set -e
cd "$(dirname "$0")/.."
seconds=${1:-60}
target=${2:-proto_reader_fuzz}
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKEX_SANITIZE=ON -DKEX_FUZZ=ON -DKEX_BENCHMARKS=OFF >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target "$target"
corpus=build/fuzz/corpus/$target
mkdir -p "$corpus"
seeds=tests/fuzz/seeds/$target
[ -d "$seeds" ] || seeds=
cd build/fuzz
exec "./$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "corpus/$target" ${seeds:+"../../$seeds"}
