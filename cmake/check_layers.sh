#!/bin/sh
# Run as a test: every include line of src/<folder>/ names its own folder or a
# lower one (cmake/layers.cmake); tests/<folder>/ may also name tests/support/.
# Failures list file and line.
# Usage: check_layers.sh SOURCE_DIR
set -e
cd "$1"
ranks=$(grep -o '[A-Za-z_]*=[0-9][0-9]*' cmake/layers.cmake)
for tree in src tests; do
    for entry in $ranks; do
        folder=${entry%=*}
        [ -d "$tree/$folder" ] || continue
        grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"/]+/' "$tree/$folder" || true
    done
done | awk -v ranks="$ranks" '
    BEGIN { n = split(ranks, list, /[ \n]/); for (i = 1; i <= n; i++) { split(list[i], p, "="); rank[p[1]] = p[2] } }
    {
        split($0, parts, ":"); path = parts[1]; split(path, dirs, "/"); tree = dirs[1]; own = dirs[2]
        target = $0; sub(/^[^"]*"/, "", target); sub(/\/.*/, "", target)
        if (target == own || (tree == "tests" && target == "support") || !(target in rank)) next
        if (rank[target] + 0 >= rank[own] + 0) { print "  " parts[1] ":" parts[2] ": " target " is not below " own; bad = 1 }
    }
    END { exit bad }' || { echo "include lines that go up or sideways (cmake/layers.cmake)" >&2; exit 1; }
