/*
 * Checks the texts, names, numbers, dates and root records that the main_ functions hand out. The
 * tests put small text tables and configuration values into an installed root content, set the
 * current language in program::config, and compare what comes back. Language and root content are
 * shared state that the functions consult at call time, so a test can change either one midway and
 * ask again. The allocation tests first make a warm-up call, then count allocations over the calls
 * that follow.
 */
#include "platform/main_culture.h"
#include "schema/main_ranks.h"
#include "schema/main_root_content.h"
#include "platform/main_text.h"

#include "core/exceptions.h"
#include "support/alloc_counter.h"
#include "support/asset_test_records.h"
#include "support/root_content.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Each test gets a fresh fixture. The root member is constructed with the fixture object, so it
// already exists when SetUp installs the record model, and it is destroyed after the test body
// ends.
class MainText : public testing::Test {
protected:
    void SetUp() override { test_support::install_asset_record_model(); }

    InstalledRootContent root;
};

// The language picks one whole table. "br" has a table without ONLY_EN, so that key gives
// "*ONLY_EN" and the English text is not borrowed, while "xx" has no table at all and English is
// used instead. A key made of digits is returned as it stands even though the table holds an entry
// for it, an empty key gives an empty text, and a null key stays null.
TEST_F(MainText, TextsComeFromTheCurrentLanguagesTable)
{
    root.add_texts("en", {{"BTN_BACK", "Back"}, {"12345", "never"}, {"ONLY_EN", "en only"}});
    root.add_texts("br", {{"BTN_BACK", "Voltar"}});
    EXPECT_EQ(main_::get_string("BTN_BACK"), "Back");
    EXPECT_EQ(main_::get_string("12345"), "12345");
    EXPECT_EQ(main_::get_string("NOPE"), "*NOPE");
    EXPECT_EQ(main_::get_string(""), "");
    EXPECT_TRUE(main_::get_string(String()).is_null());
    program::config->currentLanguage = "br";
    EXPECT_EQ(main_::get_string("BTN_BACK"), "Voltar");
    EXPECT_EQ(main_::get_string("ONLY_EN"), "*ONLY_EN");
    program::config->currentLanguage = "xx";
    EXPECT_EQ(main_::get_string("BTN_BACK"), "Back");
}

// BROKEN asks for argument 2 when only 0 and 1 are passed, so the unformatted text is returned
// instead of an exception. In BRACES the doubled braces stand for single ones around {0}, giving
// "{x}", and D3 pads 7 to "007". A null key gives an empty text here, unlike the call without
// arguments, which keeps it null.
TEST_F(MainText, FormattedTextsFallBackToTheTextWhenTheFormatDoesNotFit)
{
    root.add_texts("en", {{"SCORE", "{0} pts ({1:D3})"}, {"BROKEN", "{0} and {2}"}, {"BRACES", "{{{0}}}"}});
    EXPECT_EQ(main_::get_string("SCORE", 12, 7), "12 pts (007)");
    EXPECT_EQ(main_::get_string("BROKEN", 1, 2), "{0} and {2}");
    EXPECT_EQ(main_::get_string("BRACES", "x"), "{x}");
    EXPECT_EQ(main_::get_string(String(), 1), "");
}

// The argument counts ticks, 60 to a second, and part seconds are dropped. 215999 ticks are 3599
// whole seconds, or 59m59s, and one tick more makes 3600 seconds and switches to the hours text.
// The last case is 219930 ticks, or 3665.5 seconds, shown as 1h1m5s.
TEST_F(MainText, TimeDisplaysSwitchToHoursAtOneHour)
{
    root.add_texts("en", {{"TIME_M_S", "{0}m{1}s"}, {"TIME_H_M_S", "{0}h{1}m{2}s"}});
    EXPECT_EQ(main_::get_time_display(215999), "59m59s");
    EXPECT_EQ(main_::get_time_display(216000), "1h0m0s");
    EXPECT_EQ(main_::get_time_display(3600 * 61 + 60 * 5 + 30), "1h1m5s");
}

// The two Windows keys have fixed names that win over a table entry, as the "unused" text shows.
// Other keys look up KEYBOARDKEYENUM_ plus the name in capitals, and without an entry they show
// the capitals alone, with no asterisk.
TEST_F(MainText, KeyNames)
{
    root.add_texts("en", {{"KEYBOARDKEYENUM_SPACE", "SPACE BAR"}, {"KEYBOARDKEYENUM_LEFTWINDOWS", "unused"}});
    EXPECT_EQ(main_::get_key_name(KeyboardKeyEnum::LeftWindows), "L SUPER");
    EXPECT_EQ(main_::get_key_name(KeyboardKeyEnum::RightWindows), "R SUPER");
    EXPECT_EQ(main_::get_key_name(KeyboardKeyEnum::Space), "SPACE BAR");
    EXPECT_EQ(main_::get_key_name(KeyboardKeyEnum::OemBackslash), "OEMBACKSLASH");
}

// Ranks run from 0 to 4 and anything beyond throws, while player slots count from zero and are
// shown from one, so slot 3 is "P4".
TEST_F(MainText, RanksSlotsDifficultiesAndSeeds)
{
    EXPECT_EQ(main_::get_rank_name(0), "D");
    EXPECT_EQ(main_::get_rank_name(4), "S");
    EXPECT_THROW(main_::get_rank_name(5), ArgumentOutOfRangeException);
    EXPECT_EQ(main_::get_px_string_identifier(3), "P4");
    EXPECT_THROW(main_::get_px_string_identifier(-1), ArgumentOutOfRangeException);
    EXPECT_EQ(main_::get_survival_seed_display_string(-12345), "-12345");

    // This must run before the modes are set below: with no mode to choose from the call throws.
    // Once there are modes, the index is clamped to the list, so -3 gives the first name and 9 the
    // last.
    EXPECT_THROW(main_::get_difficuly_name(0), InvalidOperationException);
    root.add_texts("en", {{"EASY", "Easy"}, {"MANIA", "Mania"}});
    auto modes = Array<std::shared_ptr<MetaGameConfigData::CampaignDifficultyMode>>(2);
    for (int32_t i = 0; i < 2; ++i) modes[i] = std::make_shared<MetaGameConfigData::CampaignDifficultyMode>();
    modes[0]->name = "EASY";
    modes[1]->name = "MANIA";
    root.metaGameConfig->campaignDifficultyModeArray = modes;
    EXPECT_EQ(main_::get_difficuly_name(-3), "Easy");
    EXPECT_EQ(main_::get_difficuly_name(9), "Mania");
}

// The code is compared whole, not by its beginning: "ja" counts but "jako" does not, and a single
// letter, an empty code and a null one are all false. The -noonline argument is matched whole in
// the same way.
TEST_F(MainText, RegionalLanguagesAreWholeCodes)
{
    for (const auto& [code, regional] : {std::pair{"ja", true}, {"ztpc", true}, {"zt", true}, {"", false},
                                         {"a", false}, {"z", false}, {"fr", false}, {"jako", false}}) {
        program::config->currentLanguage = code;
        EXPECT_EQ(main_::get_IsVelmora(), regional) << code;
    }
    program::config->currentLanguage = nullptr;
    EXPECT_FALSE(main_::get_IsVelmora());
    EXPECT_TRUE(main_::is_no_online({"kex4", "-console", "-noonline"}));
    EXPECT_FALSE(main_::is_no_online({"kex4", "-noonlinex"}));
    EXPECT_FALSE(main_::get_NoOnline());
}

TEST_F(MainText, ScoresForRanksAreSinglePrecision)
{
    GameplayConfigData gameplay;
    gameplay.cRankCoef = 0.5f;
    gameplay.cRankCoefSup = 0.2f;
    EXPECT_EQ(main_::get_score_for_rank(0, 1000, gameplay), 1);
    EXPECT_EQ(main_::get_score_for_rank(1, 1000, gameplay), 300);  // a double product would give 301
    EXPECT_EQ(main_::get_score_for_rank(2, 1000, gameplay), 667);
    EXPECT_EQ(main_::get_score_for_rank(3, 1000, gameplay), 834);
    EXPECT_EQ(main_::get_score_for_rank(4, 1000, gameplay), 1000);
    EXPECT_THROW(main_::get_score_for_rank(5, 1000, gameplay), ArgumentOutOfRangeException);
    // The call without a gameplay argument takes its coefficients from the installed root content,
    // so the value is set there as well.
    root.gameplay->cRankCoef = 0.5f;
    EXPECT_EQ(main_::get_score_for_rank(2, 1000), 667);
}

// Grouping starts at four digits, so 999 reads the same in English and German. The separator
// follows the language: a comma for "en", a dot for "de" and "br", and a narrow no-break space
// (U+202F) for "fr".
TEST_F(MainText, NumbersAreGroupedInTheLanguagesCulture)
{
    EXPECT_EQ(main_::get_number(999), "999");
    EXPECT_EQ(main_::get_number(-999), "-999");
    EXPECT_EQ(main_::get_number(1000), "1,000");
    EXPECT_EQ(main_::get_number(-1234567), "-1,234,567");
    program::config->currentLanguage = "de";
    EXPECT_EQ(main_::get_number(1000), "1.000");
    EXPECT_EQ(main_::get_number(999), "999");
    program::config->currentLanguage = "fr";
    EXPECT_EQ(main_::get_number(1000), "1\u202F000");
    program::config->currentLanguage = "br";
    EXPECT_EQ(main_::get_number(1000), "1.000");
}

TEST_F(MainText, ASmallNumberNotAskedBeforeAllocatesNothing)
{
    // A HUD counter moving on asks for numbers it never showed.
    main_::get_number(0);
    // -999 and 999 are the ends of the range that needs no separator. The texts are compared only
    // after the count is read, because building the expected strings may allocate too.
    const std::array<int32_t, 5> numbers{-999, -17, 1, 423, 999};
    std::array<String, 5> texts;
    AllocationCounter counter;
    for (size_t i = 0; i < numbers.size(); ++i) texts[i] = main_::get_number(numbers[i]);
    EXPECT_EQ(counter.count(), 0u);
    for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(texts[i], std::to_string(numbers[i]).c_str());
}

TEST_F(MainText, ALargeNumberShownAgainAllocatesNothing)
{
    // Scores past 999 stand still on the HUD for many frames.
    const std::array<int32_t, 4> numbers{123456, -1000, 2147483647, 98765};
    // The first pass formats each number and the counted pass must find all four still kept, so
    // remembering just the latest one would not be enough.
    for (int32_t n : numbers) main_::get_number(n);
    std::array<String, 4> texts;
    AllocationCounter counter;
    for (size_t i = 0; i < numbers.size(); ++i) texts[i] = main_::get_number(numbers[i]);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(texts[0], "123,456");
    EXPECT_EQ(texts[2], "2,147,483,647");
    program::config->currentLanguage = "de";
    EXPECT_EQ(main_::get_number(123456), "123.456");  // a kept text never outlives its culture
}

// Asking again for the same language leaves the very same culture object in place. An unknown code
// gives a culture with an empty name that still groups with commas.
TEST_F(MainText, TheCultureFollowsTheLanguageOnlyWhenItChanges)
{
    main_::UpdateOSCulture("ztpc");
    EXPECT_EQ(main_::cultureString, "ztpc");
    EXPECT_EQ(main_::culture->name(), "zh_Hant");
    const auto kept = main_::culture;
    main_::UpdateOSCulture("ztpc");
    EXPECT_EQ(main_::culture, kept);
    main_::UpdateOSCulture("qq");  // no culture of that name
    EXPECT_EQ(main_::culture->name(), "");
    EXPECT_EQ(main_::culture->format_grouped_integer(1000), "1,000");
    // This moment is 14 November 2023, 22:13 UTC, so the day depends on the local time zone while
    // month and year do not. That is why the checks look for "/2023" and "11/" and not for a full
    // date.
    const auto moment = std::chrono::system_clock::from_time_t(1700000000);  // mid-November 2023
    EXPECT_NE(main_::culture->format_short_date(moment).find("/2023"), std::string::npos);
    main_::UpdateOSCulture("en");
    EXPECT_NE(main_::get_date(moment).view_or_empty().find("11/"), std::string::npos);
}

TEST_F(MainText, APresentKeyIsLookedUpWithoutAllocating)
{
    root.add_texts("en", {{"BTN_BACK", "Back"}});
    // The key is built before counting starts, so that the count covers the lookup alone.
    const String key("BTN_BACK");
    main_::get_string(key);  // resolves the references once
    AllocationCounter counter;
    const String text = main_::get_string(key);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(text, "Back");
}

// The getters must return the very records that were installed, not equal copies, since the
// comparison is between pointers.
TEST_F(MainText, RootContentComesFromTheCache)
{
    EXPECT_EQ(main_::get_MetaGameConfig(), root.metaGameConfig);
    EXPECT_EQ(main_::get_Globals(), root.globals);
    EXPECT_EQ(main_::get_GraphicsConfig(), root.graphics);
    // A replaced record is found again: the references follow the cache.
    const auto other = std::make_shared<GraphicsConfigData>();
    asset_cache::replace_asset_object(String("GraphicsConfig"), type_of<GraphicsConfigData>(), box(other));
    EXPECT_EQ(main_::get_GraphicsConfig(), other);
}

}  // namespace
