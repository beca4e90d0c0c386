#!/bin/sh
# Fresh machine to test results: install packages, build, run every test.
# Usage: tools/test.sh [release|sanitize]
set -e
cd "$(dirname "$0")/.."
config=${1:-release}
tools/install_deps.sh
tools/build.sh "$config"
cd "build/$config"
ctest --output-on-failure -j "$(nproc)"
