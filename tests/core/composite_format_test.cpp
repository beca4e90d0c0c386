/*
 * Expands texts with numbered items through composite_format::try_format and compares the whole
 * result, covering number formats, alignment and doubled braces. A text that does not fit its
 * arguments must give nullopt, not a partly filled string.
 */
#include "core/composite_format.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::optional<std::string> format(std::string_view text, std::vector<FormatArgument> arguments)
{
    return composite_format::try_format(text, arguments);
}

TEST(CompositeFormat, ItemsAndTheirFormats)
{
    // -5 under D3 gives -005, as the sign is not one of the three digits, and -0.4 under F0 rounds
    // to 0 with no minus sign left.
    const struct {
        const char* text;
        std::vector<FormatArgument> arguments;
        const char* expected;
    } cases[] = {
        {"{0}:{1:D2}", {3, 7}, "3:07"},
        {"{0:00}", {5}, "05"},
        {"{0:D3}", {-5}, "-005"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:N}", {-1000}, "-1,000.00"},
        {"{0:N1}", {1234.56}, "1,234.6"},
        {"{0:F2}", {0.5f}, "0.50"},
        {"{0:F0}", {-0.4}, "0"},
        {"{0:#,##0.0}", {12345.678}, "12,345.7"},
        {"{0:0.##}", {1.5}, "1.5"},
        {"{0:X}", {-1}, "FFFFFFFF"},
        {"{0:x4}", {255}, "00ff"},
        {"{0}", {1.5f}, "1.5"},
        {"[{0,4}|{1,-3}]", {12, "a"}, "[  12|a  ]"},
        {"{0 , 3}", {1}, "  1"},
        {"{{{0}}}", {"x"}, "{x}"},
        {"{0:D2}", {"text ignores its format"}, "text ignores its format"},
        {"{0}", {String()}, ""},
        {"no items", {}, "no items"},
    };
    for (const auto& c : cases) EXPECT_EQ(format(c.text, c.arguments), std::optional<std::string>(c.expected)) << c.text;
}

TEST(CompositeFormat, TextsThatDoNotFitTheirArgumentsAreRefused)
{
    for (const char* text : {"{1}", "{0", "0}", "{a}", "{}", "{0:D2:}", "{0:Q}", "{0:D2x}", "{0,}", "{-1}"})
        EXPECT_EQ(format(text, {1}), std::nullopt) << text;
    // D is refused for a double, though 1.5 is fine under 0.## above.
    EXPECT_EQ(format("{0:D}", {1.5}), std::nullopt);
}

}  // namespace
