#!/bin/sh
# Configures and builds into build/<config> (config: release, sanitize or tsan).
# Usage: tools/build.sh [config] [target...]   (default: every target)
# KEX_JOBS sets the number of parallel compiles (default: one per core), for
# machines shared with other builds.
set -e
cd "$(dirname "$0")/.."
config=${1:-release}
[ $# -eq 0 ] || shift
case "$config" in
    release) flags="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEX_SANITIZE=OFF" ;;
    sanitize) flags="-DCMAKE_BUILD_TYPE=Debug -DKEX_SANITIZE=ON -DKEX_BENCHMARKS=OFF" ;;
    tsan) flags="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEX_TSAN=ON -DKEX_BENCHMARKS=OFF" ;;
    *) echo "unknown configuration: $config" >&2; exit 2 ;;
esac
cmake -S . -B "build/$config" -G Ninja $flags >/dev/null
targets=
for target in "$@"; do targets="$targets --target $target"; done
cmake --build "build/$config" -j "${KEX_JOBS:-$(nproc)}" $targets
