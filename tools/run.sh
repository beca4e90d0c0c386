#!/bin/sh
# Fresh machine to running program: install packages, build the program and
# the data-folder tool (and only what they need: no tests, no benchmarks),
# write a minimal data folder (build/data) when there is none, and run the
# program on it. With a display it opens a window (full screen by default);
# without one it runs under a private Xvfb when xvfb-run is there, else
# headless. Extra arguments go to the program, for example "-frames 600" to
# end after 600 frames or "-headless" to run without a window.
set -e
cd "$(dirname "$0")/.."
tools/install_deps.sh
tools/build.sh release kex4 kex_make_data_folder
[ -f build/data/bigfile ] || build/release/kex_make_data_folder build/data
if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
    exec build/release/kex4 -data build/data "$@"
elif command -v xvfb-run >/dev/null 2>&1; then
    exec xvfb-run -a -s "-screen 0 1280x800x24" build/release/kex4 -data build/data "$@"
else
    exec build/release/kex4 -headless -data build/data "$@"
fi
