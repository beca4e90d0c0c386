#!/bin/sh
# Fresh machine to running program: install packages, build, run.
set -e
cd "$(dirname "$0")/.."
tools/install_deps.sh
tools/build.sh release
exec build/release/kex4 "$@"
