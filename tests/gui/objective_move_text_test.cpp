// The training HUD's objective line: button hints turned into inline
// pictures under each controller's options, then the label, and the side
// arrows turned the way the first player faces.
#include "gui/objective_move_text.h"

#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "support/record_test.h"
#include "support/root_content.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Objective = FunctionData::wait_objective::Objective;
using Insertable = GuiTextData::Insertable;

// The fixture's root content supplies the arrow pictures and the texts the objective line is built
// from. Each test makes its own Objective and GuiTextInstance, and pictures() flattens what
// set_text_move put in the text into strings that compare in one EXPECT_EQ.
class ObjectiveMoveText : public RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        root = std::make_unique<InstalledRootContent>();
        // Each arrow gets its own path, since pictures() tells one arrow from another only by it.
        root->globals->guiButton_left.set_Path("GUI/left");
        root->globals->guiButton_right.set_Path("GUI/right");
        root->globals->guiButton_up.set_Path("GUI/up");
        root->add_texts("en", {{"TRN_DASH", "Dash"}, {"TRN_AIR", "in the air"}, {"TRN_UPPERCUT", "Uppercut"}, {"LBL", "Label"}});
    }
    void TearDown() override
    {
        // game::state is global and outlives the fixture. Left set, the player facing left from
        // one test would turn the arrows of the next.
        game::state = nullptr;
        root.reset();
    }

    // The pictures of the text: the action of a button, the path of an arrow, each with its scale.
    static std::vector<std::string> pictures(const GuiTextInstance& text, int32_t count)
    {
        std::vector<std::string> shown;
        // The array can be longer than the number of pictures shown, so the caller says how many
        // to read. Every slot below count must be filled, because the scale is read through the
        // pointer even when both casts fail.
        for (int32_t i = 0; i < count; ++i) {
            const Insertable* picture = text._insertableArray[i].get();
            std::string line;
            if (const auto* button = dynamic_cast<const Insertable::Button*>(picture))
                line = "button " + std::to_string(static_cast<int32_t>(button->buttonAction)) + " pad " +
                       std::to_string(button->controllerId);
            else if (const auto* sprite = dynamic_cast<const Insertable::Sprite*>(picture))
                line = "arrow " + sprite->spriteRef.Path().str() + (sprite->_flipX ? " flipped" : "");
            // std::to_string writes a float with six decimals, so a scale of 0.25 reads
            // "x0.250000" in the expected strings.
            shown.push_back(line + " x" + std::to_string(picture->scale));
        }
        return shown;
    }

    std::unique_ptr<InstalledRootContent> root;
};

TEST_F(ObjectiveMoveText, LegacyControlsShowBackAttackAsJumpThenAttack)
{
    // The option is set on pad 1 because the call below asks for controller 1.
    program::config->gamePadConfigArray[1]->ctrlOptionLegacyMode = true;
    Objective objective;
    objective.buttons = String("b>");
    objective.move = TrainingMoveEnum::isDashing;
    objective.moveName = String("dash");
    GuiTextInstance text;
    set_text_move(objective, text, true, 1);
    // "b" became two pictures and ">" one, numbered in the order they stand in the array; the
    // label follows after one space.
    EXPECT_EQ(text._text.str(), "[0][1][2] Dash");
    const std::vector<std::string> expected{"button 13 pad -1 x0.250000", "button 14 pad -1 x0.250000",
                                            "arrow GUI/right x0.250000"};
    EXPECT_EQ(pictures(text, 3), expected);
    // Two letters at two pictures each make 4, though only 3 are used here.
    EXPECT_GE(text._insertableArray.Length(), 4) << "room for two pictures a letter";
}

TEST_F(ObjectiveMoveText, OptionsChangeTheLettersAndOtherCharactersStay)
{
    // Each row gives the options, the hint letters and what they must turn into. With ">B" in
    // legacy mode the forward arrow gets no picture of its own: the list is 13 and 14, without a
    // -1. With "a+X" the "a" becomes words, the plus stays as typed and only "X" takes a picture.
    const struct {
        const char* name;
        int32_t controller;
        const char* buttons;
        bool legacy, backX, jumpX, starButton;
        const char* text;
        std::vector<int32_t> actions;  // button actions, -1 for an arrow
    } cases[] = {
        {"legacy star move", 0, "s", true, false, false, false, "[0][1] Label", {14, 15}},
        {"legacy pickup after forward", 0, ">B", true, false, false, false, "[0][1] Label", {13, 14}},
        {"star move without its button", 4, "s", false, false, false, false, "[0][1] Label", {16, 15}},
        {"star move with its button", 4, "s", false, false, false, true, "[0] Label", {18}},
        {"back attack with back", 2, "b", false, true, false, false, "[0][1] Label", {-1, 14}},
        {"back attack with jump", 2, "b", false, false, true, false, "[0][1] Label", {13, 14}},
        {"plain back attack", 2, "b", false, false, false, false, "[0] Label", {17}},
        {"air and plus", 3, "a+X", false, false, false, false, "in the air+[0] Label", {14}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Controller 4 has no pad of its own in this table: 4 & 3 is 0. The keyboard gets the same
        // options as the pad, so the row holds whichever of the two configurations is read.
        Configuration::GamePadConfig& pad = *program::config->gamePadConfigArray[c.controller & 3];
        Configuration::KeyboardConfig& keys = *program::config->keyboardConfig;
        // All four options are written for every row, so nothing carries over from the row before.
        pad.ctrlOptionLegacyMode = keys.ctrlOptionLegacyMode = c.legacy;
        pad.ctrlOptionBackAttackWithBackX = keys.ctrlOptionBackAttackWithBackX = c.backX;
        pad.ctrlOptionBackAttackWithJumpX = keys.ctrlOptionBackAttackWithJumpX = c.jumpX;
        pad.ctrlOptionStarMoveButtonActive = keys.ctrlOptionStarMoveButtonActive = c.starButton;
        Objective objective;
        objective.buttons = String(c.buttons);
        objective.moveLabel = String("LBL");
        GuiTextInstance text;
        set_text_move(objective, text, true, c.controller);
        EXPECT_EQ(text._text.str(), c.text);
        for (size_t i = 0; i < c.actions.size(); ++i) {
            // A slot that holds no button gives a null cast and reads as -1, which is how the
            // arrow of "back attack with back" is matched.
            const auto* button = dynamic_cast<const Insertable::Button*>(text._insertableArray[static_cast<int32_t>(i)].get());
            EXPECT_EQ(button ? static_cast<int32_t>(button->buttonAction) : -1, c.actions[i]) << i;
        }
    }
}

TEST_F(ObjectiveMoveText, TheLabelFallsBackToTheMoveAndArrowsFollowThePlayer)
{
    Objective objective;
    // With no hints, no moveName and no moveLabel set, the text can come only from the move, here
    // through TRN_HIT.
    objective.buttons = String();
    objective.move = TrainingMoveEnum::hit;
    GuiTextInstance text;
    root->add_texts("en", {{"TRN_HIT", "Hit"}});
    set_text_move(objective, text, true, 0);
    EXPECT_EQ(text._text.str(), "Hit") << "no hints, no space";

    objective.buttons = String("<^");
    // No game state exists yet, so there is no player to follow and both arrows stay unflipped.
    set_text_move(objective, text, true, 0);
    EXPECT_EQ(pictures(text, 2), (std::vector<std::string>{"arrow GUI/left x0.250000", "arrow GUI/up x0.250000"}));

    game::state = std::make_shared<GameState>();
    game::state->levelStateList.Add(std::make_shared<LevelState>());
    auto enemy = std::make_shared<Character>();
    enemy->sprite = std::make_shared<AnimatedSprite>();
    auto player = std::make_shared<Character>();
    player->playerId = 0;
    player->sprite = std::make_shared<AnimatedSprite>();
    player->sprite->flipX = true;
    // The enemy goes in ahead of the player and its flip is not set, so taking the first character
    // of the list instead of the one with playerId 0 would fail the last check.
    game::get_LevelState()->characterList.Add(enemy);
    game::get_LevelState()->characterList.Add(player);
    // A marker the rebuild would overwrite. With false as the third argument the text must stay,
    // while the pictures are still brought up to date.
    text._text = String("kept");
    set_text_move(objective, text, false, 0);
    EXPECT_EQ(text._text.str(), "kept") << "not rebuilt";
    // Only the sideways arrow turns with the player; the up arrow keeps its direction.
    EXPECT_EQ(pictures(text, 2), (std::vector<std::string>{"arrow GUI/left flipped x0.250000", "arrow GUI/up x0.250000"}));
}

}  // namespace
