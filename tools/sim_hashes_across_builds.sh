#!/bin/sh
# Plays the sample stage for FRAMES frames with the kex_sim_hashes of every
# build tree named and compares their hash logs byte for byte: no compiler,
# optimisation level or sanitizer may change a simulated result. CI passes
# its three trees (gcc RelWithDebInfo, gcc Debug with ASan + UBSan, clang
# RelWithDebInfo with ASan + UBSan), so the check costs no build of its own.
# The data folder is written by the first tree's kex_make_data_folder.
# Usage: tools/sim_hashes_across_builds.sh FRAMES TREE TREE...
set -e
frames=$1
shift
first=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$first/kex_make_data_folder" "$work/data" >/dev/null
n=0
for tree in "$@"; do
    n=$((n + 1))
    "$tree/kex_sim_hashes" "$work/data" "$frames" "$work/$n.hashes"
done
lines=$(wc -l <"$work/1.hashes")
if [ "$lines" -ne "$frames" ]; then
    echo "$first wrote $lines hashes for $frames frames"
    exit 1
fi
status=0
n=0
for tree in "$@"; do
    n=$((n + 1))
    if ! cmp -s "$work/1.hashes" "$work/$n.hashes"; then
        echo "$tree's hashes differ from $first's from frame" \
             "$(diff "$work/1.hashes" "$work/$n.hashes" | sed -n '1s/[^0-9].*//p')"
        status=1
    fi
done
[ $status -eq 0 ] && echo "$frames frames alike in $# builds"
exit $status
