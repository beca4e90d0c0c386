/*
 * Checks the decimal text of a Fix, a 32-bit raw count of 1/65536 steps, in both directions. Fixed
 * tables pin the text of chosen raw values and the raw values of chosen texts, then a sweep feeds
 * ToString back into parse, so the two must stay exact inverses. Failing input is told apart by
 * exception type, and two threads format at once.
 */
#include "core/fix.h"
#include "support/fix_printer.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

TEST(FixText, ToStringIsTheExactDecimalValue)
{
    // Each text is the raw value over 65536 with no rounding: 19660 gives 0.29998779296875, not
    // 0.3.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0"},
        {0x10000, "1"},
        {-0x10000, "-1"},
        {-0x8000, "-0.5"},
        {19660, "0.29998779296875"},
        {1, "0.0000152587890625"},
        {-1, "-0.0000152587890625"},
        {205887, "3.1415863037109375"},
        {INT32_MAX, "32767.9999847412109375"},
        {INT32_MIN, "-32768"},
        {-0x18000, "-1.5"},
        {854376, "13.0367431640625"},
    };
    for (const auto& [raw, text] : cases) {
        EXPECT_EQ(Fix(raw).ToString(), text) << raw;
        EXPECT_EQ(Fix(raw).yaml_serialize(), text) << raw;
    }
}

TEST(FixText, ParseExamples)
{
    // A fraction that falls between steps is cut: 0.3 x 65536 = 19660.8 becomes 19660. The sign
    // must survive a zero integer part, as in -0.5.
    const std::pair<const char*, int32_t> cases[] = {
        {"1.5", 98304},
        {"-0.5", -32768},
        {" \t2.25 \n", 147456},
        {"0.3", 19660},
        {"-7", -458752},
        {"+7", 458752},
        {"0.0000152587890625", 1},
        {"", 0},
        {"-1.5", -98304},
        {"32767.9999847412109375", INT32_MAX},
        {"-32768", INT32_MIN},
        {"32768", INT32_MIN},  // the integer wraps when shifted, like the implicit conversion
        {"0.99999999999999999", 65535},  // digits past the 16th are dropped
        {"1.0000152587890625999", 65537},
    };
    for (const auto& [text, raw] : cases) EXPECT_EQ(Fix::parse(text).raw, raw) << '"' << text << '"';
}

TEST(FixText, ParseErrors)
{
    try {
        Fix::parse(" 1.2.3 ");
        FAIL();
    } catch (const ArgumentException& e) {
        // The message quotes the text after trimming.
        EXPECT_EQ(e.message(), "Invalid number of . in Fix string: 1.2.3");
    }
    // A stray letter outranks the range: twenty nines followed by x is a format error, while
    // twenty nines followed by .5 overflows.
    for (const char* text : {"5.", ".5", "abc", "1x", "1.5x", "- 1", "  ", "1.+-2", "99999999999999999999x"})
        EXPECT_THROW(Fix::parse(text), FormatException) << '"' << text << '"';
    for (const char* text : {"2147483648", "-2147483649", "99999999999999999999.5", "1.99999999999999999999"})
        EXPECT_THROW(Fix::parse(text), OverflowException) << '"' << text << '"';
    EXPECT_THROW(Fix::parse("1.-5"), ArgumentException);
}

TEST(FixText, ParseOfToStringGivesBackEveryValue)
{
    const int32_t edges[] = {INT32_MIN, INT32_MIN + 1, INT32_MAX, INT32_MAX - 1, 1, -1, 0, 0x8000, -0x8000, 0xFFFF, -0xFFFF};
    for (int32_t raw : edges) ASSERT_EQ(Fix::parse(Fix(raw).ToString()).raw, raw) << raw;
    // A prime stride visits every residue class of the low 16 bits.
    for (int64_t raw = INT32_MIN; raw <= INT32_MAX; raw += 65521)
        ASSERT_EQ(Fix::parse(Fix(static_cast<int32_t>(raw)).ToString()).raw, raw) << raw;
}

TEST(FixText, YamlDeserializeSetsTheReceiver)
{
    Fix x = 3;
    x.yaml_deserialize("-0.0000152587890625");
    EXPECT_EQ(x.raw, -1);
}

TEST(FixText, ThreadsFormatAtTheSameTimeWithoutInterference)
{
    auto format = [](int32_t raw, bool& ok) {
        const std::string expected = Fix(raw).ToString();
        for (int i = 0; i < 20000; ++i)
            if (Fix(raw).ToString() != expected) ok = false;
    };
    // Each thread writes its own flag, and both are read after the joins, so the test adds no data
    // race of its own.
    bool ok1 = true, ok2 = true;
    std::thread t1(format, 205887, std::ref(ok1));
    std::thread t2(format, -1, std::ref(ok2));
    t1.join();
    t2.join();
    EXPECT_TRUE(ok1 && ok2);
}
