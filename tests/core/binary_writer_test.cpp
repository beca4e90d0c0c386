/*
 * Runs a table of writes through BinaryWriter and compares the collected bytes with expectations
 * written out by hand. Each case gets a fresh writer that already holds one marker byte, so a
 * write that replaced earlier output fails just as a wrong layout does. Writer calls can be
 * chained, which lets one case cover several values.
 */
#include "core/binary_writer.h"

#include <gtest/gtest.h>

#include <functional>

using Bytes = std::vector<uint8_t>;

TEST(BinaryWriter, LaysOutEachValueAsTheFormatsReadIt)
{
    // The 7-bit form puts seven bits in each byte and sets the high bit while more follow: 300 = 2
    // x 128 + 44 gives 0x80 + 44 = 0xAC, then 2.
    const struct {
        const char* name;
        std::function<void(BinaryWriter&)> write;
        Bytes expected;
    } cases[] = {
        {"int32 little-endian", [](BinaryWriter& w) { w.int32(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"uint32", [](BinaryWriter& w) { w.uint32(0x01020304); }, {0x04, 0x03, 0x02, 0x01}},
        {"int64", [](BinaryWriter& w) { w.int64(0x0102030405060708); }, {8, 7, 6, 5, 4, 3, 2, 1}},
        {"single", [](BinaryWriter& w) { w.single(1.5f); }, {0x00, 0x00, 0xC0, 0x3F}},
        {"booleans", [](BinaryWriter& w) { w.boolean(true).boolean(false); }, {1, 0}},
        {"7-bit, one group", [](BinaryWriter& w) { w.seven_bit(127); }, {0x7F}},
        {"7-bit, low group first", [](BinaryWriter& w) { w.seven_bit(300); }, {0xAC, 0x02}},
        {"7-bit, five groups", [](BinaryWriter& w) { w.seven_bit(0xFFFFFFFF); }, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
        {"string counts its UTF-8 bytes", [](BinaryWriter& w) { w.string("\xC3\xA9t\xC3\xA9"); }, {5, 0xC3, 0xA9, 't', 0xC3, 0xA9}},
        {"empty string", [](BinaryWriter& w) { w.string(""); }, {0}},
        {"characters of 1 to 4 bytes",
         [](BinaryWriter& w) { w.utf8_char(U'A').utf8_char(U'\u00E9').utf8_char(U'\u20AC').utf8_char(U'\U0001F600'); },
         {'A', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}},
        {"raw bytes", [](BinaryWriter& w) { w.raw({9, 8}).raw(Bytes{7}.data(), 1); }, {9, 8, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BinaryWriter w;
        w.byte(0xAA);  // values append after what is there
        c.write(w);
        Bytes expected = {0xAA};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(w.bytes, expected);
    }
}
