/*
 * Feeds DropTally a scripted clock and checks both its answers and its log. take returns true when
 * the caller may write a line for this drop; otherwise the drop is counted by reason, and a later
 * take or flush logs the count as a summary once the sender's second is over.
 */
#include "core/drop_tally.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace {

TEST(DropTally, ASenderGetsALineASecondAndTheRestIsCountedPerReason)
{
    utils::DropTally tally("online", utils::LogImportanceEnum::warning, "dropped from");
    const struct {
        uint64_t sender;
        const char* reason;
        int64_t nowMs;
        bool lineNow;
    } drops[] = {
        {7, "truncated", 0, true},       // first from 7
        {7, "truncated", 10, false},     // same second: counted
        {7, "bad header", 999, false},
        {8, "truncated", 500, true},     // another sender has its own second
        {7, "bad header", 999, false},
        {7, "truncated", 1000, true},    // a second on: the summary, then its own line
        {7, "truncated", 1500, false},
    };
    // Opened before the drops, because the take at 1000 already logs a summary.
    const LogLinesSince since;
    for (const auto& d : drops) EXPECT_EQ(tally.take(d.sender, "port " + std::to_string(d.sender), d.reason, d.nowMs), d.lineNow) << d.nowMs;
    // 7's last line was at 1000, so 1999 is 999 ms on and 2000 completes the second. 8 had nothing
    // counted and gets no summary.
    tally.flush(1999);  // 7's second is not over
    tally.flush(2000);
    tally.flush(3100);  // nothing left: 7 and 8 are forgotten
    EXPECT_EQ(since.lines(), (std::vector<std::string>{
                                 "[online] dropped from port 7: 3 more since its last line (truncated 1, bad header 2)",
                                 "[online] dropped from port 7: 1 more since its last line (truncated 1)",
                             }));
    EXPECT_TRUE(tally.take(7, "port 7", "truncated", 3100));
}

TEST(DropTally, SendersBeyondTheLimitShareOneLine)
{
    utils::DropTally tally("online", utils::LogImportanceEnum::warning, "dropped from");
    for (uint64_t sender = 0; sender < utils::DropTally::maxSenders; ++sender) EXPECT_TRUE(tally.take(sender, "s", "r", 0));
    // Senders past the limit share one second and one count, so 100001 is held back by 100000's
    // line.
    EXPECT_TRUE(tally.take(100000, "late", "r", 0));  // the first of the others
    EXPECT_FALSE(tally.take(100001, "later", "r", 0));
    const LogLinesSince since;
    tally.flush(1000);
    EXPECT_EQ(since.lines(), std::vector<std::string>{"[online] dropped from other senders: 1 more since its last line (r 1)"});
}

}  // namespace
