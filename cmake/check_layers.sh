#!/bin/sh
# Run as a test: every include line of src/<folder>/ names its own folder or a
# lower one (cmake/layers.cmake); tests/<folder>/ may also name tests/support/;
# the program's sub-folders keep the rules layers.cmake gives them.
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

# The program's sub-folders (cmake/layers.cmake, KEX_PROGRAM_FOLDER_RULES):
# every file lives in one, each folder a rule names exists, and no include
# line breaks a rule.
program=src/_VuvoViduVer/MetaGame
quoted() { sed -n "/^set($1\$/,/)/p" cmake/layers.cmake | grep -o '"[^"]*"' | tr -d '"' | tr '\n' ';'; }
rules=$(quoted KEX_PROGRAM_FOLDER_RULES)
loose=$(find "$program" -maxdepth 1 -type f)
[ -z "$loose" ] || { echo "files of $program/ outside its sub-folders:" $loose >&2; exit 1; }
for folder in $(echo "$rules" | tr '; ' '\n\n' | grep -vx 'never' | sort -u); do
    [ -d "$program/$folder" ] || { echo "cmake/layers.cmake names $program/$folder/, which does not exist" >&2; exit 1; }
done
grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]+"_VuvoViduVer/MetaGame/' "$program" | awk \
    -v rules="$rules" -v root="$program/" '
    BEGIN {
        n = split(rules, lines, ";")
        for (i = 1; i <= n; i++) { m = split(lines[i], w, " "); for (j = 3; j <= m; j++) { from[++k] = w[1]; to[k] = w[j] } }
    }
    {
        split($0, parts, ":"); file = substr(parts[1], length(root) + 1)
        target = $0; sub(/^[^"]*"_VuvoViduVer\/MetaGame\//, "", target); sub(/".*/, "", target)
        for (i = 1; i <= k; i++)
            if (index(file, from[i] "/") == 1 && index(target, to[i] "/") == 1) { print "  " parts[1] ":" parts[2] ": " from[i] "/ never includes " to[i] "/"; bad = 1 }
    }
    END { exit bad }' || { echo "include lines the rules of the program's sub-folders bar (cmake/layers.cmake)" >&2; exit 1; }
