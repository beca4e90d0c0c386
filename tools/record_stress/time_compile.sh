#!/bin/sh
# Compiler launcher of tools/record_stress.sh: runs the compile under
# /usr/bin/time and appends "seconds-of-CPU peak-KB source" to $KEX_COMPILE_LOG.
source=
for arg in "$@"; do
    case "$arg" in *.cpp|*.cc) source=$arg ;; esac
done
exec /usr/bin/time -a -o "$KEX_COMPILE_LOG" -f "%U %M $source" "$@"
