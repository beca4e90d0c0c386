// The stage title: its caption with the stage number of the running mode,
// and its letters' flight in and out.
#include "gui/gui_stage_instance.h"
#include "platform/online/global_state.h"
#include "support/stand_in_game_mode.h"
#include "gui_text_fixture.h"

#include <gtest/gtest.h>

namespace {

using Style = GuiStageData::AnimStyleEnum;

// Builds the record with the fields that letter_offset is tested on. The default pause of 0.3 is
// the width of the rest period around time 0.5.
GuiStageData stage(Style in, Style out = Style::kex1, float pause = 0.3f)
{
    GuiStageData data;
    data.styleIn = in;
    data.styleOut = out;
    data.pause = pause;
    return data;
}

TEST(GuiStageTitleLetters, RestInTheMiddleAndFlyOutByStyle)
{
    const GuiStageData kex1 = stage(Style::kex1);
    // A pause of 0.3 centred on 0.5 runs from 0.35 to 0.65, so the two outer times are its exact
    // ends. All letters must lie at their resting places there, 20 apart.
    for (float time : {0.5f, 0.35f, 0.65f})
        for (int32_t i = 0; i < 5; ++i) {
            const Vec2 p = GuiStageInstance::letter_offset(kex1, time, i, 5, 20.0f);
            EXPECT_FLOAT_EQ(p.x, i * 20.0f) << time;
            EXPECT_FLOAT_EQ(p.y, 0.0f) << time;
        }
    // At 0.2: f = (0.6 - 0.3) / 0.7; the letter right of the middle moves 445 f.
    const float f = (0.6f - 0.3f) / 0.7f;
    // Letter 3 of 5 is one to the right of the middle letter 2. The time 0.2 is 0.3 from the
    // centre, doubled to 0.6, so f is about 0.429 and x is about 60 + 190.7 = 250.7.
    EXPECT_NEAR(GuiStageInstance::letter_offset(kex1, 0.2f, 3, 5, 20.0f).x, 60.0f + 445.0f * f, 1e-3f);
    // At time 0 the middle letter is 550 above its place, the one two to its right 890 right.
    EXPECT_FLOAT_EQ(GuiStageInstance::letter_offset(kex1, 0.0f, 2, 5, 20.0f).y, -550.0f);
    // At time 0 the doubled distance is 1, so f = (1 - 0.3) / 0.7 = 1 and the full offset of 2 x
    // 445 = 890 is added to the letter's resting place at 80.
    EXPECT_FLOAT_EQ(GuiStageInstance::letter_offset(kex1, 0.0f, 4, 5, 20.0f).x, 80.0f + 890.0f);
    // Four letters: the middle is letter 1, so the offsets are -1, 0, 1, 2.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(GuiStageInstance::letter_offset(kex1, 1.0f, i, 4, 10.0f).x,
                        i * 10.0f + (i == 1 ? 0.0f : (i - 1) * 445.0f))
            << i;
    // kex2 throws the sides away by the cube of f.
    EXPECT_FLOAT_EQ(GuiStageInstance::letter_offset(stage(Style::kex2), 0.0f, 0, 3, 10.0f).x, 1250.0f);
    // The styles switch exactly at 0.5, where both rest.
    const GuiStageData three = stage(Style::kex3in, Style::kex3out);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(GuiStageInstance::letter_offset(three, 0.5f, i, 6, 10.0f).x, i * 10.0f);
        EXPECT_FLOAT_EQ(GuiStageInstance::letter_offset(three, 0.5f, i, 6, 10.0f).y, 0.0f);
    }
    // kex3in at time 0: letter k (here 1) sits at sin(k/5) x 1000 right and cos(k/5) x 750 up.
    const Vec2 in = GuiStageInstance::letter_offset(three, 0.0f, 3, 5, 10.0f);
    // The 20 is the middle letter's place, 2 x 10, and not letter 3's own resting place of 30. The
    // start is thus about 198.7 + 20 = 218.7 across and 735.1 up, where up is negative y.
    EXPECT_NEAR(in.x, std::sin(0.2f) * 1000.0f + 20.0f, 1e-2f);
    EXPECT_NEAR(in.y, -std::cos(0.2f) * 750.0f, 1e-2f);
}

class GuiStageTitle : public GuiTextFixture {
protected:
    void SetUp() override
    {
        GuiTextFixture::SetUp();
        root.add_texts("en", {{"STAGE", "Stage {0}"}});
        // The global state is shared by the whole process, so the old one is kept and the test
        // works on a new one. TearDown restores it before the base fixture is taken down.
        previousState = online::GlobalState();
        online::set_GlobalState(std::make_shared<MetaGameGlobalState>());
    }
    void TearDown() override
    {
        online::set_GlobalState(previousState);
        GuiTextFixture::TearDown();
    }
    // Sets the running mode, then initialises a lone node directly, without a tree or a draw, and
    // returns its finished text. A null mode is allowed and stands for no game mode running.
    String caption(std::shared_ptr<GameMode> mode)
    {
        online::GlobalState()->gameMode = std::move(mode);
        auto data = std::make_shared<GuiStageData>();
        data->text = "STAGE";
        data->font = AssetRef_s<MetaFont>(String("bitmap"));
        GuiStageInstance node;
        node.transient_init(data, nullptr);
        return node.get_LocalizedText();
    }
    static std::shared_ptr<StandInGameMode> mode(GameModeEnum kind, int32_t tier, int32_t stage, int32_t level)
    {
        auto made = std::make_shared<StandInGameMode>(kind);
        made->tierId = tier;
        made->stageId = stage;
        made->levelId = level;
        return made;
    }
    std::shared_ptr<MetaGameGlobalState> previousState;
};

TEST_F(GuiStageTitle, TheCaptionShowsTheStageNumberOfTheRunningMode)
{
    // In the first tier the number is stageId + 1, so 2 reads 3. The second tier leaves the number
    // empty, and training, or no mode at all, reads 0.
    EXPECT_EQ(caption(mode(GameModeEnum::ChallengeOrCampaign, 0, 2, 0)), "Stage 3");
    EXPECT_EQ(caption(mode(GameModeEnum::ChallengeOrCampaign, 1, 2, 0)), "Stage ");
    EXPECT_EQ(caption(mode(GameModeEnum::Survival, 0, 0, 0)), "Stage 1");
    EXPECT_EQ(caption(mode(GameModeEnum::Training, 0, 4, 4)), "Stage 0");
    EXPECT_EQ(caption(nullptr), "Stage 0");
    // In demo mode the tier alone decides the number. The stage id is 7 in each case, which would
    // read "Stage 8" if it were still used.
    root.metaGameConfig->demoMode = true;
    for (const auto& [tier, shown] : {std::pair{0, "Stage 1"}, {1, "Stage 6"}, {2, "Stage 3"}, {3, "Stage 0"}})
        EXPECT_EQ(caption(mode(GameModeEnum::ChallengeOrCampaign, tier, 7, 0)), shown) << tier;
}

TEST_F(GuiStageTitle, DrawsOneLetterAtATimeAndNothingWithoutAText)
{
    root.add_texts("en", {{"LEVEL", "abcd"}});
    auto data = std::make_shared<GuiStageData>();
    data->text = "LEVEL";
    data->font = AssetRef_s<MetaFont>(String("bitmap"));
    auto node = draw(data);
    // At 0.5 the letters are at rest, so their positions depend on the spacing alone and not on
    // the flight.
    node->_time = 0.5f;
    mark();
    draw(data, {2, 2}, node);
    const std::vector<BatchQuad> letters = quads();
    ASSERT_EQ(letters.size(), 4u);
    for (size_t i = 0; i < letters.size(); ++i) {
        // The glyphs are 8 wide and drawn at scale 2, so the left edges are 0, 16, 32 and 48 and
        // each quad is 16 wide.
        EXPECT_FLOAT_EQ(letters[i].left, 2.0f * 8.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(letters[i].right - letters[i].left, 16.0f);
    }

    // The node reads the same record, so clearing its text takes effect without building a new
    // node. The text getter then returns a placeholder, but the draw must not put that placeholder
    // on the screen.
    data->text = nullptr;
    EXPECT_EQ(std::static_pointer_cast<GuiStageInstance>(node)->get_LocalizedText(), "no text!");
    mark();
    draw(data, {1, 1}, node);
    EXPECT_TRUE(quads().empty());
}

}  // namespace
