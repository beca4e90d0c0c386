#!/bin/sh
# Builds the libFuzzer targets (tests/fuzz/*_fuzz.cpp) with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer into build/fuzz, writes
# their seed corpus with the project's own writers (plus the inputs kept as
# hex text: past findings and hand-made wire forms),
# and runs the targets one after the other.
# Usage: tools/fuzz.sh [seconds per target] [target...]
#        (defaults: 60 seconds, every target; 0 seconds replays the corpus
#        and seeds once without fuzzing, so the result is reproducible)
# A target's corpus grows in build/fuzz/corpus/<target>; a finding is written
# to build/fuzz/findings/<target>/. Keep it as a test once mended:
#     xxd -p <finding> > tests/fuzz/findings/<target>/<short-name>.hex
# The targets' own standard output (readers print some errors there) is
# closed; libFuzzer reports on standard error. The longest input libFuzzer
# makes follows the corpus (at least 4096 bytes), so a seed is never cut.
set -e
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -eq 0 ] || shift
targets=${*:-$(cd tests/fuzz && ls *_fuzz.cpp | sed 's/\.cpp$//')}
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKEX_SANITIZE=ON -DKEX_FUZZ=ON -DKEX_BENCHMARKS=OFF >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target fuzz_seed_corpus $targets
build/fuzz/fuzz_seed_corpus build/fuzz/seeds tests/fuzz/findings tests/fuzz/wire_forms
limit="-max_total_time=$seconds"
[ "$seconds" = 0 ] && limit="-runs=0"
status=0
for target in $targets; do
    echo "== $target: $seconds s"
    mkdir -p "build/fuzz/corpus/$target" "build/fuzz/findings/$target"
    "build/fuzz/$target" "$limit" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -close_fd_mask=1 -artifact_prefix="build/fuzz/findings/$target/" \
        "build/fuzz/corpus/$target" "build/fuzz/seeds/$target" || status=1
done
exit $status
