// The value resolvers: the fallback chain that gives every value its four
// forms, the change keys, and the values read from the binding context, the
// settings and the game mode.
#include "gui/gui_component_instance.h"
#include "gameplay/game.h"
#include "gui/gui_context.h"
#include "gui/gui_screen.h"
#include "platform/online/global_state.h"
#include "schema/game_mode.h"
#include "schema/meta_game_global_state.h"
#include "support/asset_test_records.h"
#include "support/root_content.h"
#include "support/stand_in_game_mode.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using V = GuiValueEnum;
using G = GuiComponentInstance;

// Exercises the static resolvers of GuiComponentInstance, which take only an enum value and read
// the rest from process-wide state: gui_context, program::config, game::state and
// online::GlobalState. Each test sets some of that state and then asks for the text, cursor,
// sprite, truth or change key. SetUp swaps in a fresh global state and TearDown puts the saved one
// back. TearDown also resets the cursor, the player id and the game, while the bar, screen and
// menu entry values are put back by the tests that set them.
class GuiValueVocabulary : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::install_asset_record_model();
        root = std::make_unique<InstalledRootContent>();
        // Saved before it is replaced, so that game modes and scores set by a test do not outlive
        // it.
        saved = online::GlobalState();
        online::set_GlobalState(std::make_shared<MetaGameGlobalState>());
    }
    void TearDown() override
    {
        online::set_GlobalState(saved);
        gui_context::tweenedCursor = 0;
        gui_context::playerId = 0;
        game::state = nullptr;
    }
    std::unique_ptr<InstalledRootContent> root;
    std::shared_ptr<MetaGameGlobalState> saved;
};

TEST_F(GuiValueVocabulary, ValuesWithoutResolutionTakeTheFallbacks)
{
    // Named values and bare integers, negative and largest included, must all end in the same
    // fallbacks.
    for (V value : {V::stage, V::objectiveTitle, V::mainPing, static_cast<V>(192), static_cast<V>(-1),
                    static_cast<V>(std::numeric_limits<int32_t>::max())}) {
        SCOPED_TRACE(static_cast<int32_t>(value));
        EXPECT_EQ(G::get_text(value), String("0"));
        EXPECT_EQ(G::get_cursor(value), 0.0f);
        EXPECT_EQ(G::get_sprite(value), nullptr);
        EXPECT_FALSE(G::is_true(value));
        // The smallest int32_t is the key of a value that has none to offer.
        EXPECT_EQ(G::get_value_for_change_check(value), std::numeric_limits<int32_t>::min());
    }
}

TEST_F(GuiValueVocabulary, TruthsReadAsOneOrZeroAndNumbersAsTheirFloor)
{
    // The fresh global state is not in versus mode, so the truth is false and reads as 0.
    EXPECT_EQ(G::get_cursor(V::isModeVersus), 0.0f);
    EXPECT_EQ(G::get_text(V::isModeVersus), String("0"));
    online::GlobalState()->gameMode = std::make_shared<StandInGameMode>(GameModeEnum::Versus);
    EXPECT_TRUE(G::is_true(V::isModeVersus));
    EXPECT_EQ(G::get_cursor(V::isModeVersus), 1.0f);
    EXPECT_EQ(G::get_text(V::isModeVersus), String("1"));
    EXPECT_FALSE(G::is_true(V::isModeTraining));

    const struct {
        float cursor;
        const char* text;
    } cases[] = {{0.75f, "0"}, {-0.25f, "-1"}, {12.9f, "12"}, {std::numeric_limits<float>::quiet_NaN(), "0"}};
    // A floor, not a truncation: -0.25 gives -1 where a cast to int would give 0. NaN has no floor
    // and reads as 0.
    for (const auto& c : cases) {
        gui_context::tweenedCursor = c.cursor;
        EXPECT_EQ(G::get_text(V::tweenedCursor), String(c.text)) << c.cursor;
    }
}

TEST_F(GuiValueVocabulary, TheScoreTextsShareTheScoresChangeKey)
{
    const int32_t key = G::get_value_for_change_check(V::playerScore);
    // Without this check the comparisons below would also pass if all five values merely fell back
    // to the same key.
    EXPECT_NE(key, std::numeric_limits<int32_t>::min());
    for (V part : {V::playerScoreHud1, V::playerScoreHud2, V::playerScoreHud1Zeros, V::playerScoreHud2Zeros})
        EXPECT_EQ(G::get_value_for_change_check(part), key);
}

TEST_F(GuiValueVocabulary, ContextAndSettingsValues)
{
    gui_context::barAmount = 0.5f;
    gui_context::barType = 2;
    gui_context::playerId = 0;
    program::config->hudMinArrowDisplay = 5;
    program::config->hudHidePlayerTag = true;
    EXPECT_EQ(G::get_cursor(V::subBarAmount), 0.5f);
    EXPECT_EQ(G::get_cursor(V::subBarType), 2.0f);
    EXPECT_EQ(G::get_cursor(V::one), 1.0f);
    EXPECT_TRUE(G::is_true(V::playerIdIsZero));
    EXPECT_EQ(G::get_text(V::hudDisplayMinArrow), String("5"));
    EXPECT_TRUE(G::is_true(V::hudHidePlayerTag));
    gui_context::barAmount = 0;
    gui_context::barType = 0;
}

TEST_F(GuiValueVocabulary, ContinuesAreHeldToTwoDigits)
{
    game::state = std::make_shared<GameState>();
    // Two players, so that playerId 1 picks the second record, the one the loop changes.
    game::state->playerStateArray = Array<PlayerState_s>(2);
    gui_context::playerId = 1;
    const struct {
        int32_t continues;
        float shown;
    } cases[] = {{120, 99}, {-3, 0}, {4, 4}};
    for (const auto& c : cases) {
        game::state->playerStateArray[1].continues = c.continues;
        EXPECT_EQ(G::get_cursor(V::continues), c.shown) << c.continues;
        // The key is taken after the clamp: 120 continues give the key 99 and -3 give 0.
        EXPECT_EQ(G::get_value_for_change_check(V::continues), static_cast<int32_t>(c.shown));
    }
    game::state = nullptr;
    gui_context::playerId = -1;
    EXPECT_EQ(G::get_cursor(V::continues), 1.0f);  // no player, no character, no summary
}

TEST_F(GuiValueVocabulary, TheScoreShowsInTwoPartsOfThreeDigits)
{
    gui_context::playerId = 0;
    const struct {
        int32_t score;
        const char* hud1;
        const char* hud2;
        const char* hud1Zeros;
        const char* hud2Zeros;
    } cases[] = {{12345, "345", "12", "345", "012"}, {42, "42", "", "042", "000"}, {1000, "000", "1", "000", "001"}};
    // The first part holds the last three digits and the second the thousands: 12345 gives "345"
    // and "12". Below 1000 the plain forms are not padded, so 42 gives "42" and an empty text,
    // while 1000 keeps its "000". The Zeros forms pad to three digits in every case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        online::GlobalState()->playerArray[0].score = c.score;  // outside a game: the meta-game state's
        EXPECT_EQ(G::get_text(V::playerScoreHud1), String(c.hud1));
        EXPECT_EQ(G::get_text(V::playerScoreHud2), String(c.hud2));
        EXPECT_EQ(G::get_text(V::playerScoreHud1Zeros), String(c.hud1Zeros));
        EXPECT_EQ(G::get_text(V::playerScoreHud2Zeros), String(c.hud2Zeros));
        // The key is the whole score, not the part shown: 12345 here, though the text is "12".
        EXPECT_EQ(G::get_value_for_change_check(V::playerScoreHud2), c.score);
    }
    // In a game the game's record counts, and a player beyond it scores nothing.
    online::GlobalState()->set_SessionMode(online::SessionModeEnum::gameplay);
    game::state = std::make_shared<GameState>();
    game::state->playerStateArray = Array<PlayerState_s>(1);
    // Differs from the 1000 the loop left in the meta-game state, so the value read tells which
    // record was used.
    game::state->playerStateArray[0].score = 7;
    EXPECT_EQ(G::get_cursor(V::playerScore), 7.0f);
    gui_context::playerId = 3;
    EXPECT_EQ(G::get_cursor(V::playerScore), 0.0f);
}

TEST_F(GuiValueVocabulary, TheScreensTextsAndButtonHints)
{
    EXPECT_TRUE(G::get_text(V::menuTitle).is_null());  // no screen
    EXPECT_FALSE(G::is_true(V::aMenuAction));
    GuiScreen screen;
    screen.screenTitle = "TITLE";
    screen.bMenuAction = "Back";
    // The context now points at a local, so it must be cleared before the test returns.
    gui_context::gameScreen = &screen;
    EXPECT_EQ(G::get_text(V::menuTitle), String("TITLE"));
    // An unset text of the screen stays null and does not fall back to "0".
    EXPECT_TRUE(G::get_text(V::menuTip).is_null());
    // An unset hint: no text and false.
    EXPECT_TRUE(G::get_text(V::aMenuAction).is_null());
    EXPECT_FALSE(G::is_true(V::aMenuAction));
    EXPECT_EQ(G::get_text(V::bMenuAction), String("Back"));
    // A hint is true when it has a text, and its cursor follows from that truth.
    EXPECT_TRUE(G::is_true(V::bMenuAction));
    EXPECT_EQ(G::get_cursor(V::bMenuAction), 1.0f);
    gui_context::menuEntryId = 7;  // no entry there: the index all the same
    EXPECT_EQ(G::get_cursor(V::menuEntryIndex), 7.0f);
    gui_context::menuEntryId = 0;
    gui_context::gameScreen = nullptr;
}

}  // namespace
