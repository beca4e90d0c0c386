/*
 * Checks which bank names load_bank and unload_bank hand to the native layer, read back from its
 * record of calls. That record outlives a single test, so a test notes its size first and compares
 * what was added after that point. The cases cover the change to the first letter, empty names,
 * and several threads loading at once.
 */
#include "platform/wwise.h"
#include "platform/wwise_native.h"

#include <gtest/gtest.h>

#include <thread>

using Wwise::RecordedBankCall;

namespace {

std::vector<RecordedBankCall> calls_since(size_t start)
{
    // Works on one local copy, so both iterators of the slice belong to the same container.
    auto all = Wwise::native_wwise_recorded_bank_calls();
    return {all.begin() + static_cast<std::ptrdiff_t>(start), all.end()};
}

}  // namespace

TEST(WwiseBanks, FirstLetterIsUpperCasedAndEmptyNamesDoNothing)
{
    const size_t start = Wwise::native_wwise_recorded_bank_calls().size();
    EXPECT_TRUE(Wwise::load_bank("core.bnk"));
    EXPECT_TRUE(Wwise::load_bank("Music.bnk"));
    EXPECT_TRUE(Wwise::load_bank("\xC3\xA9t\xC3\xA9.bnk"));  // only a to z change
    EXPECT_TRUE(Wwise::unload_bank("zone_ambiance"));
    EXPECT_TRUE(Wwise::load_bank("x"));
    // An empty name returns false and leaves no entry: seven calls are made, five are expected in
    // the record.
    EXPECT_FALSE(Wwise::load_bank(""));
    EXPECT_FALSE(Wwise::unload_bank(""));
    using K = RecordedBankCall::Kind;
    const std::vector<RecordedBankCall> expected = {{K::load, "Core.bnk"},
                                                    {K::load, "Music.bnk"},
                                                    {K::load, "\xC3\xA9t\xC3\xA9.bnk"},
                                                    {K::unload, "Zone_ambiance"},
                                                    {K::load, "X"}};
    EXPECT_EQ(calls_since(start), expected);
    EXPECT_EQ(Wwise::native_wwise_get_total_memory(), 0);
}

TEST(WwiseBanks, CallsFromSeveralThreadsAreAllRecordedInEachThreadsOrder)
{
    const size_t start = Wwise::native_wwise_recorded_bank_calls().size();
    constexpr int threadCount = 4;
    constexpr int callsPerThread = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < callsPerThread; ++i) Wwise::load_bank("t" + std::to_string(t) + "_" + std::to_string(i));
        });
    }
    for (auto& thread : threads) thread.join();

    const auto calls = calls_since(start);
    ASSERT_EQ(calls.size(), static_cast<size_t>(threadCount * callsPerThread));
    std::vector<int> next(threadCount, 0);
    for (const auto& call : calls) {
        // Threads may interleave freely, so a counter per thread checks the order. The thread
        // number is read as one digit, which limits threadCount to ten.
        const int t = call.bankName[1] - '0';
        EXPECT_EQ(call.bankName, "T" + std::to_string(t) + "_" + std::to_string(next[static_cast<size_t>(t)]++));
    }
}
