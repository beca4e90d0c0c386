/*
 * Checks number text in both directions and its independence from the locale. Formatting uses the
 * shortest digits that still identify the value; parsing accepts surrounding blanks and a sign,
 * and separates malformed text from integers out of range. A bit-level sweep then joins both
 * halves for singles.
 */
#include "core/number_text.h"
#include "core/packed_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

TEST(NumberText, SingleTextIsShortestRoundTripInTheGeneralFormat)
{
    struct Case {
        float value;
        const char* text;
    };
    const float maxFloat = std::numeric_limits<float>::max();
    // Plain or exponent form does not depend on size alone: 16777216 stays plain although it is
    // larger than 1e7, which prints as 1E+07.
    for (const Case& c : {Case{1.5f, "1.5"}, Case{-2.0f, "-2"}, Case{0.1f, "0.1"}, Case{3.0f, "3"}, Case{0.0f, "0"},
                          Case{-0.0f, "-0"}, Case{1e-4f, "0.0001"}, Case{1.5e-5f, "1.5E-05"}, Case{1234567.0f, "1234567"},
                          Case{1e7f, "1E+07"}, Case{16777216.0f, "16777216"}, Case{1e8f, "1E+08"}, Case{123.456f, "123.456"},
                          Case{maxFloat, "3.4028235E+38"}, Case{1e-45f, "1E-45"}, Case{-0.75f, "-0.75"},
                          Case{std::numeric_limits<float>::infinity(), "Infinity"},
                          Case{-std::numeric_limits<float>::infinity(), "-Infinity"}, Case{std::nanf(""), "NaN"}}) {
        EXPECT_EQ(utils::to_string(c.value), c.text);
    }
}

TEST(NumberText, DoubleAndIntegerText)
{
    EXPECT_EQ(utils::to_string(1e20), "1E+20");
    EXPECT_EQ(utils::to_string(123456789012345.0), "123456789012345");
    EXPECT_EQ(utils::to_string(1e15), "1E+15");
    EXPECT_EQ(utils::to_string(0.1), "0.1");
    // Widening keeps the float's error, about 1.5e-9, and the double text has to show it.
    EXPECT_EQ(utils::to_string(static_cast<double>(0.1f)), "0.10000000149011612");
    EXPECT_EQ(utils::to_string(int32_t{-2147483647 - 1}), "-2147483648");
    EXPECT_EQ(utils::to_string(uint8_t{255}), "255");
    const Fix half(0x8000);
    EXPECT_EQ(utils::to_string(half), half.ToString());
}

TEST(NumberText, ParsingSingles)
{
    struct Case {
        const char* text;
        float value;
    };
    for (const Case& c : {Case{"1", 1.0f}, Case{" -2.5 ", -2.5f}, Case{"+3", 3.0f}, Case{".5", 0.5f}, Case{"5.", 5.0f},
                          Case{"1e3", 1000.0f}, Case{"1.5E-2", 0.015f}, Case{"0.1", 0.1f}, Case{"1e-50", 0.0f},
                          Case{"-1e-50", -0.0f}, Case{"3.4028235E+38", std::numeric_limits<float>::max()},
                          Case{"1e39", std::numeric_limits<float>::infinity()},
                          Case{"-1e400", -std::numeric_limits<float>::infinity()},
                          Case{"infinity", std::numeric_limits<float>::infinity()},
                          Case{"-Infinity", -std::numeric_limits<float>::infinity()}}) {
        const float parsed = number_text::parse_single(c.text);
        // Bits are compared so that -1e-50 has to give -0.0; == would accept 0.0. Too large an
        // exponent gives infinity for singles, not an exception.
        EXPECT_EQ(std::bit_cast<uint32_t>(parsed), std::bit_cast<uint32_t>(c.value)) << c.text;
    }
    EXPECT_TRUE(std::isnan(number_text::parse_single("NaN")));
    for (const char* bad : {"", " ", "-", ".", "1e", "1e+", "1.2.3", "abc", "1 2", "0x10", "1,5", "--1"})
        EXPECT_THROW(number_text::parse_single(bad), FormatException) << bad;
}

TEST(NumberText, ParsingIntegers)
{
    EXPECT_EQ(number_text::parse_int32(" -2147483648 "), INT32_MIN);
    EXPECT_EQ(number_text::parse_int32("+2147483647"), INT32_MAX);
    EXPECT_THROW(number_text::parse_int32("2147483648"), OverflowException);
    EXPECT_THROW(number_text::parse_int32("-99999999999999999999"), OverflowException);
    // Bad characters are reported ahead of overflow, so the rest of the text still matters once
    // the value is too big.
    EXPECT_THROW(number_text::parse_int32("99999999999x"), FormatException);
    for (const char* bad : {"", "1.0", "- 1", "1e3", "x"}) EXPECT_THROW(number_text::parse_int32(bad), FormatException) << bad;
    // A minus sign is legal for unsigned input; the value decides, so -0 passes and -1 is an
    // overflow, not a format error.
    EXPECT_EQ(number_text::parse_uint32("-0"), 0u);
    EXPECT_EQ(number_text::parse_uint32("4294967295"), 4294967295u);
    EXPECT_THROW(number_text::parse_uint32("-1"), OverflowException);
    EXPECT_THROW(number_text::parse_uint32("4294967296"), OverflowException);
}

TEST(NumberText, RoundTripOfEverySampledSingle)
{
    // The bound is the pattern of negative infinity, so negative NaNs are left out and the
    // positive ones are skipped below. The last addition stays under 2^32, so bits cannot wrap and
    // loop forever.
    for (uint32_t bits = 0; bits < 0xFF800000u; bits += 0x00012345u) {
        const float value = std::bit_cast<float>(bits);
        if (std::isnan(value)) continue;
        EXPECT_EQ(std::bit_cast<uint32_t>(number_text::parse_single(utils::to_string(value))), bits) << utils::to_string(value);
    }
}

TEST(NumberText, TextIgnoresTheProcessLocale)
{
    // Copied into a string because later setlocale calls may overwrite the buffer behind the
    // returned pointer.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) std::setlocale(LC_ALL, "C.UTF-8");
    const std::string packed = utils::pack_to_string(1.5f, -1234567.0f);
    float a = 0, b = 0;
    utils::unpack_from_string("2.25 1e3", a, b);
    const std::string number = utils::to_string(0.125);
    // The locale belongs to the whole process, so it is restored before the checks.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(packed, "1.5 -1234567");
    EXPECT_EQ(a, 2.25f);
    EXPECT_EQ(b, 1000.0f);
    EXPECT_EQ(number, "0.125");
}
