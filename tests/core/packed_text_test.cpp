/*
 * Pins the text form that pack_to_string writes and unpack_from_string reads back for floats,
 * ints, bytes and optional strings. Numbers are joined by a space and strings by a comma, while
 * the readers also take looser input. The type and number of the outputs decide how missing, empty
 * and extra pieces are treated, so the same text can succeed for one call and raise for another.
 */
#include "core/packed_text.h"
#include "support/alloc_counter.h"

#include <gtest/gtest.h>

#include <thread>

TEST(PackedText, Packing)
{
    EXPECT_EQ(utils::pack_to_string(1.5f, -2.0f), "1.5 -2");
    EXPECT_EQ(utils::pack_to_string(0.1f, 3.0f), "0.1 3");
    EXPECT_EQ(utils::pack_to_string(1.0f, 2.0f, 3.0f, 4.0f), "1 2 3 4");
    // Bytes must be formatted as numbers: uint8_t is a character type, so plain character output
    // would write 255 as a single raw char.
    EXPECT_EQ(utils::pack_to_string(uint8_t{255}, uint8_t{128}, uint8_t{0}, uint8_t{255}), "255 128 0 255");
    EXPECT_EQ(utils::pack_to_string(10, -3), "10 -3");
    EXPECT_EQ(utils::pack_to_string(1, 2, 3), "1 2 3");
    EXPECT_EQ(utils::pack_to_string("a", "b"), "a,b");
    EXPECT_EQ(utils::pack_to_string("a", std::nullopt), "a");
    // The comma stays when the first string is missing, so "b" keeps its place as the second. With
    // only the first present, no comma is written.
    EXPECT_EQ(utils::pack_to_string(std::nullopt, "b"), ",b");
}

TEST(PackedText, UnpackingReadsBackWhatWasPacked)
{
    float a = 0, b = 0, c = 0, d = 0;
    utils::unpack_from_string(utils::pack_to_string(0.1f, 3.0f), a, b);
    EXPECT_EQ(a, 0.1f);
    EXPECT_EQ(b, 3.0f);
    utils::unpack_from_string("1, 2, 3, 4", a, b, c, d);
    EXPECT_EQ(a + b + c + d, 10.0f);
    utils::unpack_from_string("5", a, b);  // one piece feeds both
    EXPECT_EQ(a, 5.0f);
    EXPECT_EQ(b, 5.0f);
    utils::unpack_from_string("7,8,9 10 11", a, b, c);  // extra pieces ignored
    EXPECT_EQ(c, 9.0f);

    int32_t i = 0, j = 0, k = 0, l = 0;
    utils::unpack_from_string("1 2 3 4", i, j, k, l);
    EXPECT_EQ(l, 4);
    utils::unpack_from_string(" 10,, -3 ", i, j);  // empty pieces dropped for two and three
    EXPECT_EQ(i, 10);
    EXPECT_EQ(j, -3);

    uint8_t r = 0, g = 0, bl = 0, al = 0;
    utils::unpack_from_string("255 128 -0 1", r, g, bl, al);
    // The bytes are promoted to int before adding, so 255 + 128 + 0 + 1 gives 384 without
    // wrapping.
    EXPECT_EQ(r + g + bl + al, 384);

    std::optional<std::string> first, second;
    utils::unpack_from_string("a", first, second);
    EXPECT_EQ(first, "a");
    EXPECT_EQ(second, std::nullopt);
    utils::unpack_from_string("a,b,c", first, second);
    EXPECT_EQ(second, "b");
    // A lone comma separates two empty strings, which differ from the nullopt that a missing piece
    // gives.
    utils::unpack_from_string(",", first, second);
    EXPECT_EQ(first, "");
    EXPECT_EQ(second, "");
}

TEST(PackedText, UnpackingErrorsKeepTheOutputsAlreadyRead)
{
    float a = 0, b = 0, c = 0;
    // The first output is written before the second piece is found to be missing, so a holds 5
    // after the throw.
    EXPECT_THROW(utils::unpack_from_string("5", a, b, c), IndexOutOfRangeException);
    EXPECT_EQ(a, 5.0f);
    EXPECT_THROW(utils::unpack_from_string("", a, b), IndexOutOfRangeException);
    EXPECT_THROW(utils::unpack_from_string("1 x 3", a, b, c), FormatException);

    int32_t i = 0, j = 0, k = 0, l = 0;
    EXPECT_THROW(utils::unpack_from_string("1, 2, 3, 4", i, j, k, l), FormatException);  // empty piece kept
    EXPECT_EQ(i, 1);
    // One more than INT32_MAX: well-formed digits outside the type's range overflow, while text
    // that is no integer, such as 1.0 for a byte, is a format error.
    EXPECT_THROW(utils::unpack_from_string("1 2147483648", i, j), OverflowException);
    EXPECT_THROW(utils::unpack_from_string("1 2", i, j, k), IndexOutOfRangeException);

    uint8_t r = 0, g = 0, bl = 0, al = 0;
    EXPECT_THROW(utils::unpack_from_string("0 0 0 256", r, g, bl, al), OverflowException);
    EXPECT_THROW(utils::unpack_from_string("0 0 -1 0", r, g, bl, al), OverflowException);
    EXPECT_THROW(utils::unpack_from_string("0 0 1.0 0", r, g, bl, al), FormatException);
}

TEST(PackedText, PackingReusesTheThreadsBuilder)
{
    utils::pack_to_string(1.0f, 2.0f);  // makes this thread's builder
    std::string text;
    AllocationCounter counter;
    text = utils::pack_to_string(1, 2);
    EXPECT_LE(counter.count(), 1u);  // the returned text only (short texts need none)
    std::string other;
    std::thread([&] { other = utils::pack_to_string(3, 4); }).join();
    EXPECT_EQ(other, "3 4");
    EXPECT_EQ(text, "1 2");
}
