// Crash reports of the real program, made to fail on purpose ("-fault"):
// an error escaping the frame loop and each fatal signal leave a report in
// the save folder that names the function that failed, among the frames of
// the thread it failed on.

#include "_VuvoViduVer/MetaGame/program_folders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <future>

namespace {

// The text after `marker` up to the end of the report, or none.
std::string text_after(const std::string& report, const std::string& marker)
{
    const size_t at = report.find(marker);
    return at == std::string::npos ? std::string() : report.substr(at + marker.size());
}

struct Report {
    test_support::ProgramRun run;
    std::vector<std::string> files;
    std::string text;
};

Report run_failing(const std::string& writtenData, const std::string& fault)
{
    ProgramFolders folders(writtenData);
    Report report;
    report.run = folders.run({"-fault", fault, "-frames", "600"});
    report.files = folders.saved_files("crash_");
    if (report.files.size() == 1) report.text = read_text_file(folders.saveFolder + "/" + report.files[0]);
    return report;
}

}  // namespace

TEST(CrashReportRun, AnErrorEscapingTheFrameLoopIsReportedWithTheFramesWhereItWasMade)
{
    const ProgramFolders written;
    const Report report = run_failing(written.data, "error");
    EXPECT_EQ(report.run.exitCode, 1) << report.run.output;
    ASSERT_EQ(report.files.size(), 1u) << report.run.output;
    EXPECT_TRUE(report.text.starts_with("Smells like Burned Chicken!")) << report.text;
    // The error, then its frames, innermost first, each with its place.
    const std::string frames =
        text_after(report.text, "InvalidOperationException The program failed on purpose (-fault error). \r\n ");
    ASSERT_FALSE(frames.empty()) << report.text;
    // The function that failed (or its part the compiler keeps apart, "[clone .cold]").
    const size_t failing = frames.find("   at program::fail_on_purpose(program::DeliberateFault)");
    EXPECT_NE(failing, std::string::npos) << frames;
    EXPECT_NE(frames.find("deliberate_faults.cpp:line ", failing), std::string::npos) << frames;
    const size_t loop = frames.find("   at program::Main(", failing);
    EXPECT_NE(loop, std::string::npos) << frames;
    EXPECT_NE(frames.find("   at main in ", loop), std::string::npos) << frames;
}

TEST(CrashReportRun, AFatalSignalWritesAReportNamingTheFaultingFunctionThenEndsTheProcessByIt)
{
    const ProgramFolders written;
    struct Case {
        const char* fault;
        int signal;
        const char* line;
    };
    const Case cases[] = {{"segv", SIGSEGV, "Fatal signal SIGSEGV (segmentation fault) at address 0x0 \r\n "},
                          {"abort", SIGABRT, "Fatal signal SIGABRT (aborted)"},
                          {"fpe", SIGFPE, "Fatal signal SIGFPE (arithmetic fault) at address 0x"},
                          {"bus", SIGBUS, "Fatal signal SIGBUS (bus error) at address 0x"}};
    std::vector<std::future<Report>> running;
    for (const Case& c : cases)
        running.push_back(std::async(std::launch::async, [&written, fault = c.fault] { return run_failing(written.data, fault); }));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Report report = running[i].get();
        EXPECT_FALSE(report.run.timedOut) << c.fault;
        EXPECT_EQ(report.run.endingSignal, c.signal) << c.fault << "\n" << report.run.output;
        ASSERT_EQ(report.files.size(), 1u) << c.fault << "\n" << report.run.output;
        EXPECT_TRUE(report.text.starts_with("Smells like Burned Chicken!")) << c.fault;
        EXPECT_NE(report.text.find("No game dump could be written: the game stopped on a fatal signal."), std::string::npos)
            << c.fault;
        const std::string frames = text_after(report.text, c.line);
        EXPECT_FALSE(frames.empty()) << c.fault << "\n" << report.text;
        // The program's symbols as the linker names them: the function's name is in the mangled one.
        const size_t failing = frames.find("fail_on_purpose");
        EXPECT_NE(failing, std::string::npos) << c.fault << "\n" << report.text;
        const size_t line = frames.rfind('\n', failing) + 1;
        EXPECT_NE(frames.substr(line, failing - line).find("   at "), std::string::npos) << c.fault << "\n" << report.text;
        EXPECT_NE(frames.find("4Main", failing), std::string::npos) << c.fault << ": no program::Main below\n" << report.text;
        EXPECT_TRUE(report.text.ends_with("\r\n\r\nLinux")) << c.fault;
        // And on the console, for whoever started it there.
        EXPECT_NE(report.run.output.find(c.line), std::string::npos) << c.fault << "\n" << report.run.output;
        EXPECT_NE(report.run.output.find("Crash report written to "), std::string::npos) << c.fault;
    }
}
