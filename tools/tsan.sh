#!/bin/sh
# Builds the ThreadSanitizer configuration (build/tsan) and runs the whole
# test suite under it; any race report fails its test. Extra arguments go to
# ctest (e.g. -R BackgroundLoading). KEX_JOBS sets the number of parallel
# compiles and tests (default: one per core).
set -e
cd "$(dirname "$0")/.."
tools/build.sh tsan
suppressions=$(pwd)/tools/tsan_suppressions.txt
cd build/tsan
# halt_on_error: a race fails the test at once instead of only being printed.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$suppressions ${TSAN_OPTIONS:-}" \
    ctest --output-on-failure -j "${KEX_JOBS:-$(nproc)}" "$@"
