/*
 * Compares the game's grouped integers with what ICU writes for the same language tag and number,
 * and pins the invariant culture to literal strings. The reference is computed at run time, so it
 * follows the installed ICU data.
 */
#include "framework/culture.h"

#include <gtest/gtest.h>

#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <random>

namespace {

// What ICU's own number format writes for n, without decimals.
std::string icu_reference(const char* tag, int32_t n)
{
    char locale[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    uloc_forLanguageTag(tag, locale, sizeof locale, nullptr, &status);
    UNumberFormat* format = unum_open(UNUM_DECIMAL, nullptr, 0, locale, nullptr, &status);
    unum_setAttribute(format, UNUM_MAX_FRACTION_DIGITS, 0);
    UChar text[64];
    // The length counts UTF-16 units, not bytes, so the text is converted before it can be
    // compared with the UTF-8 result.
    const int32_t length = unum_format(format, n, text, 64, nullptr, &status);
    unum_close(format);
    char utf8[256];
    int32_t written = 0;
    u_strToUTF8(utf8, sizeof utf8, &written, text, length, &status);
    return std::string(utf8, static_cast<size_t>(written));
}

TEST(Culture, GroupedIntegersMatchIcuForEveryLanguageOfTheGame)
{
    // The fixed seed gives the same numbers on every run, so a failure can be repeated. Casting
    // the 32-bit output to a signed type brings in negative numbers too.
    std::mt19937 random(7);
    // The listed values sit around the points where separators appear, since some languages group
    // only from five digits on.
    std::vector<int32_t> numbers = {0, 5, -5, 999, 1000, -1000, 9999, 10000, 12345, 100000, 1234567, 2147483647,
                                    -2147483647 - 1};
    for (int i = 0; i < 200; ++i) numbers.push_back(static_cast<int32_t>(random()));
    for (const char* tag : {"en", "de", "fr", "es", "it", "pt", "ru", "ja", "ko", "zh-hans", "zh-hant", "pl", "tr",
                            "hi", "bn", "ar", "fa", "my", "sv", "de-CH", "en-IN"}) {
        const std::shared_ptr<platform::Culture> culture = platform::Culture::find(tag);
        ASSERT_NE(culture, nullptr) << tag;
        for (int32_t n : numbers) EXPECT_EQ(culture->format_grouped_integer(n), icu_reference(tag, n)) << tag << " " << n;
    }
}

TEST(Culture, TheInvariantCultureIsOurs)
{
    const auto invariant = platform::Culture::invariant();
    EXPECT_EQ(invariant->format_grouped_integer(-1234567), "-1,234,567");
    EXPECT_EQ(invariant->format_grouped_integer(-2147483647 - 1), "-2,147,483,648");
    EXPECT_EQ(invariant->format_grouped_integer(100), "100");
    EXPECT_EQ(platform::Culture::find("qq"), nullptr);
    EXPECT_EQ(platform::Culture::find(""), nullptr);
}

}  // namespace
