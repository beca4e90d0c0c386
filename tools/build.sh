#!/bin/sh
# Configures and builds into build/<config> (config: release, sanitize or tsan).
set -e
cd "$(dirname "$0")/.."
config=${1:-release}
case "$config" in
    release) flags="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEX_SANITIZE=OFF" ;;
    sanitize) flags="-DCMAKE_BUILD_TYPE=Debug -DKEX_SANITIZE=ON -DKEX_BENCHMARKS=OFF" ;;
    tsan) flags="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEX_TSAN=ON -DKEX_BENCHMARKS=OFF" ;;
    *) echo "unknown configuration: $config" >&2; exit 2 ;;
esac
cmake -S . -B "build/$config" -G Ninja $flags >/dev/null
cmake --build "build/$config" -j "$(nproc)"
