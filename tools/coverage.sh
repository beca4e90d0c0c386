#!/bin/sh
# How much of src/ the game itself reaches: builds the program and its tests
# with gcov instrumentation into build/coverage, runs only the tests that start
# the real program on the data tool's folder (the window tests, the sample-game
# and every-object tests, the world tour), and prints the share of lines each
# folder of src/ reached and the functions of src/ none of them reaches.
# Slow (an unoptimised build and every window test); CI does not run it.
# Usage: tools/coverage.sh        KEX_JOBS sets the parallel compiles and tests.
set -e
cd "$(dirname "$0")/.."
command -v gcovr >/dev/null || tools/install_deps.sh
jobs=${KEX_JOBS:-$(nproc)}
build=build/coverage

# -O1 keeps the window tests inside their time limits; atomic counters keep
# the counts of the program's worker threads whole; the linker keeps
# libgcov's dump, which a test's fresh process calls before it ends.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Coverage -DKEX_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS_COVERAGE="-O1 -g1 --coverage -fprofile-update=atomic" \
    -DCMAKE_EXE_LINKER_FLAGS_COVERAGE="--coverage -Wl,-u,__gcov_dump" >/dev/null
cmake --build "$build" -j "$jobs" --target kex4 kex_make_data_folder kex4_other_version metagame_tests gameplay_tests

# Counts of an earlier run would add to this one's.
find "$build" -name '*.gcda' -delete
# Suites of the real program on the sample folder: every Sample* suite, every
# *InTheWindow suite, the every-object level, the tours and the program run as
# its own process. A test that fails still counts what it reached, so the
# report follows either way.
suites='^([A-Za-z]+/)?(Sample[A-Za-z]*|[A-Za-z]*InTheWindow|EveryObject[A-Za-z]*|[A-Za-z]*Tour|ProgramRun)\.'
status=0
(cd "$build" && ctest -R "$suites" -j "$jobs" --output-on-failure) || status=$?

gcovr --root . --object-directory "$build" --filter 'src/' -j "$jobs" \
    --json "$build/coverage.json" "$build" >/dev/null
python3 - "$build/coverage.json" <<'EOF'
import collections, json, sys

files = json.load(open(sys.argv[1]))["files"]
lines = collections.defaultdict(lambda: [0, 0])
unreached = []
for entry in files:
    path = entry["file"]
    parts = path.split("/")
    # One row per folder of src/, and one per sub-folder of the program's
    # folder (src/_VuvoViduVer/MetaGame/screens/options has a row of its own).
    folder = "/".join(parts[1:-1] if parts[1].startswith("_") else parts[1:2])
    counted = [line for line in entry["lines"] if not line.get("gcovr/noncode") and not line.get("gcovr/excluded")]
    lines[folder][0] += sum(1 for line in counted if line["count"] > 0)
    lines[folder][1] += len(counted)
    for function in entry.get("functions", []):
        if function["execution_count"] == 0:
            unreached.append((path, function["lineno"], function["name"]))

print(f"{'folder of src/':40} {'lines reached':>14} {'of':>8} {'share':>7}")
total = [0, 0]
for folder in sorted(lines):
    reached, counted = lines[folder]
    total[0] += reached
    total[1] += counted
    print(f"{folder:40} {reached:14} {counted:8} {100 * reached / max(counted, 1):6.1f}%")
print(f"{'all of src/':40} {total[0]:14} {total[1]:8} {100 * total[0] / max(total[1], 1):6.1f}%")
print()
print(f"Functions of src/ no such test reaches ({len(unreached)}):")
for path, lineno, name in sorted(unreached):
    print(f"  {path}:{lineno}  {name}")
EOF
exit $status
