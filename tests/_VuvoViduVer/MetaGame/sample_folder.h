#pragma once
// The sample data folder as the tests read it: the data tool writes it into
// a temporary folder, and a fresh process opens the asset cache over it with
// the program's serializer.

#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "core/utils_threads.h"
#include "framework/data_folders.h"
#include "persistence/asset_cache.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

// Runs the data tool into `root`/data and gives that folder; a tool that
// fails is a test failure showing its output.
inline std::string write_sample_folder(const TempFolder& root)
{
    const std::string data = root / "data";
    const auto tool = test_support::run_program(KEX_MAKE_DATA_FOLDER, {data}, {}, root.path().string(), std::chrono::seconds(60));
    EXPECT_EQ(tool.exitCode, 0) << tool.output;
    return data;
}

// This thread becomes the main one, and the asset cache reads `data`.
inline void open_sample_folder(const std::string& data)
{
    utils::set_as_main_thread();
    program::install_serializer_delegates();
    platform::set_data_folder_for_tests(data);
    asset_cache::init();
}
