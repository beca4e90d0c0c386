/*
 * Checks how the build revision is read from an embedded resource, cached, and put into the
 * version identifier. Each test installs a replacement resource finder and a recorder for the
 * error box, then makes the first revision call. That order matters because the first call fixes
 * the result for the rest of the process, which is also why each test runs in a fresh one.
 */
#include "core/utils_version.h"

#include "core/embedded_resources.h"
#include "support/fresh_process.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// Compared character by character with the reported text, so its spelling has to match the message
// in core exactly.
const std::string missingRevisionText = "Could not find _Game.rev.txt in assembly ressources.";

// Records the boxes core hands to its handler, from any thread.
class BuildErrorBoxes {
public:
    BuildErrorBoxes()
    {
        // The hook captures this object's address and is not reset afterwards, so the recorder
        // must outlive every call that may report an error.
        utils::showBuildErrorBox = [this](const std::string& title, const std::string& message) {
            std::lock_guard guard(_lock);
            _boxes.emplace_back(title, message);
        };
    }
    std::vector<std::pair<std::string, std::string>> boxes() const
    {
        // Returns a copy made under the lock, so the caller can compare it without holding the
        // lock.
        std::lock_guard guard(_lock);
        return _boxes;
    }

private:
    mutable std::mutex _lock;
    std::vector<std::pair<std::string, std::string>> _boxes;
};

std::optional<std::string_view> no_resources(std::string_view)
{
    return std::nullopt;
}

std::optional<std::string_view> revision_with_byte_order_mark(std::string_view name)
{
    // The literal is split after the byte order mark because a hex escape takes in all hex digits
    // that follow; joined, "\xBF1234" would be read as one escape. The view points at static
    // storage and stays valid after the return.
    if (name == "_Game.rev.txt") return std::string_view("\xEF\xBB\xBF" "1234 \n");
    return std::nullopt;
}

} // namespace

TEST(Version, MissingRevisionIsReportedOnceAndLeavesAnEmptyRevision)
{
    run_in_fresh_process([] {
        embedded_resources::finder = no_resources;
        BuildErrorBoxes boxes;

        testing::internal::CaptureStdout();
        EXPECT_EQ(utils::get_build_svn_revision(), "");
        // The empty result is cached like a real one, so this call must not report again.
        EXPECT_EQ(utils::get_build_svn_revision(), "");
        // With no suffix given the identifier uses "-s": "v08" + "-s" + " " + "r" + an empty
        // revision.
        EXPECT_EQ(utils::get_version_identifier(" ", std::nullopt), "v08-s r");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), missingRevisionText + "\n");
        EXPECT_EQ(boxes.boxes(), (std::vector<std::pair<std::string, std::string>>{{"Build Error", missingRevisionText}}));
    });
}

TEST(Version, ConcurrentFirstCallsReportAMissingRevisionOnce)
{
    run_in_fresh_process([] {
        embedded_resources::finder = no_resources;
        BuildErrorBoxes boxes;
        testing::internal::CaptureStdout();
        std::vector<std::thread> threads;
        // Eight threads compete for the first call. All must get the empty revision, while the box
        // recorded once shows that a single one did the reading.
        for (int t = 0; t < 8; ++t) threads.emplace_back([] { EXPECT_EQ(utils::get_build_svn_revision(), ""); });
        for (std::thread& thread : threads) thread.join();
        // Ends the capture and drops the text; the recorded boxes are what is counted here.
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(boxes.boxes().size(), 1u);
    });
}

TEST(Version, PresentRevisionIsReadOnceWithoutItsByteOrderMarkAndUntrimmed)
{
    run_in_fresh_process([] {
        embedded_resources::finder = revision_with_byte_order_mark;
        BuildErrorBoxes boxes;
        EXPECT_EQ(utils::get_build_svn_revision(), "1234 \n");
        embedded_resources::finder = no_resources; // the cached text stays
        EXPECT_EQ(utils::get_version_identifier(" ", std::nullopt), "v08-s r1234 \n");
        // A given suffix replaces "-s", and the separator stands between it and the "r": "v08" +
        // "-x" + "\n" + "r" + "1234 \n".
        EXPECT_EQ(utils::get_version_identifier("\n", "-x"), "v08-x\nr1234 \n");
        EXPECT_EQ(utils::get_version_identifier("", ""), "v08r1234 \n");
        EXPECT_TRUE(boxes.boxes().empty());
    });
}
