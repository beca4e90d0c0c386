// A data folder whose shader files are damaged, tried on the real program:
// each shader the program draws with (the framework's own table of them)
// missing, empty or cut in half ends the start with the file's error and
// exit code 1, never with an abort, however the failure reaches the frame
// that asked for the shader and the shutdown after it.

#include "_VuvoViduVer/MetaGame/program_folders.h"
#include "framework/framework_shader_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>

namespace fs = std::filesystem;

namespace {

struct Damage {
    const char* name;
    void (*apply)(const std::string& file);
    // The error the program prints, for the shader's asset path.
    std::string (*message)(const std::string& assetPath);
};

const Damage damages[] = {
    {"removed", [](const std::string& file) { fs::remove(file); },
     [](const std::string& path) { return "Asset Stream not found " + path + " of type ShaderProxy"; }},
    {"emptied", [](const std::string& file) { fs::resize_file(file, 0); },
     [](const std::string& path) { return "Error loading \"" + path + "\". The content file ends before its content does."; }},
    {"cut", [](const std::string& file) { fs::resize_file(file, fs::file_size(file) / 2); },
     [](const std::string& path) { return "Error loading \"" + path + "\". The content file ends before its content does."; }},
};

struct Outcome {
    std::string name;
    std::string expected;
    test_support::ProgramRun run;
};

Outcome run_with_damaged_shader(const std::string& writtenData, std::string_view assetPath, const Damage& damage)
{
    ProgramFolders folders(writtenData);
    const std::string path(assetPath);
    const std::string file = folders.data + "/" + path + ".xnb";
    Outcome outcome{path + " " + damage.name, damage.message(path), {}};
    if (!fs::exists(file)) {
        outcome.run.output = "the data folder has no " + file;
        return outcome;
    }
    damage.apply(file);
    outcome.run = folders.run({"-frames", "600"});
    return outcome;
}

}  // namespace

TEST(StartUpContentFailures, EveryShaderRemovedEmptiedOrCutEndsTheStartWithItsErrorAndExitCodeOne)
{
    const ProgramFolders written;
    std::vector<std::function<Outcome()>> cases;
    for (const fna::ShaderLayout& layout : fna::known_shader_layouts())
        for (const Damage& damage : damages)
            cases.push_back([&, path = layout.path] { return run_with_damaged_shader(written.data, path, damage); });
    ASSERT_FALSE(cases.empty());
    // Each case is a process of its own; a few run at once.
    constexpr size_t atOnce = 6;
    for (size_t first = 0; first < cases.size(); first += atOnce) {
        std::vector<std::future<Outcome>> running;
        for (size_t i = first; i < std::min(cases.size(), first + atOnce); ++i)
            running.push_back(std::async(std::launch::async, cases[i]));
        for (auto& future : running) {
            const Outcome outcome = future.get();
            const test_support::ProgramRun& run = outcome.run;
            EXPECT_FALSE(run.timedOut) << outcome.name;
            EXPECT_EQ(run.endingSignal, 0) << outcome.name << "\n" << run.output;
            EXPECT_EQ(run.exitCode, 1) << outcome.name << "\n" << run.output;
            EXPECT_NE(run.output.find(outcome.expected), std::string::npos)
                << outcome.name << ": no \"" << outcome.expected << "\" in\n" << run.output;
            EXPECT_EQ(run.output.find("terminate called"), std::string::npos) << outcome.name << "\n" << run.output;
        }
    }
}
