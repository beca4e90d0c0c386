// The font asset record: its entries, bytes, reading rules and the two
// questions the GUI engine asks of it.
#include "schema/meta_font.h"
#include "schema/record_checks.h"

#include <gtest/gtest.h>

namespace {

using schema_checks::expect_round_trip;
using LocalFont = MetaFont::LocalFont_s;

class MetaFontRecords : public schema_checks::SchemaRecords {};

std::shared_ptr<LocalFont> entry(const char* languages, const char* path, float size, int32_t face)
{
    auto font = std::make_shared<LocalFont>();
    font->languageCodes = languages;
    font->ttfPath = path;
    font->ttfPointSize = size;
    font->subFontIndex = face;
    return font;
}

TEST_F(MetaFontRecords, FontsAndEntriesAtTheirDefaultsAndPopulated)
{
    expect_round_trip(std::make_shared<MetaFont>());
    expect_round_trip(std::make_shared<LocalFont>());
    expect_round_trip(entry("jp|ko|zs|zt", "Fonts/NotoSansCJK.ttc", 0.0f, 2));

    auto font = std::make_shared<MetaFont>();
    font->spritefont = AssetRef_s<SpriteFontProxy>(String("Fonts/bitmap"));
    font->fontArray = {entry("ru", "Fonts/cyr.ttf", 30.0f, 0), entry("", "Fonts/latin.ttf", 32.0f, 1)};
    expect_round_trip(font);
}

TEST_F(MetaFontRecords, Bytes)
{
    auto font = std::make_shared<MetaFont>();
    EXPECT_EQ(to_hex(proto_write(font)), "0A 02 0A 00");
    font->fontArray = {std::make_shared<LocalFont>()};
    EXPECT_EQ(to_hex(proto_write(font)), "0A 02 0A 00 3A 07 1D 00 00 00 42 20 00");

    // Absent entries are skipped; an empty array writes nothing and reads back absent.
    font->fontArray = {nullptr, std::make_shared<LocalFont>(), nullptr};
    EXPECT_EQ(proto_read<std::shared_ptr<MetaFont>>(proto_write(font))->fontArray.Length(), 1);
    font->fontArray = Array<std::shared_ptr<LocalFont>>(0);
    EXPECT_EQ(to_hex(proto_write(font)), "0A 02 0A 00");
    EXPECT_TRUE(proto_read<std::shared_ptr<MetaFont>>(proto_write(font))->fontArray.is_null());
}

TEST_F(MetaFontRecords, AnEntryWithoutAPointSizeKeeps32)
{
    const auto font = proto_read<std::shared_ptr<MetaFont>>(hex_bytes("3A 04 12 02 61 62"));
    ASSERT_EQ(font->fontArray.Length(), 1);
    EXPECT_EQ(font->fontArray[0]->ttfPath, "ab");
    EXPECT_EQ(font->fontArray[0]->ttfPointSize, 32.0f);
    EXPECT_TRUE(font->fontArray[0]->languageCodes.is_null());
    EXPECT_TRUE(font->spritefont.path.is_null());
}

TEST_F(MetaFontRecords, BitmapOrTrueTypeOrNothing)
{
    MetaFont font;
    EXPECT_FALSE(font.IsBitmap());
    EXPECT_TRUE(font.IsNull());
    font.fontArray = Array<std::shared_ptr<LocalFont>>(0);
    EXPECT_TRUE(font.IsNull());
    font.fontArray = {std::make_shared<LocalFont>()};
    EXPECT_FALSE(font.IsNull());
    font.fontArray = nullptr;
    font.spritefont = AssetRef_s<SpriteFontProxy>(String("  "));  // a blank path names nothing
    EXPECT_FALSE(font.IsBitmap());
    font.spritefont = AssetRef_s<SpriteFontProxy>(String("Fonts/bitmap"));
    EXPECT_TRUE(font.IsBitmap());
    EXPECT_FALSE(font.IsNull());
}

}  // namespace
