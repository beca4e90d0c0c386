#pragma once
// The program's command line. The game's own switches: "-console" (keep the
// console, touch no data folder before the window exists), "-safe" (no probe
// of the GPU compute library). Ours for running without a desktop:
// "-headless" (no window: the recording device; message boxes are printed
// on standard error, as nobody could close them), "-frames N" (end after N
// frames drawn), "-data FOLDER" (the data folder, in place of "../data")
// and "-fault KIND" (fail on purpose once started, deliberate_faults.h).
// Anything else ("+connect_lobby ...", "-noonline") is left to whoever reads
// it. A "-frames", "-data" or "-fault" without a valid value raises
// ArgumentException.
//
// Plain values. Any thread.

#include "_VuvoViduVer/MetaGame/program/deliberate_faults.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace program {

struct ProgramArguments {
    std::vector<std::string> all;
    bool console = false;
    bool safe = false;
    bool headless = false;
    std::optional<int64_t> frameLimit;
    std::optional<std::string> dataFolder;
    std::optional<DeliberateFault> fault;

    bool contains(const std::string& argument) const;
};

ProgramArguments parse_arguments(std::vector<std::string> args);

}  // namespace program
