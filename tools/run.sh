#!/bin/sh
# Fresh machine to running program: install packages, build the program (and
# only what it needs: no tests, no benchmarks), run it.
set -e
cd "$(dirname "$0")/.."
tools/install_deps.sh
tools/build.sh release kex4
exec build/release/kex4 "$@"
