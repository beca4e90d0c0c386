#!/bin/sh
# Installs every Debian package the project builds and tests with (idempotent).
set -e
SUDO=
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
    g++ clang libclang-rt-14-dev cmake ninja-build ccache git pkg-config \
    libgtest-dev libgmock-dev libbenchmark-dev \
    zlib1g-dev libprotobuf-dev protobuf-compiler libsdl2-dev libfreetype-dev libharfbuzz-dev >/dev/null
