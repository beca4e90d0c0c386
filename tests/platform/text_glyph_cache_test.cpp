// Texts composed from kept glyph images against FreeType's own bitmaps, the
// cache's bound, and the copying of a bitmap's coverage for every row layout.
#include "platform/text_glyph_cache.h"
#include "platform/text_rendering.h"
#include "support/dejavu_fonts.h"
#include "support/text_reference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::FontDefinition_s;

// Draws through platform::render_text with DejaVu Sans, while the global textEngineCounters tell
// whether a glyph was rasterised or taken from the cache. Without the fonts, SetUp skips or fails
// the test.
class TextGlyphCache : public testing::Test {
protected:
    void SetUp() override
    {
        const std::optional<std::string> path = dejavu::installed("DejaVuSans.ttf");
        SKIP_OR_FAIL_WITHOUT_FONTS(path.has_value());
        sans = {String(*path), 0};
    }

    // The pixels are copied out of the returned span, so one result can be compared with a later
    // render.
    std::vector<uint8_t> render(const std::string& text, IntVec2 size, float points,
                                TextFlagEnum flags = TextFlagEnum::left) const
    {
        const std::span<const uint8_t> pixels = platform::render_text(text, sans, "en", size, points, flags, {});
        return {pixels.begin(), pixels.end()};
    }

    FontDefinition_s sans;
};

TEST_F(TextGlyphCache, ATextOfKeptGlyphsIsTheFreshRenderByteForByteAndRasterisesNothing)
{
    const IntVec2 size{400, 48};
    // Draws all ten digits once, so every glyph of the scores below is already kept at this size.
    render("0123456789", size, 27.0f);
    for (const std::string score : {"1500", "98760", "0", "123456789"}) {
        // The counter runs on across tests, so only its difference means anything. The reference
        // is drawn between the two readings and must not count either.
        const int64_t before = platform::textEngineCounters.rasterisations;
        EXPECT_EQ(render(score, size, 27.0f), test_support::reference_text_pixels(score, sans, size, 27.0f)) << score;
        EXPECT_EQ(platform::textEngineCounters.rasterisations, before) << score;
    }
    // Another size keeps glyphs of its own.
    EXPECT_EQ(render("1500", size, 26.5f), test_support::reference_text_pixels("1500", sans, size, 26.5f));
}

TEST_F(TextGlyphCache, ShrunkAndWrappedTextsDrawTheSameFromKeptGlyphs)
{
    struct Case {
        std::string text;
        IntVec2 size;
        TextFlagEnum flags;
    };
    const Case cases[] = {
        {"Much too wide for this", {90, 40}, TextFlagEnum::left},
        {"one two three four", {120, 60}, TextFlagEnum::wrap | TextFlagEnum::center},
        {"ab cd\nef", {200, 120}, TextFlagEnum::wrap | TextFlagEnum::justify},
    };
    for (const Case& c : cases) {
        // The first render fills the cache at whatever size the fitting ends on; the repeat has to
        // reach the same size to find every glyph there.
        const std::vector<uint8_t> first = render(c.text, c.size, 32.0f, c.flags);
        const int64_t before = platform::textEngineCounters.rasterisations;
        EXPECT_EQ(render(c.text, c.size, 32.0f, c.flags), first) << c.text;
        EXPECT_EQ(platform::textEngineCounters.rasterisations, before) << c.text;
    }
}

TEST_F(TextGlyphCache, AFullCacheEmptiesItselfAndTextsStillDrawRight)
{
    // 62 glyphs at 40 sizes: more glyphs than the cache keeps.
    std::string all;
    for (char c = 'a'; c <= 'z'; ++c) all += c;
    for (char c = 'A'; c <= 'Z'; ++c) all += c;
    for (char c = '0'; c <= '9'; ++c) all += c;
    // 62 glyphs at 40 sizes make 2480. Should the bound be raised past that, the build stops here
    // instead of the test no longer filling the cache.
    static_assert(62 * 40 > platform::text_glyph_cache::maxGlyphs);
    const IntVec2 size{1800, 64};
    for (int32_t points = 4; points < 44; ++points) render(all, size, static_cast<float>(points));
    // 4 points was drawn first and 43 last, so both early and recent glyphs are asked for after
    // the overflow.
    for (const float points : {4.0f, 30.0f, 43.0f})
        EXPECT_EQ(render("Hello 42", size, points), test_support::reference_text_pixels("Hello 42", sans, size, points))
            << points;
}

TEST(TextGlyphCoverage, RowsComeTopFirstWithinTheirPitchAndOneBitPixelsAreFull)
{
    struct Case {
        const char* what;
        unsigned char mode;
        int pitch;
        std::vector<uint8_t> buffer;
        std::vector<uint8_t> expected;  // 3 x 2
    };
    // With pitch -3 the top row lies last in memory, so 1, 2, 3 is read from offset 3. In the
    // one-bit case the highest bit is the leftmost pixel: 101 gives 255, 0, 255. With pitch 2 a
    // row holds two bytes for three pixels, so 7, 8 is followed by 0.
    const Case cases[] = {
        {"grey, padded rows", FT_PIXEL_MODE_GRAY, 4, {1, 2, 3, 9, 4, 5, 6, 9}, {1, 2, 3, 4, 5, 6}},
        {"grey, rows upwards", FT_PIXEL_MODE_GRAY, -3, {4, 5, 6, 1, 2, 3}, {1, 2, 3, 4, 5, 6}},
        {"one bit a pixel", FT_PIXEL_MODE_MONO, 1, {0b1010'0000, 0b0110'0000}, {255, 0, 255, 0, 255, 255}},
        {"a pitch narrower than the width", FT_PIXEL_MODE_GRAY4, 2, {7, 8, 9, 10}, {7, 8, 0, 9, 10, 0}},
    };
    for (const Case& c : cases) {
        // FT_Bitmap wants a writable pointer and the cases are const, so each one works on a copy.
        std::vector<uint8_t> buffer = c.buffer;
        FT_Bitmap bitmap{};
        bitmap.width = 3;
        bitmap.rows = 2;
        bitmap.pitch = c.pitch;
        bitmap.pixel_mode = c.mode;
        bitmap.buffer = buffer.data();
        // Filled with 77 so that a pixel left unwritten shows, even where 0 is expected.
        std::vector<uint8_t> copied(6, 77);
        platform::text_glyph_cache::copy_coverage(bitmap, copied.data());
        EXPECT_EQ(copied, c.expected) << c.what;
    }
}

}  // namespace
