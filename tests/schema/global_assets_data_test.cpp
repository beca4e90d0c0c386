/*
 * Checks the record of default asset paths in three steps: what construction gives, which field
 * number each sampled member is stored under, and how reading and writing treat members that are
 * absent or unset. Messages are built by hand from text fields nested in reference fields, so the
 * stored numbers are tested independently of the writer. Single references are written even when
 * empty, so an empty path replaces a default on reading. Null arrays and sound banks are left out,
 * so the constructor's values come back. Tests that read or write need the record model installed
 * first, which their fixture does.
 */
#include "schema/global_assets_data.h"

#include "persistence/reflection.h"
#include "support/asset_test_records.h"
#include "support/proto_bytes.h"

#include <gtest/gtest.h>

#include <functional>

TEST(GlobalAssetsData, ConstructionGivesEveryMemberItsDefaultPath)
{
    const GlobalAssetsData data;
    EXPECT_EQ(data.inGameHud.Path(), "GUI/gui_hud_main");
    EXPECT_EQ(data.guiButton_ps_Options.Path(), "GUI/ButtonFaces/ps_options");
    EXPECT_EQ(data.gameOverInGameGui.Path(), "GUI/gui_game_over");
    EXPECT_EQ(data.gameOverScreenGui.Path(), "GUI/Menus/gui_game_over");
    EXPECT_EQ(data.menuBack.Path(), "Feedbacks/FxMenuBack");
    EXPECT_EQ(data.regainLifeFeedback.Path(), "Feedbacks/FxBodyHitFire");
    EXPECT_EQ(data.reinforcementStartingAi.Path(), "Ai/ai_reinforcment_start");
    EXPECT_EQ(data.shallowWaterRippleStaticFeedback.Path(), "Feedbacks/Background/shallow_water_ripple_static");
    EXPECT_EQ(data.blankTexture.Path(), "blank");
    EXPECT_EQ(data.guiKeyFont.Path(), "GUI/Fonts/FntDefault");
    EXPECT_EQ(data.coreSoundBank, "Core.bnk");
    EXPECT_TRUE(data.secondarySoundBank.is_null());

    // An unset reference has a null path, not an empty one. The difference is lost in the stored
    // form, where an unset reference is written with an empty path.
    EXPECT_TRUE(data.freezeStartingEffect.IsNull());
    EXPECT_TRUE(data.freezeStartingEffect.path.is_null());
    EXPECT_TRUE(data.bankLifeExFeedback.IsNull());

    // The length is asserted first because the loop indexes all five elements. The order runs from
    // the lowest rank to the highest, so index 0 is D and index 4 is S.
    ASSERT_EQ(data.guiRankArray.Length(), 5);
    const char* ranks[] = {"D", "C", "B", "A", "S"};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(data.guiRankArray[i].Path(), std::string("GUI/main_screen/StageClear/Rank_") + ranks[i]);
    EXPECT_EQ(data.guiTeamArray.Length(), 6);
    EXPECT_EQ(data.buffSetOnFire[1].Path(), "Feedbacks/Gameplay/buff_set_on_fire_low");

    // Default references hold only their path.
    EXPECT_EQ(data.inGameHud.strongRef, nullptr);
    EXPECT_EQ(data.inGameHud.version, 0u);

    // Each record has its own arrays.
    const GlobalAssetsData other;
    EXPECT_FALSE(other.guiRankArray.same_instance(data.guiRankArray));
}

namespace {

class GlobalAssetsDataForm : public testing::Test {
protected:
    // Reading and writing look types up in the record model, so it has to be installed before any
    // test body runs.
    void SetUp() override { test_support::install_asset_record_model(); }

    static std::shared_ptr<GlobalAssetsData> read(const std::string& bytes)
    {
        return proto_read<std::shared_ptr<GlobalAssetsData>>(bytes);
    }
};

// A length-delimited field holding text.
std::string text_field(int32_t field, const std::string& text)
{
    // The header is a varint of field << 3 | 2, low seven bits first, with the high bit set while
    // more bytes follow. Field 83 gives 666, written 9A 05; a field below 16 fits in one byte.
    std::string bytes;
    for (uint32_t v = static_cast<uint32_t>(field) << 3 | 2; ; v >>= 7) {
        bytes.push_back(static_cast<char>(v >= 0x80 ? (v & 0x7F) | 0x80 : v));
        if (v < 0x80) break;
    }
    // The length is a single byte, which is a valid varint only up to 127, so longer text would
    // need the loop used for the header. A reference adds two bytes around its path, which leaves
    // 125 for the path.
    bytes.push_back(static_cast<char>(text.size()));
    return bytes + text;
}

// A field holding an asset reference to `path`.
std::string reference_field(int32_t field, const std::string& path)
{
    // The reference is a message whose field 1 is the path, so the same helper is applied twice.
    // For "Marked/path", 11 characters, the inner field takes 13 bytes and the outer length is 13.
    return text_field(field, text_field(1, path));
}

}  // namespace

TEST_F(GlobalAssetsDataForm, FieldNumbersOfTheStoredForm)
{
    // Each row pairs a stored number with the member it must reach. The message holds just that
    // field, so a wrong number leaves the member at its default path and the comparison fails. For
    // the three arrays the first element is checked, because one field makes an array of one.
    const struct {
        int32_t field;
        std::function<String(const GlobalAssetsData&)> path;
    } cases[] = {
        {1, [](const auto& d) { return d.freezeStartingEffect.Path(); }},
        {5, [](const auto& d) { return d.defaultMenuGui.Path(); }},
        {7, [](const auto& d) { return d.blankTexture.Path(); }},
        {18, [](const auto& d) { return d.inGameHud.Path(); }},
        {56, [](const auto& d) { return d.localization.Path(); }},
        {72, [](const auto& d) { return d.reinforcementStartingAi.Path(); }},
        {95, [](const auto& d) { return d.guiButton_xb_A.Path(); }},
        {104, [](const auto& d) { return d.guiKeyFont.Path(); }},
        {122, [](const auto& d) { return d.guiButton_ns_B.Path(); }},
        {174, [](const auto& d) { return d.guiButton_key.Path(); }},
        {186, [](const auto& d) { return d.buffOnFire.Path(); }},
        {189, [](const auto& d) { return d.survivalBg.Path(); }},
        {210, [](const auto& d) { return d.guiButton_downLeft.Path(); }},
        {216, [](const auto& d) { return d.guiSurvivalCustom.Path(); }},
        {217, [](const auto& d) { return d.allyGrabFx.Path(); }},
        {127, [](const auto& d) { return d.guiRankArray[0].Path(); }},
        {149, [](const auto& d) { return d.guiHowToPlay[0].Path(); }},
        {206, [](const auto& d) { return d.buffGetToxic[0].Path(); }},
    };
    for (const auto& c : cases) {
        const auto record = read(reference_field(c.field, "Marked/path"));
        EXPECT_EQ(c.path(*record), "Marked/path") << c.field;
    }
    // The sound banks are plain texts, so their fields hold the name directly without a reference
    // message around it.
    EXPECT_EQ(read(text_field(83, "Other.bnk"))->coreSoundBank, "Other.bnk");
    EXPECT_EQ(read(text_field(191, "Second.bnk"))->secondarySoundBank, "Second.bnk");
}

TEST_F(GlobalAssetsDataForm, ReadingKeepsTheDefaultsOfWhatTheMessageDoesNotCarry)
{
    // Field 6 belongs to no member and is skipped.
    const auto onlyBank = read(text_field(83, "Other.bnk") + text_field(6, "ignored"));
    EXPECT_EQ(onlyBank->menuBack.Path(), "Feedbacks/FxMenuBack");
    EXPECT_EQ(onlyBank->guiHowToPlay.Length(), 2);

    // An array read from the data replaces the constructor's, whatever its length.
    const auto pages = read(reference_field(149, "a") + reference_field(149, "b") + reference_field(149, "c"));
    ASSERT_EQ(pages->guiHowToPlay.Length(), 3);
    EXPECT_EQ(pages->guiHowToPlay[2].Path(), "c");
    // Two elements replace the five default ranks, so a shorter stored array does not keep the
    // constructor's remaining entries.
    EXPECT_EQ(read(reference_field(127, "x") + reference_field(127, "y"))->guiRankArray.Length(), 2);
}

TEST_F(GlobalAssetsDataForm, UnsetReferencesAreAlwaysWrittenAndMissingArraysAndBanksNever)
{
    auto record = std::make_shared<GlobalAssetsData>();
    // Clears the record through its member list, so a newly added member is covered without
    // editing the loop. Types that offer an asset path get a new empty reference; the others,
    // arrays and bank names, are set to null.
    for (const reflection::Member_s& member : reflection::get_member_array(type_of<GlobalAssetsData>(), false)) {
        const ::Type* type = member.Type();
        if (type->ops.asset_path) member.set_value(box(record), reflection::create_instance(type));
        else member.set_value(box(record), Object());
    }
    const std::string bytes = proto_write(record);
    // Field 1 first, then field 2: each an empty-path sub-message.
    EXPECT_EQ(bytes.substr(0, 8), proto_bytes({0x0A, 0x02, 0x0A, 0x00, 0x12, 0x02, 0x0A, 0x00}));
    // 177 single references, 14 of them below field 16 (one-byte headers).
    EXPECT_EQ(bytes.size(), 14u * 4 + (177u - 14) * 5);
    const auto back = read(bytes);
    // The written empty path overrides the default "GUI/gui_hud_main", whereas the null bank name
    // left no field and so returns as its default. A null array or bank therefore does not survive
    // being saved and loaded.
    EXPECT_EQ(back->inGameHud.Path(), "");
    EXPECT_EQ(back->guiRankArray.Length(), 5);  // nothing read: the constructor's array stays
    EXPECT_EQ(back->coreSoundBank, "Core.bnk");
}
