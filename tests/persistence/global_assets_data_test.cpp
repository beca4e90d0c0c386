/*
 * Pins what a default-constructed GlobalAssetsData holds: literal paths for its references, null
 * references for some members, arrays of known length, and arrays that two records do not share.
 */
#include "persistence/global_assets_data.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(data.secondarySoundBank, std::nullopt);

    // A null reference has no path at all: the optional is empty, which differs from holding an
    // empty string.
    EXPECT_TRUE(data.freezeStartingEffect.IsNull());
    EXPECT_EQ(data.freezeStartingEffect.path, std::nullopt);
    EXPECT_TRUE(data.bankLifeExFeedback.IsNull());

    // Asserted rather than expected, because the loop below indexes five elements: index 0 must
    // end in Rank_D and index 4 in Rank_S.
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
    // Compares identity, since two records with equal contents could still be holding one array
    // between them.
    EXPECT_FALSE(other.guiRankArray.same_instance(data.guiRankArray));
}
