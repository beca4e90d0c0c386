#!/bin/sh
# Run as the test SimulationHashes.AcrossBuilds: builds kex_sim_hashes with
# gcc at -O0 (Debug) and with clang++ at RelWithDebInfo in trees under
# WORK_DIR, writes the sample data folder with this tree's tool, plays
# FRAMES frames with the three builds and compares the three hash logs byte
# for byte. Exit code 77 (the test's skip code) without clang++. The two
# builds run 4 compilers at once (KEX_CROSS_BUILD_JOBS).
# Usage: sim_hashes_across_builds.sh SOURCE_DIR WORK_DIR MAKE_DATA_FOLDER SIM_HASHES FRAMES
set -e
source_dir=$1
work=$2
make_data_folder=$3
this_build=$4
frames=$5

if ! command -v clang++ >/dev/null 2>&1; then
    echo "clang++ not found: no clang build to compare with"
    exit 77
fi
mkdir -p "$work"

# One tree per build, configured once and kept, so a rerun rebuilds only
# what changed. The benchmarks stay out of them.
build() {
    tree=$work/$1
    shift
    if [ ! -f "$tree/build.ninja" ]; then
        cmake -S "$source_dir" -B "$tree" -G Ninja -DKEX_BENCHMARKS=OFF "$@" >"$work/$(basename "$tree").configure.log" 2>&1 ||
            { cat "$work/$(basename "$tree").configure.log"; exit 1; }
    fi
    cmake --build "$tree" -j "${KEX_CROSS_BUILD_JOBS:-4}" --target kex_sim_hashes >"$work/$(basename "$tree").build.log" 2>&1 ||
        { tail -n 60 "$work/$(basename "$tree").build.log"; exit 1; }
}
build gcc_debug -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++
build clang_relwithdebinfo -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++

rm -rf "$work/data"
"$make_data_folder" "$work/data" >/dev/null
"$this_build" "$work/data" "$frames" "$work/this_build.hashes"
"$work/gcc_debug/kex_sim_hashes" "$work/data" "$frames" "$work/gcc_debug.hashes"
"$work/clang_relwithdebinfo/kex_sim_hashes" "$work/data" "$frames" "$work/clang_relwithdebinfo.hashes"

lines=$(wc -l <"$work/this_build.hashes")
if [ "$lines" -ne "$frames" ]; then
    echo "this build wrote $lines hashes for $frames frames"
    exit 1
fi
status=0
for other in gcc_debug clang_relwithdebinfo; do
    if ! cmp "$work/this_build.hashes" "$work/$other.hashes"; then
        echo "the $other build's hashes differ from this build's from frame" \
             "$(diff "$work/this_build.hashes" "$work/$other.hashes" | sed -n '1s/[^0-9].*//p')"
        status=1
    fi
done
[ $status -eq 0 ] && echo "$frames frames alike in three builds"
exit $status
