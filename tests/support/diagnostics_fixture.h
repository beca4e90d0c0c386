#pragma once
// DiagnosticsFixture: what the tests of crash reports, game dumps and replay
// files share: a fresh save folder (TestSaveFolder), the record model, the
// file clock fixed at 2026-12-15 20:50:25 local time, the test's thread as
// the main thread, and no name context or
// dump readers left from another test. Everything is put back afterwards.

#include "_VuvoViduVer/MetaGame/shell/dump_file_names.h"
#include "_VuvoViduVer/MetaGame/shell/game_dump_file.h"
#include "core/utils_files.h"
#include "core/utils_threads.h"
#include "support/asset_test_records.h"
#include "support/test_save_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

class DiagnosticsFixture : public testing::Test {
protected:
    DiagnosticsFixture() : _previousClock(utils::file_helper_environment().local_now)
    {
        test_support::install_asset_record_model();
        utils::set_as_main_thread();
        utils::file_helper_environment().local_now = [] { return utils::LocalDateTime{2026, 12, 15, 20, 50, 25}; };
    }
    ~DiagnosticsFixture() override
    {
        utils::file_helper_environment().local_now = _previousClock;
        program::dumpNameContextHandler = [] { return program::DumpNameContext(); };
        game_dump::readers = game_dump::Readers();
    }

    // The names of the files in the save folder (and in a sub-folder), sorted.
    std::vector<std::string> saved_files(const std::string& subFolder = "") const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path(subFolder)))
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TestSaveFolder folder;

private:
    std::function<utils::LocalDateTime()> _previousClock;
};
