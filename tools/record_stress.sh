#!/bin/sh
# Builds the generated record stress family (and the project libraries it
# links) from scratch at -O2 without ccache, one compile per core, and prints
# the record model's build figures: the worst translation unit (CPU seconds,
# peak memory), the stress family's own units, and the total CPU.
set -e
cd "$(dirname "$0")/.."
build=build/record-stress
log=$(pwd)/$build/compile.log
rm -rf "$build"
mkdir -p "$build"
: > "$log"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEX_BENCHMARKS=ON \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$(pwd)/tools/record_stress/time_compile.sh" >/dev/null
KEX_COMPILE_LOG="$log" cmake --build "$build" -j "$(nproc)" --target kex_record_stress
"$build/kex_record_stress"
echo "Worst translation units (CPU s, peak KB):"
sort -rn "$log" | head -5
echo "Stress family units:"
grep stress "$log" | sort -rn
awk '{cpu += $1; if ($2 > peak) peak = $2} END {printf "Total CPU %.0f s over %d units, peak %.0f MB\n", cpu, NR, peak / 1024}' "$log"
