#!/bin/sh
# Installs every Debian package the project builds and tests with (idempotent).
set -e
SUDO=
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
    g++ clang libclang-rt-14-dev cmake ninja-build ccache git pkg-config time \
    libgtest-dev libgmock-dev libbenchmark-dev \
    zlib1g-dev libprotobuf-dev protobuf-compiler libsdl2-dev libfreetype-dev libharfbuzz-dev libicu-dev >/dev/null
# A locale with a decimal comma, so the tests can show that number text never
# follows the process locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends locales >/dev/null 2>&1
    $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    $SUDO locale-gen >/dev/null 2>&1
fi
