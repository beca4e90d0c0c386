// Shaping and rasterising GUI text with FreeType and HarfBuzz over the
// DejaVu fonts: the layout is checked against FreeType's own glyph bitmaps
// placed at HarfBuzz's pen positions.
#include "core/utils_log.h"
#include "platform/text_faces.h"
#include "platform/text_rendering.h"
#include "platform/text_shaping.h"
#include "support/dejavu_fonts.h"
#include "support/temp_folder.h"
#include "support/text_reference.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

using platform::FontDefinition_s;

// The tests render into a texture and compare its bytes with a reference drawing, or read back the
// size the render left on the shared face from face_for. Such a reading has to come right after
// the render it is about, since the next one may set another size.
class TextRendering : public testing::Test {
protected:
    void SetUp() override
    {
        sans = dejavu::installed("DejaVuSans.ttf");
        SKIP_OR_FAIL_WITHOUT_FONTS(sans.has_value());
    }

    FontDefinition_s font(const std::string& path, int32_t face = 0) const { return {String(path), face}; }

    // Returns one coverage byte per pixel, row by row from the top. It expects the render to
    // succeed, so the tests with fonts that do not open call render_text_to_texture themselves.
    std::vector<uint8_t> render(const std::string& text, const FontDefinition_s& fontDef, IntVec2 size, float points,
                                TextFlagEnum flags = TextFlagEnum::left, const List<Vec3>& images = {},
                                std::string_view language = "en")
    {
        // The texture has to be exactly the size passed to the renderer, which throws
        // ArgumentException otherwise.
        fna::Texture2D texture(fna::process_graphics_device(), size.x, size.y, false, fna::SurfaceFormat::Alpha8);
        EXPECT_TRUE(platform::render_text_to_texture(texture, text, fontDef, language, size, points, flags, images));
        const auto bytes = texture.level_bytes(0);
        return {bytes.begin(), bytes.end()};
    }

    static std::vector<uint8_t> reference(const std::string& text, const FontDefinition_s& fontDef, IntVec2 size,
                                          float points)
    {
        return test_support::reference_text_pixels(text, fontDef, size, points);
    }
    static int32_t text_width(const FontDefinition_s& fontDef, const std::string& text, float points)
    {
        return test_support::reference_text_width(text, fontDef, points);
    }

    // Moves each row right by the given columns and fills the freed ones with 0. Pixels pushed
    // past an edge are dropped rather than carried into the next row; a negative shift moves left.
    static std::vector<uint8_t> shifted_right(const std::vector<uint8_t>& pixels, IntVec2 size, int32_t by)
    {
        std::vector<uint8_t> moved(pixels.size(), 0);
        for (int32_t y = 0; y < size.y; ++y)
            for (int32_t x = 0; x + by < size.x; ++x)
                if (x + by >= 0) moved[static_cast<size_t>(y * size.x + x + by)] = pixels[static_cast<size_t>(y * size.x + x)];
        return moved;
    }

    std::optional<std::string> sans;
};

TEST_F(TextRendering, GlyphsLieWhereTheShaperPutsThemCombinedByBitwiseOr)
{
    const IntVec2 size{512, 64};
    // "AVAV" overlaps its glyphs' boxes through kerning.
    for (const std::string text : {"Hello world", "AVAVA", "Wj\xC3\xA9"}) {
        EXPECT_EQ(render(text, font(*sans), size, 32.0f), reference(text, font(*sans), size, 32.0f)) << text;
    }
    // Sized at 72 dots per inch: a point is a pixel.
    EXPECT_EQ(platform::face_for(font(*sans))->size->metrics.y_ppem, 32);
}

TEST_F(TextRendering, AnEmptyTextIsTransparentAndInvalidBytesAreReplaced)
{
    const IntVec2 size{64, 32};
    const std::vector<uint8_t> empty = render("", font(*sans), size, 20.0f);
    EXPECT_TRUE(std::all_of(empty.begin(), empty.end(), [](uint8_t a) { return a == 0; }));
    // FF can never occur in UTF-8 and C3 lacks its second byte, so each becomes one U+FFFD,
    // written EF BF BD in the reference.
    EXPECT_EQ(render("a\xFF\xC3", font(*sans), size, 20.0f), reference("a\xEF\xBF\xBD\xEF\xBF\xBD", font(*sans), size, 20.0f));
    // Markers cut by the end of the text are text.
    const List<Vec3> images{Vec3(0, 0, 0.2f)};
    EXPECT_EQ(render("[0", font(*sans), size, 20.0f, TextFlagEnum::left, images), reference("[0", font(*sans), size, 20.0f));
}

TEST_F(TextRendering, LinesAlignRightOrCentredByTheirMeasuredWidth)
{
    const IntVec2 size{300, 40};
    const std::string text = "Hi there ";
    // Measured with the trailing space, as the renderer must do for the shifts below to agree.
    const int32_t width = text_width(font(*sans), text, 24.0f);
    const std::vector<uint8_t> left = render(text, font(*sans), size, 24.0f);
    // The trailing space counts: the line ends at the right edge with it.
    EXPECT_EQ(render(text, font(*sans), size, 24.0f, TextFlagEnum::right), shifted_right(left, size, size.x - width));
    // The halving is in whole pixels: 101 spare columns would put 50 on the left.
    EXPECT_EQ(render(text, font(*sans), size, 24.0f, TextFlagEnum::center), shifted_right(left, size, (size.x - width) / 2));
}

TEST_F(TextRendering, ATextTooWideWithoutWrapIsRenderedOnceAtTheFittingSize)
{
    const std::string text = "Wide enough";
    const int32_t width = text_width(font(*sans), text, 32.0f);
    // A box half as wide as the text makes the fitting factor u about 0.5.
    const IntVec2 size{width / 2, 64};
    const float u = static_cast<float>(size.x) / static_cast<float>(width);
    const std::vector<uint8_t> shrunk = render(text, font(*sans), size, 32.0f);
    // Sizes are set in 64ths of a pixel and x_ppem is whole pixels: with u at 0.5, 32 * 0.5 * 64
    // is 1024, and shifting by 6 gives 16. This reads what the render left on the face, so it
    // comes before the reference is drawn.
    EXPECT_EQ(platform::face_for(font(*sans))->size->metrics.x_ppem, static_cast<int32_t>(32.0f * u * 64) >> 6);
    EXPECT_EQ(shrunk, reference(text, font(*sans), size, 32.0f * u));
}

TEST_F(TextRendering, AWrappedTextTallerThanItsBoxShrinksThenSqueezesItsLines)
{
    // Three lines of 32 points in 60 pixels: the width ratio is larger, so
    // the size shrinks by the square root of the height ratio.
    const IntVec2 size{120, 60};
    render("one two three", font(*sans), size, 32.0f, TextFlagEnum::wrap);
    FT_Face face = platform::face_for(font(*sans));
    EXPECT_LT(face->size->metrics.y_ppem, 32);
    // Even if a line took only 32 pixels, three would need 96: 60 / 96 is 0.625 and its root about
    // 0.79, which gives roughly 25 points, between the two bounds.
    EXPECT_GT(face->size->metrics.y_ppem, 16);
}

TEST_F(TextRendering, JustifiedLinesStretchAllButTheLast)
{
    const IntVec2 size{200, 120};
    const std::string text = "ab cd\nef";
    const std::vector<uint8_t> plain = render(text, font(*sans), size, 20.0f, TextFlagEnum::wrap);
    const std::vector<uint8_t> justified = render(text, font(*sans), size, 20.0f, TextFlagEnum::wrap | TextFlagEnum::justify);
    // Read after the 20-point renders, so it is the line height at that size; the metric is in
    // 64ths of a pixel.
    const int32_t lineHeight = static_cast<int32_t>(platform::face_for(font(*sans))->size->metrics.height >> 6);
    // Gives the last column with any ink in the rows from firstRow up to but not including endRow,
    // or -1 if they are blank.
    const auto rightmost_ink = [&](const std::vector<uint8_t>& pixels, int32_t firstRow, int32_t endRow) {
        int32_t most = -1;
        for (int32_t y = firstRow; y < endRow; ++y)
            for (int32_t x = 0; x < size.x; ++x)
                if (pixels[static_cast<size_t>(y * size.x + x)] != 0) most = std::max(most, x);
        return most;
    };
    // The first line's advances stretch by W / its width (so its last glyph
    // starts where the stretched advances before it end); the last keeps its spacing.
    EXPECT_GT(rightmost_ink(justified, 0, lineHeight), rightmost_ink(plain, 0, lineHeight) + 50);
    // Compares from four rows into the second line down to the bottom of the box. Had the last
    // line been stretched too, its f would have moved and the bytes would differ.
    EXPECT_TRUE(std::equal(plain.begin() + lineHeight * size.x + size.x * 4, plain.end(),
                           justified.begin() + lineHeight * size.x + size.x * 4));
}

TEST_F(TextRendering, AFirstGlyphReachingLeftOfItsOriginStartsAtColumnZero)
{
    const std::optional<std::string> oblique = dejavu::installed("DejaVuSans-Oblique.ttf");
    SKIP_OR_FAIL_WITHOUT_FONTS(oblique.has_value());
    FT_Face face = platform::face_for(font(*oblique));
    // 40 points in 64ths at 72 dots per inch, thus 40 pixels. The zeros make width and vertical
    // resolution follow the other value. It has to be the size rendered below, because how far a
    // glyph reaches left depends on it.
    FT_Set_Char_Size(face, 0, 40 * 64, 72, 0);
    std::string overhanging;
    for (char c = 'a'; c <= 'z' && overhanging.empty(); ++c) {
        // Rendering the glyph makes bitmap_left the offset of its actual pixels; a negative value
        // means ink left of the pen. The loop ends at the first such letter.
        FT_Load_Glyph(face, FT_Get_Char_Index(face, static_cast<FT_ULong>(c)), FT_LOAD_RENDER);
        if (face->glyph->bitmap_left < 0) overhanging = std::string(1, c);
    }
    ASSERT_FALSE(overhanging.empty()) << "no DejaVu Sans Oblique letter reaches left of its origin";
    const IntVec2 size{100, 60};
    const std::vector<uint8_t> pixels = render(overhanging, font(*oblique), size, 40.0f);
    bool columnZeroLit = false;
    for (int32_t y = 0; y < size.y; ++y) columnZeroLit |= pixels[static_cast<size_t>(y * size.x)] != 0;
    EXPECT_TRUE(columnZeroLit) << overhanging;
}

TEST_F(TextRendering, ImageMarkersReserveTheirWidthAndReportTheirCentre)
{
    const IntVec2 size{400, 64};
    // The third component is the image's width as a fraction of the box, here 40 of 400 pixels.
    // The renderer writes the position into the first two, although the list is passed as const.
    const List<Vec3> images{Vec3(0, 0, 0.1f), Vec3(0, 0, 0.1f)};
    render("go [1] now", font(*sans), size, 32.0f, TextFlagEnum::left, images);
    // Image 0 is never named: it is not placed.
    EXPECT_EQ(images[0].x, -1.0f);
    // -1 marks an image that was not placed; its width is left as given.
    EXPECT_EQ(images[0].y, -1.0f);
    EXPECT_EQ(images[0].z, 0.1f);
    const float before = static_cast<float>(text_width(font(*sans), "go ", 32.0f));
    // Positions are fractions of the box, hence the multiplication. The marker takes 40 pixels
    // after "go ", so its centre lies 20 pixels past that text.
    EXPECT_NEAR(images[1].x * size.x, before + 20.0f, 1.0f);
    EXPECT_GT(images[1].y, 0.0f);
    EXPECT_LT(images[1].y, 1.0f);
}

// The node draws an image as wide as its entry says whatever the text
// shrinks by: the words keep clear of that width.
TEST_F(TextRendering, AShrunkTextKeepsItsImagesWidthAndItsWordsClearOfIt)
{
    const IntVec2 size{200, 40};
    const List<Vec3> images{Vec3(0, 0, 0.2f)};
    const std::vector<uint8_t> pixels = render("a long line [0] then more", font(*sans), size, 32.0f, TextFlagEnum::left, images);
    // Guards the test's premise: the words without the marker plus the image's 40 pixels must
    // exceed the box, or nothing would shrink and the checks below would prove little.
    ASSERT_GT(text_width(font(*sans), "a long line  then more", 32.0f) + 40, size.x) << "the text shrinks";
    const float centre = images[0].x * static_cast<float>(size.x);
    const float half = 0.2f * static_cast<float>(size.x) / 2.0f;
    // Looks at every row between the image's edges. Starting one column in allows for an edge that
    // falls inside a pixel.
    for (int32_t y = 0; y < size.y; ++y)
        for (int32_t x = static_cast<int32_t>(centre - half) + 1; x < static_cast<int32_t>(centre + half); ++x)
            ASSERT_EQ(pixels[static_cast<size_t>(y * size.x + x)], 0) << "ink at " << x << ", " << y << " in the image's place";
    int32_t lastInk = -1;
    for (int32_t y = 0; y < size.y; ++y)
        for (int32_t x = 0; x < size.x; ++x)
            if (pixels[static_cast<size_t>(y * size.x + x)] != 0) lastInk = std::max(lastInk, x);
    EXPECT_GT(lastInk, static_cast<int32_t>(centre + half)) << "the words after the image are drawn";
    EXPECT_LT(lastInk, size.x) << "and inside the box";
}

TEST_F(TextRendering, EveryCharacterOfAWrappedOrShrunkTextIsDrawnInsideItsBox)
{
    // Adds up the coverage of all pixels, a measure of how much was drawn that does not depend on
    // where the glyphs lie.
    const auto ink = [](const std::vector<uint8_t>& pixels) {
        int64_t sum = 0;
        for (uint8_t a : pixels) sum += a;
        return sum;
    };
    struct Case {
        std::string text;
        IntVec2 box;
        TextFlagEnum flags;
    };
    // A long word and the last word of a wrapped text, lines of Japanese
    // (DejaVu draws each as its box), a one-line text twice too wide and a
    // wrapped one too tall, right-aligned.
    const Case cases[] = {
        {"Supercalifragilistic word", {200, 200}, TextFlagEnum::wrap},
        {"Supercalifragilistic word", {200, 200}, TextFlagEnum::wrap | TextFlagEnum::right},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87\xE7\xAB\xA0\xE3\x81\xA7\xE3\x81\x99",
         {100, 200}, TextFlagEnum::wrap},
        {"Wide enough to overflow", {150, 64}, TextFlagEnum::left},
        {"one two three four five six", {120, 60}, TextFlagEnum::wrap | TextFlagEnum::right},
    };
    for (const Case& c : cases) {
        // The counter is shared by all renders, so it is compared with its value just before this
        // one.
        const int64_t clipped = platform::textEngineCounters.clippedGlyphs;
        const std::vector<uint8_t> drawn = render(c.text, font(*sans), c.box, 32.0f, c.flags);
        EXPECT_EQ(platform::textEngineCounters.clippedGlyphs, clipped) << c.text << " in " << c.box.x << " x " << c.box.y;
        // At the size it was drawn at, the text on one unbounded line has as
        // much ink: no glyph is missing.
        FT_Face face = platform::face_for(font(*sans));
        // y_scale turns font units into 64ths of a pixel, so scaling the em and dividing by 64
        // gives the size set: 1440 becomes 22.5. Reading y_ppem would lose the fraction. It must
        // be read before the next render changes the face.
        const float drawnAt = static_cast<float>(FT_MulFix(face->units_per_EM, face->size->metrics.y_scale)) / 64.0f;
        const std::vector<uint8_t> whole = render(c.text, font(*sans), {2000, 200}, drawnAt);
        // In a text of about two dozen letters one letter averages some four per cent of the ink,
        // so a tolerance of one per cent still shows a loss.
        EXPECT_NEAR(static_cast<double>(ink(drawn)), static_cast<double>(ink(whole)), 0.01 * static_cast<double>(ink(whole)))
            << c.text << " in " << c.box.x << " x " << c.box.y;
    }
}

TEST_F(TextRendering, AMarkerForAnImageTheTextLacksDrawsNothingInItsPlace)
{
    const IntVec2 size{400, 64};
    // Two spaces, because taking out the marker leaves the one before it and the one after it.
    const std::vector<uint8_t> without = reference("go  now", font(*sans), size, 32.0f);
    const List<Vec3> images{Vec3(0, 0, 0.1f), Vec3(0, 0, 0.1f)};
    // Index 4 is beyond the two entries; the next line names index 0 of an empty list. Neither
    // marker may be drawn as text or reserve any width.
    EXPECT_EQ(render("go [4] now", font(*sans), size, 32.0f, TextFlagEnum::left, images), without);
    EXPECT_EQ(render("go [0] now", font(*sans), size, 32.0f), without);
}

TEST_F(TextRendering, AFaceIndexBeyondTheCollectionRendersTheFirstFace)
{
    TempFolder folder;
    const std::string collection = folder / "two.ttc";
    SKIP_OR_FAIL_WITHOUT_FONTS(dejavu::write_collection(collection, "DejaVuSans.ttf", "DejaVuSansMono.ttf"));
    const IntVec2 size{200, 40};
    const std::vector<uint8_t> first = render("Mill", font(collection, 0), size, 24.0f);
    // Shows that the index really selects a face; if every index gave the first one, the two
    // checks below would hold for nothing.
    EXPECT_NE(render("Mill", font(collection, 1), size, 24.0f), first);
    // The collection holds faces 0 and 1, so 3 is past its end and -2 before its start.
    EXPECT_EQ(render("Mill", font(collection, 3), size, 24.0f), first);
    EXPECT_EQ(render("Mill", font(collection, -2), size, 24.0f), first);
    EXPECT_EQ(first, reference("Mill", font(*sans), size, 24.0f));
}

TEST_F(TextRendering, AFontThatDoesNotOpenIsReportedOnceAndDrawsNothing)
{
    TempFolder folder;
    std::ofstream(folder / "garbage.ttf") << "not a font at all";
    std::ofstream(folder / "empty.ttf");
    // Three ways of not opening: wrong contents, no contents and no file.
    for (const std::string name : {"garbage.ttf", "empty.ttf", "absent.ttf"}) {
        const FontDefinition_s bad = font(folder / name);
        fna::Texture2D texture(fna::process_graphics_device(), 32, 32, false, fna::SurfaceFormat::Alpha8);
        // Two failing calls follow, and the log may grow by only one line. The folder is new, so
        // these paths cannot have been reported earlier.
        const int32_t before = utils::logLineList.snapshot().Count();
        EXPECT_FALSE(platform::render_text_to_texture(texture, "x", bad, "en", {32, 32}, 12.0f, TextFlagEnum::left, {}));
        EXPECT_FALSE(platform::render_text_to_texture(texture, "x", bad, "en", {32, 32}, 12.0f, TextFlagEnum::left, {}));
        const auto lines = utils::logLineList.snapshot();
        ASSERT_EQ(lines.Count(), before + 1) << name;
        EXPECT_NE(std::string(lines[lines.Count() - 1]).find(name), std::string::npos);
    }
    // A texture of another size is the caller's error.
    fna::Texture2D texture(fna::process_graphics_device(), 32, 32, false, fna::SurfaceFormat::Alpha8);
    // The font is good and only the width differs, 30 against 32, so the exception can come only
    // from the size.
    EXPECT_THROW(platform::render_text_to_texture(texture, "x", font(*sans), "en", {30, 32}, 12.0f, TextFlagEnum::left, {}),
                 ArgumentException);
}

TEST(TextShaping, ScriptsAndLanguageTagsFollowTheLanguageCode)
{
    for (const char* code : {"ja", "zh", "zt", "zhpc"}) EXPECT_EQ(platform::script_for_language(code), HB_SCRIPT_HAN) << code;
    EXPECT_EQ(platform::script_for_language("ko"), HB_SCRIPT_HANGUL);
    EXPECT_EQ(platform::script_for_language("ru"), HB_SCRIPT_CYRILLIC);
    // An empty code falls to Latin. Script and tag are pinned separately: ztpc is Latin here and
    // still has the zh-hant tag below.
    for (const char* code : {"en", "br", "ztpc", ""}) EXPECT_EQ(platform::script_for_language(code), HB_SCRIPT_LATIN) << code;
    // HarfBuzz keeps one object per language, so comparing the pointers compares the languages.
    // The -1 says that the string ends at its null.
    EXPECT_EQ(platform::language_tag("br"), hb_language_from_string("pt", -1));
    EXPECT_EQ(platform::language_tag("zh"), hb_language_from_string("zh-hans", -1));
    EXPECT_EQ(platform::language_tag("zt"), hb_language_from_string("zh-hant", -1));
    EXPECT_EQ(platform::language_tag("ztpc"), hb_language_from_string("zh-hant", -1));
    EXPECT_EQ(platform::language_tag("ru"), hb_language_from_string("ru", -1));
}

TEST(TextShaping, Utf8BecomesUtf16WithReplacementCharacters)
{
    std::u16string out;
    // Characters of one, two, three and four bytes. The last lies beyond U+FFFF and becomes a
    // surrogate pair, so ten bytes turn into five units.
    platform::utf8_to_utf16("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", out);
    EXPECT_EQ(out, u"a\u00E9\u20AC\U0001F600");
    // In order: a lone continuation byte, an overlong slash, an encoded surrogate, a value above
    // U+10FFFF and a sequence cut short.
    for (const char* bad : {"\x80", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"}) {
        // The string is reused, so the conversion has to replace its contents; text left from the
        // call before would fail the check below.
        platform::utf8_to_utf16(bad, out);
        ASSERT_FALSE(out.empty());
        // Asks only that nothing but replacement characters comes out, not how many each bad
        // sequence gives.
        EXPECT_EQ(out.find_first_not_of(u'\uFFFD'), std::u16string::npos) << bad;
    }
}

}  // namespace
