// The bank reader against our writer's banks and every way a file can be
// damaged; the engine keeps a damaged bank's events silent.
#include "sound_engine/bank_files.h"
#include "sound_engine/sound_bank_reader.h"
#include "sound_engine/sound_bank_writer.h"
#include "sound_engine/wwise_native.h"
#include "support/log_capture.h"
#include "test_bank.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

using namespace test_bank;

namespace {

// Built anew on each call, so a test can damage its copy without touching another's.
std::vector<uint8_t> bank_bytes() { return write_bank(make_bank()); }

}  // namespace

TEST(SoundBankReader, ReadsWhatTheWriterWrote)
{
    const std::vector<uint8_t> bytes = bank_bytes();
    std::string error;
    const std::optional<Bank> bank = read_bank(bytes, error);
    ASSERT_TRUE(bank) << error;
    // Writing the bank back and comparing bytes covers whatever the writer stores, without a check
    // for each field.
    EXPECT_EQ(write_bank(*bank), bytes);
    EXPECT_EQ(bank->events.size(), make_bank().events.size());
    EXPECT_EQ(bank->tracks[1].cues[0].id, 7);
}

TEST(SoundBankReader, EveryTruncationIsRefusedWithAReason)
{
    const std::vector<uint8_t> bytes = bank_bytes();
    // Tries each length from 0 to 64, where the leading fields lie, then goes on in steps of 97
    // (161, 258 and so on) to keep the test quick. The full length is left out because it is
    // valid.
    for (size_t size = 0; size < bytes.size(); size += size < 64 ? 1 : 97) {
        std::string error;
        EXPECT_FALSE(read_bank(std::span(bytes).first(size), error)) << size;
        EXPECT_FALSE(error.empty()) << size;
    }
}

TEST(SoundBankReader, DamagedFieldsAreRefused)
{
    // Overwrites bytes in place and keeps the length, so a refusal comes from the value and not
    // from a short file. The patch must fit inside the bank, as memcpy checks nothing.
    const auto patched = [](size_t at, std::vector<uint8_t> with) {
        std::vector<uint8_t> bytes = bank_bytes();
        std::memcpy(bytes.data() + at, with.data(), with.size());
        return bytes;
    };
    // Lowest byte first, as the file stores its numbers: 2 becomes 02 00 00 00.
    const auto u32 = [](uint32_t v) {
        return std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    };
    std::vector<uint8_t> trailing = bank_bytes();
    trailing.push_back(0);
    // The offsets follow the writer's layout, so a field added or moved near the start of the file
    // means changing them here too. Each label names the field its patch hits.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"foreign", {'R', 'I', 'F', 'F', 0, 0, 0, 0}},
        {"another version", patched(4, u32(2))},
        {"a huge sound count", patched(8, u32(0xFFFFFFFF))},
        {"a sample rate of zero", patched(12, u32(0))},
        {"three channels", patched(16, {3})},
        {"an unknown bus", patched(18, {9})},
        {"a pitch that is no number", patched(24, u32(std::bit_cast<uint32_t>(std::nanf(""))))},
        {"bytes after the end", trailing},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(read_bank(c.bytes, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(SoundBankReader, NodesMayOnlyNameEarlierNodesAndExistingSounds)
{
    // One fault per round, each in a fresh bank. The writer has to let these through, since it is
    // the reader that must refuse them; index 99 lies beyond the test bank's sounds and nodes.
    for (int fault = 0; fault < 3; ++fault) {
        Bank bank = make_bank();
        if (fault == 0) bank.nodes[4].children.push_back(4);  // itself: a cycle
        if (fault == 1) bank.nodes[0].sound = 99;
        if (fault == 2) bank.events[0].actions[0].node = 99;
        std::string error;
        EXPECT_FALSE(read_bank(write_bank(bank), error)) << fault;
    }
}

TEST(SoundBankFiles, ABankNameResolvesInsideTheDataFolderOnly)
{
    EXPECT_EQ(Wwise::detail::bank_path("data", "Core.bnk"), "data/Core.bnk");
    EXPECT_EQ(Wwise::detail::bank_path("data/", "stages/Decor"), "data/stages/Decor.bnk");
    // Some of these would still end up inside the folder, such as "./x.bnk" and "a//b.bnk". They
    // are refused as well: a name must consist of plain parts joined by single forward slashes.
    for (const char* outside : {"", "../Core.bnk", "/etc/passwd", "a/../../b.bnk", "a//b.bnk", "./x.bnk", "C:\\x.bnk",
                                "a\\..\\b", "stages/"})
        EXPECT_FALSE(Wwise::detail::bank_path("data", outside)) << outside;
}

TEST(SoundBankFiles, ADamagedBankIsOneDataErrorAndItsEventsStaySilent)
{
    TempFolder folder("kex_sound_");
    std::vector<uint8_t> damaged = bank_bytes();
    damaged.resize(damaged.size() / 2);
    write_file(folder / "Damaged.bnk", damaged);
    Wwise::native_wwise_destroy();
    Wwise::native_wwise_init(folder.path().string());
    // From here time moves only through render, so the silence below is measured on samples the
    // test asked for itself.
    Wwise::offline::take_clock();
    LogLinesSince log;
    EXPECT_FALSE(Wwise::native_wwise_loadbank("Damaged.bnk"));
    EXPECT_FALSE(Wwise::native_wwise_loadbank("Damaged.bnk"));
    EXPECT_FALSE(Wwise::native_wwise_loadbank("../Damaged.bnk"));
    Wwise::native_wwise_post_event_with_id("Play_A", Wwise::globalGameObjectId);
    std::vector<float> out(1024);
    Wwise::offline::render(out);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }));
    const std::vector<std::string> lines = log.lines();
    // Three refused loads and one post give two lines: the repeated load of the same bank adds
    // none, and neither does the event. The rfind calls with position 0 test how a line begins.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("[DataError] [Sound bank Damaged.bnk] a count of", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("[DataError] [Sound bank ../Damaged.bnk]", 0), 0u) << lines[1];
    Wwise::native_wwise_destroy();
}
