#!/bin/sh
# Fresh machine to test results: install packages, build, run every test.
# Usage: tools/test.sh [release|sanitize] [ctest arguments...]
set -e
cd "$(dirname "$0")/.."
config=${1:-release}
[ $# -gt 0 ] && shift
tools/install_deps.sh
tools/build.sh "$config"
cd "build/$config"
ctest --output-on-failure -j "$(nproc)" "$@"
