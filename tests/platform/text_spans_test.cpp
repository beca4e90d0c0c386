// Line breaking of shaped glyph streams: spaces, line feeds, the cut
// between glyphs with the East Asian rules, inline image markers.
#include "platform/line_break_rules.h"
#include "platform/text_spans.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::span_s;

struct Stream {
    std::vector<hb_glyph_info_t> infos;
    std::vector<hb_glyph_position_t> positions;
};

// One glyph per UTF-16 unit, each `advances[i]` pixels wide (the last
// advance repeats).
Stream glyphs(std::u16string_view text, std::vector<int32_t> advances)
{
    Stream stream;
    for (size_t i = 0; i < text.size(); ++i) {
        hb_glyph_info_t info{};
        info.codepoint = 1;
        info.cluster = static_cast<uint32_t>(i);
        hb_glyph_position_t position{};
        position.x_advance = advances[std::min(i, advances.size() - 1)] * 64;
        stream.infos.push_back(info);
        stream.positions.push_back(position);
    }
    return stream;
}

std::vector<span_s> split(std::u16string_view text, int32_t width, std::vector<int32_t> advances, bool wrap,
                          const List<Vec3>& images, int32_t& maxWidth)
{
    const Stream stream = glyphs(text, std::move(advances));
    std::vector<span_s> spans;
    platform::split_into_spans(text, {width, 64}, images, wrap ? TextFlagEnum::wrap : TextFlagEnum::left, stream.infos,
                               stream.positions, spans, maxWidth);
    return spans;
}

std::vector<span_s> split(std::u16string_view text, int32_t width, std::vector<int32_t> advances, bool wrap = true,
                          const List<Vec3>& images = {})
{
    int32_t maxWidth = 0;
    return split(text, width, std::move(advances), wrap, images, maxWidth);
}

TEST(TextSpans, LinesBreakAfterSpacesAndLineFeeds)
{
    int32_t maxWidth = 0;
    // The space stays on the first line and counts in its width.
    EXPECT_EQ(split(u"abc def", 45, {10}, true, {}, maxWidth), (std::vector<span_s>{{4, 40}, {3, 30}}));
    EXPECT_EQ(maxWidth, 40);
    // A line feed ends its line without wrapping; its own advance is not counted.
    EXPECT_EQ(split(u"ab\ncd", 5, {10}, false), (std::vector<span_s>{{3, 20}, {2, 20}}));
    // Without wrapping one line, however wide.
    EXPECT_EQ(split(u"abc def", 45, {10}, false), (std::vector<span_s>{{7, 70}}));
    // Sub-pixel widths are floored.
    EXPECT_EQ(split(u"ab", 100, {1}, true).front(), (span_s{2, 2}));
    // No glyphs: no line.
    EXPECT_TRUE(split(u"", 45, {10}, true, {}, maxWidth).empty());
    EXPECT_EQ(maxWidth, 0);
}

TEST(TextSpans, LinesWithoutSpacesAreCutBetweenGlyphsKeepingTheEastAsianRules)
{
    // Plain ideographs: the glyph that would overflow starts the next line.
    EXPECT_EQ(split(u"\u4E00\u4E00\u4E00\u4E00", 50, {20}), (std::vector<span_s>{{2, 40}, {2, 40}}));
    // The next character may not start a line (U+3002): the cut moves back,
    // and the carried glyph's width counts on the next line.
    EXPECT_EQ(split(u"\u4E00\u4E00\u3002\u4E00\u4E00", 50, {20}), (std::vector<span_s>{{1, 20}, {2, 40}, {2, 40}}));
    // Small tsu and the prolonged sound mark may not start a line either.
    EXPECT_EQ(split(u"\u4E00\u4E00\u4E00\u30C3\u4E00", 50, {20}).front(), (span_s{2, 40}));
    EXPECT_EQ(split(u"\u4E00\u4E00\u4E00\u30FC\u4E00", 50, {20}).front(), (span_s{2, 40}));
    // An opening bracket may not end one.
    EXPECT_EQ(split(u"\u4E00\u4E00(\u4E00\u4E00", 70, {20}), (std::vector<span_s>{{2, 40}, {3, 60}}));
    // U+300C may neither end nor start one: the cut goes back before it and
    // the glyph before it.
    EXPECT_EQ(split(u"\u4E00\u4E00\u300C\u4E00\u4E00", 70, {20}), (std::vector<span_s>{{1, 20}, {3, 60}, {1, 20}}));
    // One glyph wider than the line gets a line of its own.
    EXPECT_EQ(split(u"\u4E00\u4E00", 50, {100}), (std::vector<span_s>{{1, 100}, {1, 100}}));
}

TEST(TextSpans, EveryWrappedLineFitsItsWidthUnlessOneGlyphAloneIsWider)
{
    struct Case {
        std::u16string_view text;
        int32_t width;
        std::vector<span_s> expected;
    };
    const Case cases[] = {
        // A long word is cut before the letter that would overflow, and so
        // is the last word of a wrapped text.
        {u"Supercalifragilistic word", 110, {{11, 110}, {10, 100}, {4, 40}}},
        {u"ab cdefghijk", 60, {{3, 30}, {6, 60}, {3, 30}}},
        // Carried glyphs that overflow on their own are cut again.
        {u"ab cdefghijklmn", 50, {{3, 30}, {5, 50}, {5, 50}, {2, 20}}},
        // Ideographs fill each line to the width.
        {u"\u65E5\u672C\u8A9E\u306E\u6587\u7AE0\u3067\u3059", 60, {{3, 60}, {3, 60}, {2, 40}}},
    };
    for (const Case& c : cases) {
        const std::vector<int32_t> advances = c.text[0] < 0x3000 ? std::vector<int32_t>{10} : std::vector<int32_t>{20};
        const std::vector<span_s> spans = split(c.text, c.width, advances);
        EXPECT_EQ(spans, c.expected) << c.text.size() << " glyphs in " << c.width;
        int32_t glyphs = 0;
        for (const span_s& span : spans) {
            glyphs += span.length;
            EXPECT_LE(span.width, c.width);
        }
        EXPECT_EQ(glyphs, static_cast<int32_t>(c.text.size()));
    }
}

TEST(TextSpans, AnImageMarkerTakesItsReservedWidthAndIsNeverSplit)
{
    const List<Vec3> images{Vec3(0, 0, 0.1f), Vec3(0, 0, 0.25f)};
    // 200 x 0.25 = 50 pixels for "[1]"; the marker's three glyphs stay together.
    EXPECT_EQ(split(u"a[1]b", 200, {10}, false, images), (std::vector<span_s>{{5, 70}}));
    // Wrapped at 55: "[1]" takes trunc(55 x 0.9 x 64) = 3167, so the line
    // would overflow at the marker, which starts the next line whole.
    const List<Vec3> wide{Vec3(0, 0, 0.1f), Vec3(0, 0, 0.9f)};
    EXPECT_EQ(split(u"a[1]b", 55, {10}, true, wide), (std::vector<span_s>{{1, 10}, {3, 3167 >> 6}, {1, 10}}));
    // A marker for an image the list does not have takes no room; one cut
    // by the end is text.
    EXPECT_EQ(split(u"a[5]b", 200, {10}, false, images), (std::vector<span_s>{{5, 20}}));
    EXPECT_EQ(split(u"a[0]b", 200, {10}, false, {}), (std::vector<span_s>{{5, 20}}));
    EXPECT_EQ(split(u"a[1", 200, {10}, false, images), (std::vector<span_s>{{3, 30}}));
    // The width reserved is trunc(W x Z x 64) in 26.6.
    const List<Vec3> odd{Vec3(0, 0, 0.333f)};
    EXPECT_EQ(split(u"[0]", 100, {10}, false, odd).front(), (span_s{3, static_cast<int32_t>(100 * 0.333f * 64) >> 6}));
}

TEST(TextSpans, TheEastAsianSetsHoldExactlyTheirCharacters)
{
    EXPECT_EQ(platform::endOfLine().size(), 50u);
    EXPECT_EQ(platform::startOfLine().size(), 134u);
    EXPECT_TRUE(std::is_sorted(platform::endOfLine().begin(), platform::endOfLine().end()));
    EXPECT_TRUE(std::is_sorted(platform::startOfLine().begin(), platform::startOfLine().end()));
    for (char16_t c : {u' ', u'(', u'[', u'\u300C', u'\uFFE6'}) EXPECT_TRUE(platform::may_not_end_a_line(c)) << int(c);
    for (char16_t c : {u' ', u')', u'\u3002', u'\u30C3', u'\u30FC', u'\uFF64'})
        EXPECT_TRUE(platform::may_not_start_a_line(c)) << int(c);
    EXPECT_FALSE(platform::may_not_end_a_line(u')'));
    EXPECT_FALSE(platform::may_not_start_a_line(u'('));
    // Brackets may sit in both sets (U+300C may neither end nor start a line).
    EXPECT_TRUE(platform::may_not_start_a_line(u'\u300C'));
}

}  // namespace
