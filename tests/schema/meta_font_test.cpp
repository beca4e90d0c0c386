// The font asset record: its entries, bytes, reading rules and the two
// questions the GUI engine asks of it.
#include "framework/data_folders.h"
#include "schema/meta_font.h"
#include "schema/record_checks.h"
#include "support/root_content.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

using schema_checks::expect_round_trip;
using LocalFont = MetaFont::LocalFont_s;

// Adds nothing to the shared fixture; the separate name groups these tests in the report.
class MetaFontRecords : public schema_checks::SchemaRecords {};

// Arguments follow the order of the record's members: language codes, file path, point size and
// the index of the face inside the file.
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
    // The size 0 differs from the default of 32, so this trip shows that a zero is really written.
    // If it were left out, 32 would come back.
    expect_round_trip(entry("jp|ko|zs|zt", "Fonts/NotoSansCJK.ttc", 0.0f, 2));

    auto font = std::make_shared<MetaFont>();
    font->spritefont = AssetRef_s<SpriteFontProxy>(String("Fonts/bitmap"));
    font->fontArray = {entry("ru", "Fonts/cyr.ttf", 30.0f, 0), entry("", "Fonts/latin.ttf", 32.0f, 1)};
    expect_round_trip(font);
}

TEST_F(MetaFontRecords, Bytes)
{
    auto font = std::make_shared<MetaFont>();
    // The unset bitmap reference is still written, as field 1 holding an empty path. The absent
    // font array adds nothing.
    EXPECT_EQ(to_hex(proto_write(font)), "0A 02 0A 00");
    font->fontArray = {std::make_shared<LocalFont>()};
    // The default entry is field 7 with seven bytes: 1D and the float 32.0 (00 00 00 42), then 20
    // 00 for face 0. Its null codes and null path are left out.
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
    // Field 7 holds one entry with nothing but its path, field 2 = "ab". The size comes from the
    // constructor, so data without a size must not be read as size 0.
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
    // An array without entries counts like a missing one, so "null" here means that there is
    // nothing to draw with.
    font.fontArray = Array<std::shared_ptr<LocalFont>>(0);
    EXPECT_TRUE(font.IsNull());
    // One entry is enough, even a default one without a path: the check looks at the presence of
    // entries and not at their files.
    font.fontArray = {std::make_shared<LocalFont>()};
    EXPECT_FALSE(font.IsNull());
    // The array is removed first, so that the bitmap path alone decides the answers below. No
    // asset of that name is added here, so the path is judged without one being there.
    font.fontArray = nullptr;
    font.spritefont = AssetRef_s<SpriteFontProxy>(String("  "));  // a blank path names nothing
    EXPECT_FALSE(font.IsBitmap());
    font.spritefont = AssetRef_s<SpriteFontProxy>(String("Fonts/bitmap"));
    EXPECT_TRUE(font.IsBitmap());
    EXPECT_FALSE(font.IsNull());
}

}  // namespace

namespace {

// The entry of the shown language, chosen on every access.
class MetaFontLanguages : public schema_checks::SchemaRecords {
protected:
    // The base set-up goes first, then the content is installed. The four languages get empty text
    // tables, which makes them count as known; "fr" is left out on purpose. LC_ALL fixes the
    // system's language, which would otherwise vary with the machine.
    void SetUp() override
    {
        SchemaRecords::SetUp();
        content = std::make_unique<InstalledRootContent>();
        for (const char* language : {"ja", "ru", "zh", "br"}) content->add_texts(language, {});
        environment.set("LC_ALL", "ja_JP.UTF-8");
    }
    // Releases the content while the fixture is still whole, ahead of the base class's own
    // clean-up.
    void TearDown() override { content.reset(); }

    static std::shared_ptr<MetaFont> font_of(std::vector<std::shared_ptr<LocalFont>> entries)
    {
        auto font = std::make_shared<MetaFont>();
        font->fontArray = Array<std::shared_ptr<LocalFont>>::from(entries);
        return font;
    }
    // Sets the language globally and leaves it set, with a null pointer standing for no language.
    // Later calls in a test, such as CurrentFontSize, rely on the last language given here.
    std::shared_ptr<LocalFont> chosen(const std::shared_ptr<MetaFont>& font, const char* language)
    {
        program::config->currentLanguage = language ? String(language) : String();
        return font->LocalFont();
    }

    std::unique_ptr<InstalledRootContent> content;
    ScopedEnvironment environment;
};

TEST_F(MetaFontLanguages, AnEntryMatchesLanguagesItsCodesContainElseTheDefaultEntry)
{
    const auto ja = entry("ja", "ja.ttf", 30.0f, 0);
    const auto other = entry("", "latin.ttf", 32.0f, 0);
    const auto font = font_of({ja, other});
    // "ja" matches its own entry. "ru" and "en" match none, so they get the entry whose codes are
    // empty, which serves as the default.
    EXPECT_EQ(chosen(font, "ja"), ja);
    EXPECT_EQ(chosen(font, "ru"), other);
    EXPECT_EQ(chosen(font, "en"), other);
    // "zhpc" contains "zh".
    const auto zhpc = entry("zhpc", "zhpc.ttf", 30.0f, 0);
    // The entries are tried in array order and the first match wins, so "zhpc" is taken although
    // an exact "zh" follows. The more specific entry does not win by itself, which makes the order
    // of the array matter.
    EXPECT_EQ(chosen(font_of({zhpc, entry("zh", "zh.ttf", 30.0f, 0)}), "zh"), zhpc);
    // A language without a text table takes the "en" font, as its texts take "en".
    const auto en = entry("en", "en.ttf", 30.0f, 0);
    EXPECT_EQ(chosen(font_of({en, other}), "fr"), en);
    // No language set: the system's (here Japanese), while the texts read "en".
    EXPECT_EQ(chosen(font, nullptr), ja);
    content->add_texts("en", {{"HELLO", "Hello"}});
    content->add_texts("ja", {{"HELLO", "Konnichiwa"}});
    // The language is still unset from the call above. Texts then fall back to English, while the
    // font getters below follow the system's Japanese, so the two can differ.
    EXPECT_EQ(content->localization->get_string(String("HELLO")), "Hello");
    EXPECT_EQ(font->CurrentFontSize(), 30.0f);
    EXPECT_EQ(font->CurrentFontPath(), "ja.ttf");
}

TEST_F(MetaFontLanguages, WithoutAMatchOrADefaultAFreshMissingEntry)
{
    const auto font = font_of({entry("ja", "ja.ttf", 30.0f, 0)});
    const auto missing = chosen(font, "ru");
    // The substitute has a recognisable path and a size of 29, which differs from the default of
    // 32, so it cannot be confused with a plain default entry.
    EXPECT_EQ(missing->ttfPath, "missing");
    EXPECT_EQ(missing->ttfPointSize, 29.0f);
    EXPECT_EQ(missing->subFontIndex, 0);
    // The pointers differ though the contents are alike. Code must not recognise the missing entry
    // by comparing pointers.
    EXPECT_NE(font->LocalFont(), missing);  // made afresh on each access
    EXPECT_EQ(chosen(std::make_shared<MetaFont>(), "en")->ttfPath, "missing");
}

TEST_F(MetaFontLanguages, ABitmapFontIsOneForAllLanguagesAndFilesLieInTheDataFolder)
{
    TempFolder data;
    // The folder is overridden just while the definition is made and is reset before the checks,
    // so later tests see the normal one.
    platform::set_data_folder_for_tests(data.path().string());
    const auto font = font_of({entry("", "Fonts/x/DejaVuSans.ttf", 32.0f, 2)});
    program::config->currentLanguage = "en";
    const platform::FontDefinition_s definition = font->FontDef();
    platform::set_data_folder_for_tests(std::nullopt);
    // The stored directories "Fonts/x" are dropped: only the file name is kept and placed directly
    // in the data folder.
    EXPECT_EQ(std::filesystem::path(std::string(definition.filePath.view_or_empty())).parent_path(),
              std::filesystem::absolute(data.path()).lexically_normal());
    EXPECT_EQ(std::filesystem::path(std::string(definition.filePath.view_or_empty())).filename(), "DejaVuSans.ttf");
    EXPECT_EQ(definition.subFont, 2);

    // Now the font has both a bitmap and a matching entry. The bitmap wins, and the font path
    // becomes null even though the entry still names a file.
    font->spritefont = AssetRef_s<SpriteFontProxy>(String("Fonts/bitmap"));
    EXPECT_TRUE(font->IsBitmap());
    EXPECT_FALSE(font->IsNull());
    EXPECT_TRUE(font->CurrentFontPath().is_null());
}

}  // namespace
