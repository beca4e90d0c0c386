#!/bin/sh
# Run as a test: each project library needs only symbols that lower ones
# define (cmake/layers.cmake). Include scans miss what this catches: a class
# declared low whose functions or vtable are defined high. A symbol defined
# nowhere in the project (the standard library, SDL, ...) is not checked.
# Usage: check_link_layers.sh NM RANK:LIBRARY...
set -e
nm=$1
shift
for entry in "$@"; do
    rank=${entry%%:*}
    library=${entry#*:}
    "$nm" -g --defined-only "$library" 2>/dev/null | awk -v r="$rank" -v l="$library" 'NF == 3 { print "D", r, l, $3 }'
    "$nm" -g --undefined-only "$library" 2>/dev/null | awk -v r="$rank" -v l="$library" 'NF == 2 { print "U", r, l, $2 }'
done | awk '
    $1 == "D" { if (!($4 in low) || $2 + 0 < low[$4] + 0) { low[$4] = $2; where[$4] = $3 } ; own[$3 SUBSEP $4] = 1; next }
    { need[++n] = $0 }
    END {
        for (i = 1; i <= n; i++) {
            split(need[i], f, " "); symbol = f[4]
            if (!(symbol in low) || own[f[3] SUBSEP symbol]) continue
            if (low[symbol] + 0 >= f[2] + 0) { print "  " f[3] " needs " symbol " from " where[symbol]; bad++ }
        }
        if (bad) { print bad " symbols needed from a library that is not lower (cmake/layers.cmake)"; exit 1 }
    }'
