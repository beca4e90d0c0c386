#include "_VuvoViduVer/MetaGame/program_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

ProgramFolders::ProgramFolders()
{
    std::filesystem::create_directories(home);
    const auto tool = test_support::run_program(KEX_MAKE_DATA_FOLDER, {data}, {}, root.path().string(), std::chrono::seconds(60));
    EXPECT_EQ(tool.exitCode, 0) << tool.output;
}

ProgramFolders::ProgramFolders(const std::string& dataFolder)
{
    std::filesystem::create_directories(home);
    std::filesystem::copy(dataFolder, data, std::filesystem::copy_options::recursive);
}

test_support::ProgramRun ProgramFolders::run(std::vector<std::string> args, bool headless,
                                             const std::optional<test_support::SignalAfterOutput>& signal)
{
    if (headless) args.push_back("-headless");
    args.insert(args.end(), {"-data", data});
    std::vector<std::string> environment = {"HOME=" + home, "XDG_DATA_HOME=", "LANG=C", "LC_ALL=", "LC_MESSAGES="};
    // Nobody answers a headless run's boxes: with no display they are
    // logged and answer no choice.
    if (headless) environment.insert(environment.end(), {"DISPLAY=", "WAYLAND_DISPLAY="});
    // Mesa and D-Bus, loaded by SDL for a window, leave allocations that
    // LeakSanitizer cannot attribute; the headless runs keep leak checks.
    if (!headless) environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    return test_support::run_program(KEX4_PROGRAM, args, environment, root.path().string(), std::chrono::seconds(180), signal);
}

std::vector<std::string> ProgramFolders::saved_files(const std::string& prefix) const
{
    std::vector<std::string> names;
    if (!std::filesystem::is_directory(saveFolder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(saveFolder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}
