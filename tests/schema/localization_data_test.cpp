/*
 * Checks how texts are stored by language and id, and how one is looked up for the language being
 * shown. The byte tests build a small table, compare its exact encoding and read it back,
 * including absent texts, empty tables and repeated entries. The look-up tests depend on the
 * global program::config, whose currentLanguage selects the table, with English standing in for a
 * language that has none. Further tests check the asset cache version, which has to move when
 * tables change, and the log, which reports missing English texts once.
 */
#include "schema/localization_data.h"

#include "core/utils_log.h"
#include "persistence/asset_cache.h"
#include "persistence/proto_types.h"
#include "persistence/record_types.h"
#include "schema/schema_types.h"
#include "persistence/reflection.h"
#include "schema/configuration.h"
#include "support/proto_bytes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Gives each test a fresh configuration showing English. Tests that switch the language change
// only that configuration, so the next test starts from "en" again.
class Localization : public testing::Test {
protected:
    void SetUp() override
    {
        // These calls are repeated for each test in the same process, so registering the same
        // types again has to be harmless.
        register_persistence_record_types();
        register_schema_record_types();
        register_persistence_proto_types();
        register_schema_proto_types();
        program::config = std::make_shared<Configuration>();
        program::config->currentLanguage = "en";
    }
    // The configuration is global and would otherwise stay in place for tests of other fixtures.
    void TearDown() override { program::config = nullptr; }

    static std::shared_ptr<LocalizationData> read(const std::string& bytes)
    {
        return proto_read<std::shared_ptr<LocalizationData>>(bytes, nullptr);
    }
    // Builds data with one language holding one text, the smallest case in which both levels of
    // the nesting appear.
    static std::shared_ptr<LocalizationData> with(const std::string& language, const std::string& id, const std::string& text)
    {
        auto data = std::make_shared<LocalizationData>();
        auto table = Dictionary<String, String>::make();
        table.Add(String(id), String(text));
        data->set_table(String(language), table);
        return data;
    }
};

TEST_F(Localization, TheTablesNestAsMapEntries)
{
    // The outer entry has 12 bytes: the language in field 1 and the text's entry in field 2, which
    // again holds a key and a value. Each further text of the language would be another field 2,
    // with no message around the whole table.
    EXPECT_EQ(proto_write(with("en", "X", "Y")),
              proto_bytes({0x0A, 0x0C, 0x0A, 0x02, 0x65, 0x6E, 0x12, 0x06, 0x0A, 0x01, 0x58, 0x12, 0x01, 0x59}));
    const auto absentText = with("en", "X", "");
    // Replaces the empty text by a null one. The entry then consists of its key alone, which makes
    // it three bytes long instead of six.
    absentText->set_text(String("en"), String("X"), String());
    EXPECT_EQ(proto_write(absentText), proto_bytes({0x0A, 0x09, 0x0A, 0x02, 0x65, 0x6E, 0x12, 0x03, 0x0A, 0x01, 0x58}));
    const auto back = read(proto_write(with("en", "X", "Y")));
    EXPECT_TRUE(reflection::deep_equals(back, with("en", "X", "Y")));
}

TEST_F(Localization, ALanguageWithoutTextsReadsBackWithoutATable)
{
    const auto data = std::make_shared<LocalizationData>();
    data->set_table(String("en"), Dictionary<String, String>::make());
    // Texts are the only content of field 2, so an empty table leaves nothing but the language
    // name. The reader finds no table to make, and the language returns with a null one.
    EXPECT_EQ(proto_write(data), proto_bytes({0x0A, 0x04, 0x0A, 0x02, 0x65, 0x6E}));
    const auto back = read(proto_bytes({0x0A, 0x04, 0x0A, 0x02, 0x65, 0x6E}));
    Dictionary<String, String> table;
    // The language itself is still present as a key. Code that walks the tables must therefore
    // expect null values and not just missing keys.
    ASSERT_TRUE(back->textByIdByLanguage.TryGetValue(String("en"), table));
    EXPECT_TRUE(table.is_null());
    // Such a language counts as an empty table.
    EXPECT_EQ(back->get_string(String("A")), "*A");
}

TEST_F(Localization, AnEmptyMessageKeepsTheEmptyOuterTableAndDuplicatesFail)
{
    const auto empty = read("");
    ASSERT_FALSE(empty->textByIdByLanguage.is_null());
    EXPECT_EQ(empty->textByIdByLanguage.Count(), 0);
    const std::string en = proto_bytes({0x0A, 0x04, 0x0A, 0x02, 0x65, 0x6E});
    // Within one unbroken run a repeated language is an error; it neither merges with nor replaces
    // the first.
    EXPECT_ANY_THROW(read(en + en));
    // Two runs separated by another field: the last run alone remains.
    const auto last = read(proto_bytes({0x0A, 0x04, 0x0A, 0x02, 'f', 'r', 0x10, 0x01}) + en);
    EXPECT_EQ(last->textByIdByLanguage.Count(), 1);
    EXPECT_TRUE(last->textByIdByLanguage.ContainsKey(String("en")));
}

TEST_F(Localization, LookUps)
{
    const auto data = with("en", "BTN_BACK", "Back");
    // The id consists of digits, and the look-up below returns the id itself and not "twelve".
    // Such ids are treated as literal numbers even when a text is stored for them.
    data->set_text(String("en"), String("12345"), String("twelve"));
    data->set_table(String("br"), Dictionary<String, String>::make());
    EXPECT_EQ(data->get_string(String("BTN_BACK")), "Back");
    // Ids are compared with their capitals. A missing text shows as its id behind an asterisk,
    // which keeps the gap visible on screen.
    EXPECT_EQ(data->get_string(String("btn_back")), "*btn_back");
    EXPECT_EQ(data->get_string(String("12345")), "12345");
    EXPECT_EQ(data->get_string(String("12a")), "*12a");
    EXPECT_EQ(data->get_string(String("")), "");
    EXPECT_TRUE(data->get_string(String()).is_null());
    String text("x");
    // A null id counts as found and gives a null text, overwriting the "x". Only a real id without
    // a text makes the call return false.
    EXPECT_TRUE(data->try_get_string(String(), text));
    EXPECT_TRUE(text.is_null());
    EXPECT_FALSE(data->try_get_string(String("NOPE"), text));

    // "br" has a table, though an empty one, so English does not step in. The fallback is chosen
    // by language and not by text: null and "ja", which have no table, read the English one.
    program::config->currentLanguage = "br";
    EXPECT_EQ(data->get_string(String("BTN_BACK")), "*BTN_BACK");
    program::config->currentLanguage = nullptr;
    EXPECT_EQ(data->get_string(String("BTN_BACK")), "Back");
    program::config->currentLanguage = "ja";
    EXPECT_EQ(data->get_string(String("BTN_BACK")), "Back");
}

// What is remembered from the tables between frames is keyed on the asset
// cache's version, so every way of filling them must move it.
TEST_F(Localization, EveryFillAndReplacementOfTheTablesMovesTheAssetCacheVersion)
{
    const auto data = std::make_shared<LocalizationData>();
    // Tests for a different version, not a larger one, so the check does not depend on how the
    // counter advances or whether it wraps.
    const auto moves = [](const std::function<void()>& change) {
        const uint32_t before = asset_cache::get_assetByIdVersion();
        change();
        return asset_cache::get_assetByIdVersion() != before;
    };
    // Even an empty table has to count as a change, since it can alter which language the look-ups
    // use.
    EXPECT_TRUE(moves([&] { data->set_table(String("en"), Dictionary<String, String>::make()); }));
    // A text for a language without a table brings its table.
    EXPECT_TRUE(moves([&] { data->set_text(String("fr"), String("BTN_BACK"), String("Retour")); }));
    program::config->currentLanguage = "fr";
    EXPECT_EQ(data->get_string(String("BTN_BACK")), "Retour");
    EXPECT_TRUE(moves([&] { data->set_tables(Dictionary<String, Dictionary<String, String>>::make()); }));
    EXPECT_EQ(data->textByIdByLanguage.Count(), 0);
}

TEST_F(Localization, WithoutAnEnglishTableTextsShowAsMissingKeysAndTheAssetIsReportedOnce)
{
    const auto noEnglish = with("fr", "A", "a");
    // The log is shared by the whole process, so the test counts from its present length instead
    // of expecting it to be empty.
    const int32_t before = utils::logLineList.snapshot().Count();
    EXPECT_EQ(noEnglish->get_string(String("A")), "*A");
    String text("x");
    EXPECT_FALSE(noEnglish->try_get_string(String("A"), text));
    // A failed look-up clears the caller's text, so the old "x" cannot be mistaken for a result.
    EXPECT_TRUE(text.is_null());
    EXPECT_EQ(noEnglish->get_string(String("12")), "12");
    program::config->currentLanguage = "fr";
    EXPECT_EQ(noEnglish->get_string(String("A")), "a");
    const auto lines = utils::logLineList.snapshot();
    // Two look-ups above failed for lack of English, yet one line was added. Repeated look-ups
    // must not flood the log.
    ASSERT_EQ(lines.Count(), before + 1);
    EXPECT_NE(std::string(lines[lines.Count() - 1]).find("DataError"), std::string::npos);
}

}  // namespace

namespace {

// Field 3 splits the texts into two runs, and both remain. This differs from the outer level,
// where a later run of languages replaces the earlier one. The entry's length 0x16 is 22: 4 for
// the name, 8 for each text and 2 for the separator.
TEST_F(Localization, ALaterRunOfTextsInOneLanguageAddsToItsTable)
{
    // {1: "en", 2: {1: "X", 2: "Y"}, 3: 0, 2: {1: "Z", 2: "W"}}
    const auto data = read(proto_bytes({0x0A, 0x16, 0x0A, 0x02, 'e', 'n', 0x12, 0x06, 0x0A, 0x01, 'X', 0x12, 0x01, 'Y',
                                        0x18, 0x00, 0x12, 0x06, 0x0A, 0x01, 'Z', 0x12, 0x01, 'W'}));
    EXPECT_EQ(data->get_string(String("X")), "Y");
    EXPECT_EQ(data->get_string(String("Z")), "W");
}

}  // namespace
