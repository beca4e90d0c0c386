#!/bin/sh
# Installs every Debian package the project builds and tests with (idempotent).
# When another apt or dpkg runs (an unattended upgrade, a second install), it
# says so and waits for it instead of failing.
set -e
SUDO=
[ "$(id -u)" -eq 0 ] || SUDO=sudo
lock_timeout=600
# The waiting notes reach the terminal even where apt's own output is hidden.
exec 3>&2

# The processes holding a lock of the package manager, one "name (pid)" per line.
lock_holders() {
    $SUDO lslocks --noheadings --output COMMAND,PID,PATH 2>/dev/null |
        awk '$3 ~ "^/var/lib/(dpkg/lock(-frontend)?|apt/lists/lock)$" { print $1 " (" $2 ")" }' | sort -u
}

# apt-get once the package manager is free. apt waits for dpkg's lock by
# itself (DPkg::Lock::Timeout), silently and not for the package lists' lock
# that "update" takes, so the wait is watched here first; apt's own timeout
# covers a lock taken between the two.
apt_get() {
    waited=0
    holders=$(lock_holders)
    while [ -n "$holders" ]; do
        if [ "$waited" -ge "$lock_timeout" ]; then
            echo "The package manager is still locked after $lock_timeout s by: $(echo $holders)" >&3
            exit 100
        fi
        [ $((waited % 30)) -eq 0 ] && echo "Waiting for the package manager, locked by: $(echo $holders)" >&3
        sleep 5
        waited=$((waited + 5))
        holders=$(lock_holders)
    done
    [ "$waited" -eq 0 ] || echo "The package manager is free; going on." >&3
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=$lock_timeout "$@"
}

apt_get update -qq
apt_get install -y -qq --no-install-recommends \
    g++ clang libclang-rt-14-dev cmake ninja-build ccache git pkg-config time \
    libgtest-dev libgmock-dev libbenchmark-dev \
    zlib1g-dev libprotobuf-dev protobuf-compiler libsdl2-dev libfreetype-dev libharfbuzz-dev libicu-dev \
    libepoxy-dev libx11-dev xvfb openbox libgl1-mesa-dri libtheora-dev libogg-dev libxxhash-dev fonts-dejavu-core gcovr \
    libdw-dev libenet-dev iproute2 nftables vde-switch vde-wirefilter >/dev/null
# A locale with a decimal comma, so the tests can show that number text never
# follows the process locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
    apt_get install -y -qq --no-install-recommends locales >/dev/null 2>&1
    $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    $SUDO locale-gen >/dev/null 2>&1
fi
