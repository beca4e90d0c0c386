// GUI values of characters, players, game modes and menus: life on and off
// the stage summary, continues and the score from the summary (the score
// from a running game's state first), the mode tests, the double
// boss bar, the survival life bonus, and the screen stacks' facts.
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gui/gui_component_instance.h"
#include "gui/gui_context.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "schema/player_user_data.h"
#include "schema/meta_game_global_state.h"
#include "support/asset_test_records.h"
#include "support/cached_assets.h"
#include "support/root_content.h"
#include "support/stand_in_game_mode.h"
#include "support/stand_in_survival_run.h"

#include "gui_value_fixture.h"

#include <gtest/gtest.h>

namespace {

using V = GuiValueEnum;
using G = GuiComponentInstance;

// Asks the GUI value functions for numbers, texts and flags directly, without building any node.
// The answers depend on global facts: the context's player and character, the online state, the
// running game, and the screens and stage summary that the shown program offers. Each test sets
// some of these and asks again, which shows the source that wins when several are present. The
// fixture swaps in a fresh online state for the test and puts the earlier one back.
class GuiCharacterAndMenuValues : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::install_asset_record_model();
        root = std::make_unique<InstalledRootContent>();
        // Kept so that TearDown can restore it; the tests change the mode, session and bonuses of
        // the replacement only.
        saved = online::GlobalState();
        online::set_GlobalState(std::make_shared<MetaGameGlobalState>());
        gui_context::playerId = 0;
    }
    // The character and the screen are locals of the test bodies, so their pointers in the context
    // must not survive the test.
    void TearDown() override
    {
        online::set_GlobalState(saved);
        gui_context::playerId = 0;
        gui_context::character = nullptr;
        gui_context::gameScreen = nullptr;
        game::state = nullptr;
    }
    std::unique_ptr<InstalledRootContent> root;
    std::shared_ptr<MetaGameGlobalState> saved;
    ShownProgram shown;
};

TEST_F(GuiCharacterAndMenuValues, LifeOffAndOnTheStageSummary)
{
    // With nothing to read, the life is 0 but the maximum is 1, and the text is none instead of a
    // zero.
    EXPECT_EQ(G::get_cursor(V::characterLife), 0.0f);  // outside a game, no summary
    EXPECT_EQ(G::get_cursor(V::characterMaxLife), 1.0f);
    EXPECT_TRUE(G::get_text(V::characterLife).is_null());

    Character hero;
    hero.overrideMaxLife = Fix::from_int(200);
    hero.life = Fix::from_int(50);
    gui_context::character = &hero;
    // The life is a share of the maximum, 50 / 200 = 0.25, while the maximum itself is given in
    // hundreds: 200 gives 2.
    EXPECT_EQ(G::get_cursor(V::characterLife), 0.25f);
    EXPECT_EQ(G::get_cursor(V::characterMaxLife), 2.0f);
    EXPECT_EQ(G::get_text(V::characterLife), String(Fix::from_int(50).ToString()));

    // The summary's life counts even while a character is set.
    StageSummaryPayload summary;
    auto result = std::make_shared<StageSummaryPayload::PlayerResult>();
    result->life = 175;
    summary.playerResultList.Add(result);
    ShownProgram::summary = &summary;
    // The hero's own maximum plays no part here: 175 / 200 would be 0.875, not 0.5.
    EXPECT_EQ(G::get_cursor(V::characterLife), 0.5f);
}

TEST_F(GuiCharacterAndMenuValues, ContinuesFromTheSummaryRoundUp)
{
    StageSummaryPayload summary;
    auto result = std::make_shared<StageSummaryPayload::PlayerResult>();
    result->continues = 2.25f;
    summary.playerResultList.Add(result);
    ShownProgram::summary = &summary;
    // An index below the list is accepted as well and reads the only result. 2.25 continues show
    // as 3, so a started one counts as whole.
    gui_context::playerId = -1;
    EXPECT_EQ(G::get_cursor(V::continues), 3.0f);
    // The summary holds the same shared record, so a change made after adding it is seen.
    result->score = 4200;
    gui_context::playerId = 5;  // clamped to the only result
    EXPECT_EQ(G::get_cursor(V::playerScore), 4200.0f);
    // Between stages the session is in its menus: the finished stage's
    // state, still the facade's, holds the score before the summary's
    // bonuses and runs no game, so the summary's total is shown.
    game::state = std::make_shared<GameState>();
    game::state->playerStateArray = Array<PlayerState_s>(1);
    game::state->playerStateArray[0].score = 530;
    gui_context::playerId = 0;
    // The next check means nothing unless the session really is in its menus, so a different
    // starting mode stops the test here.
    ASSERT_EQ(online::GlobalState()->SessionMode(), online::SessionModeEnum::menu);
    EXPECT_EQ(G::get_cursor(V::playerScore), 4200.0f);
    // In a game its state comes first.
    online::GlobalState()->set_SessionMode(online::SessionModeEnum::gameplay);
    EXPECT_EQ(G::get_cursor(V::playerScore), 530.0f);
}

TEST_F(GuiCharacterAndMenuValues, TheModeTests)
{
    auto mode = [](GameModeEnum kind, bool story, bool challenge, bool arcade) {
        auto made = std::make_shared<StandInGameMode>(kind);
        made->isStory = story;
        made->isChallenge = challenge;
        made->isArcade = arcade;
        return made;
    };
    // The last three rows share one kind and differ only in their flags, so the kind alone cannot
    // decide. The first row checks that having no mode answers false everywhere.
    const struct {
        std::shared_ptr<StandInGameMode> mode;
        bool challenge, story, arcade;
    } cases[] = {
        {nullptr, false, false, false},
        {mode(GameModeEnum::Survival, false, false, false), false, false, false},
        {mode(GameModeEnum::Versus, false, false, false), false, false, false},
        {mode(GameModeEnum::Training, false, false, false), false, false, false},
        {mode(GameModeEnum::ChallengeOrCampaign, false, true, false), true, false, false},
        {mode(GameModeEnum::ChallengeOrCampaign, true, false, false), false, true, false},
        {mode(GameModeEnum::ChallengeOrCampaign, false, false, true), false, false, true},
    };
    for (const auto& c : cases) {
        // Names the failing row by its kind, with -1 for the row that has no mode.
        SCOPED_TRACE(c.mode ? static_cast<int32_t>(c.mode->kind) : -1);
        online::GlobalState()->gameMode = c.mode;
        EXPECT_EQ(G::is_true(V::isModeChallenge), c.challenge);
        EXPECT_EQ(G::is_true(V::isModeStory), c.story);
        EXPECT_EQ(G::is_true(V::isModeArcade), c.arcade);
        EXPECT_EQ(G::is_true(V::isArcadeNotLastStage), c.arcade);
    }
}

TEST_F(GuiCharacterAndMenuValues, BothDoubleBossSidesAreDownWithoutAPortrait)
{
    // No boss is set up, so both sides count as down, and there is neither a double bar nor a
    // sprite for it.
    EXPECT_TRUE(G::is_true(V::isDoubleBossLeftDead));
    EXPECT_TRUE(G::is_true(V::isDoubleBossRightDead));
    EXPECT_FALSE(G::is_true(V::isDoubleBossBar));
    EXPECT_EQ(G::get_sprite(V::doubleBossSprite), nullptr);
}

TEST_F(GuiCharacterAndMenuValues, ALifeBonusCountsForAPlayerWithoutACharacter)
{
    auto survival = std::make_shared<SurvivalConfigData>();
    auto plain = std::make_shared<SurvivalBonus>();
    auto lowLife = std::make_shared<SurvivalBonus>();
    // A comparison is what makes this a life bonus; the other record keeps its default and never
    // counts as one.
    lowLife->lifeComparison = utils::ComparisonEnum::lesser;
    survival->bonusArray = Array<std::shared_ptr<SurvivalBonus>>{plain, lowLife};
    test_support::put_asset("SurvivalConfig", survival);
    online::GlobalState()->playerArray[0].bonusIdArray = Array<int32_t>{0};
    EXPECT_FALSE(G::is_true(V::isLifeBonusActive));  // not a survival run
    // The object has to stay alive for the checks that follow, which also need the survival game
    // mode set below.
    const StandInSurvivalRun survivalRun;
    online::GlobalState()->gameMode = std::make_shared<StandInGameMode>(GameModeEnum::Survival);
    EXPECT_TRUE(G::is_true(V::isModeSurvival));
    EXPECT_FALSE(G::is_true(V::isLifeBonusActive));  // a bonus without a life condition
    // The table has two entries, so 9 is passed over. Bonus 1 has a life condition, and with no
    // character to measure it against it counts as active.
    online::GlobalState()->playerArray[0].bonusIdArray = Array<int32_t>{0, 1, 9};  // 9: no such bonus
    EXPECT_TRUE(G::is_true(V::isLifeBonusActive));
    // The expectations above do not end the test when they fail, so this line is still reached and
    // the table does not leak into other tests.
    test_support::drop_asset<SurvivalConfigData>("SurvivalConfig");
}

TEST_F(GuiCharacterAndMenuValues, TheScreenStacksFacts)
{
    EXPECT_EQ(G::get_text(V::debugText), String(""));  // empty stack: empty, not none
    EXPECT_EQ(G::get_cursor(V::menuBackground), -1.0f);
    EXPECT_FALSE(G::is_true(V::isMenuHiddenByPopup));

    KindOfScreen menu;
    menu.debugText = "menu";
    ShownProgram::top = ShownProgram::topMenuStack = &menu;
    EXPECT_EQ(G::get_text(V::debugText), String("[menu]"));
    // The shown value is the screen's number less one, so 0 becomes -1, the same answer as with no
    // screen at all.
    const struct {
        int32_t background;
        float shown;
    } backgrounds[] = {{0, -1}, {1, 0}, {5, 4}};
    for (const auto& b : backgrounds) {
        menu.background = b.background;
        EXPECT_EQ(G::get_cursor(V::menuBackground), b.shown) << b.background;
    }
    // The pause stack's top decides while it holds a screen.
    menu.isPopup = true;
    EXPECT_TRUE(G::is_true(V::isMenuHiddenByPopup));
    KindOfScreen pause;
    ShownProgram::topPauseStack = &pause;
    // The menu below is still a popup, but the pause screen now on top is not, and its answer is
    // the one given.
    EXPECT_FALSE(G::is_true(V::isMenuHiddenByPopup));
}

TEST_F(GuiCharacterAndMenuValues, TheMoveListPopupShowsTheEntrysNotation)
{
    KindOfScreen moves;
    moves.entries = List<std::shared_ptr<MenuEntry>>::make();
    for (const char* text : {"first", "second"}) {
        auto entry = std::make_shared<MenuEntry>(String(text));
        // The notation travels as a shared String in the entry's user data, apart from the entry's
        // visible text.
        entry->userData = std::make_shared<String>(std::string(text) + " notation");
        moves.entries.Add(entry);
    }
    gui_context::gameScreen = &moves;
    gui_context::playerSlotContext.currentPlayerId = 0;
    online::set_GlobalMode(online::GlobalModeEnum::offline);
    // The slots are reset before a controller is assigned; the assignment is what gives player 0
    // the user data read below.
    online::initialize();
    online::assign_controller_to_new_local_player(0);
    // Stops the test here, as the next lines write through this pointer.
    ASSERT_NE(online::get_user_data(0), nullptr);
    // Entries count from zero, so 1 picks the second.
    online::get_user_data(0)->moveEntryId = 1;
    EXPECT_EQ(G::get_text(V::selectedMoveEntryText), String("second"));
    EXPECT_EQ(G::get_text(V::selectedMoveEntryTextExtra), String("second notation"));
    online::get_user_data(0)->moveEntryId = 0;
    // Entry 0 has a notation too, yet the extra text is none: a moveEntryId of 0 shows no
    // notation.
    EXPECT_TRUE(G::get_text(V::selectedMoveEntryTextExtra).is_null());
    // Clears the local player again, since the slots are global and would carry over to the next
    // test.
    online::initialize();
}

}  // namespace
