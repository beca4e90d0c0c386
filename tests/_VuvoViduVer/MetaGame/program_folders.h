#pragma once
// The real program as a process, headless unless asked, over a data folder
// of its own: one the data tool writes, or a copy of one written before (so
// many runs over damaged copies cost one tool run); a home for its save
// folder; standard output and error gathered (support/run_program.h).

#include "support/run_program.h"
#include "support/temp_folder.h"

#include <optional>
#include <string>
#include <vector>

struct ProgramFolders {
    TempFolder root;
    std::string data = root / "data";
    std::string home = root / "home";
    std::string saveFolder = home + "/.local/share/Kexorin 4 Save and Config";

    // The data tool's folder.
    ProgramFolders();
    // A copy of `dataFolder`.
    explicit ProgramFolders(const std::string& dataFolder);

    test_support::ProgramRun run(std::vector<std::string> args, bool headless = true,
                                 const std::optional<test_support::SignalAfterOutput>& signal = std::nullopt);
    // The names of the save folder's files starting with `prefix`, sorted.
    std::vector<std::string> saved_files(const std::string& prefix) const;
};
