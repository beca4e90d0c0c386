#!/bin/sh
# Builds the ThreadSanitizer configuration (build/tsan) and runs the tests
# whose code runs on several threads: background loading, the asset cache,
# asset references and the sound engine. Extra arguments go to ctest.
set -e
cd "$(dirname "$0")/.."
tools/build.sh tsan
cd build/tsan
# halt_on_error: a race fails the test at once instead of only being printed.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
    ctest --output-on-failure -j "$(nproc)" -R 'BackgroundLoading|AssetCache|AssetRef|WwiseEngine' "$@"
