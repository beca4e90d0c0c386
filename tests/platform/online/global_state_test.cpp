/*
 * Checks which received states and user data are accepted. A state is built in memory, and
 * check_received_state measures it against the installed root content: the character list, each
 * character's skins and the story helps. It returns nothing when the state fits, or else a text
 * with the reason. replace_global_state makes an accepted state current and leaves the current one
 * alone on refusal. User data is checked separately and needs no root content.
 */
#include "platform/online/global_state.h"

#include "schema/gameplay_config_data.h"
#include "support/asset_test_records.h"
#include "support/root_content.h"
#include "support/stand_in_game_mode.h"

#include <gtest/gtest.h>

namespace {

// The root content holds two characters, the first with two alternate skins and the second with
// none, and the expected limits below follow from these sizes. A current state is set as well, so
// that a refusal has something to preserve.
class ReceivedState : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::install_asset_record_model();
        root = std::make_unique<InstalledRootContent>();
        auto hero = std::make_shared<MetaGameConfigData::PlayableCharacter>();
        // Only the length of this list matters to the palette check, so the entries are not filled
        // in.
        hero->alternateSkinArray = Array<std::shared_ptr<MetaGameConfigData::AlternateSkin>>(2);
        root->metaGameConfig->playableCharacterArray =
            Array<std::shared_ptr<MetaGameConfigData::PlayableCharacter>>{hero, std::make_shared<MetaGameConfigData::PlayableCharacter>()};
        online::set_GlobalState(std::make_shared<MetaGameGlobalState>());
    }
    void TearDown() override { root.reset(); }

    std::unique_ptr<InstalledRootContent> root;
};

}  // namespace

// Character numbers start at one, with zero for a player who has none, so 1 and 2 are both valid
// with two characters. Palette 2 is the highest the first character allows: palette 0 plus one for
// each alternate skin. Player 3 has no character, so palette 7 is not checked.
TEST_F(ReceivedState, AStateWithinTheRootListsReplacesTheCurrentOne)
{
    auto received = std::make_shared<MetaGameGlobalState>();
    received->playerArray[0].innerPlayableIndex = 1;
    received->playerArray[0].playablePalette = 2;
    received->playerArray[1].innerPlayableIndex = 2;
    received->playerArray[3].playablePalette = 7;  // kept by a player without a character
    auto loading = std::make_shared<MetaGameGlobalState::Menu::Loading>();
    loading->levelRef.set_Path(String("Levels/level_1"));
    received->currentMenu = loading;
    EXPECT_TRUE(online::replace_global_state(received));
    EXPECT_EQ(online::GlobalState(), received);
}

// Each case spoils one thing in a fresh state. After every refusal the current state must still be
// the same object as before the loop.
TEST_F(ReceivedState, AnOutOfRangeStateIsRefusedWholeAndTheCurrentOneStays)
{
    const auto live = online::GlobalState();
    root->gameplay->storyHelpArray = Array<StoryHelp_s>(2);
    struct Case {
        std::function<void(MetaGameGlobalState&)> spoil;
        std::string reason;
    };
    const Case cases[] = {
        {[](auto& s) { s.playerArray = Array<PlayerState_s>(5); }, "the state holds 5 player entries"},
        {[](auto& s) { s.playerArray = Array<PlayerState_s>(); }, "the state holds 0 player entries"},
        {[](auto& s) { s.playerArray[2].innerPlayableIndex = 3; }, "player 2 plays character 3 of 2"},
        {[](auto& s) { s.playerArray[1].innerPlayableIndex = -1; }, "player 1 plays character -1 of 2"},
        {[](auto& s) { s.playerArray[0].innerPlayableIndex = 1, s.playerArray[0].playablePalette = 3; },
         "player 0 has palette 3 of 2"},
        {[](auto& s) { s.playerArray[0].innerPlayableIndex = 2, s.playerArray[0].playablePalette = 1; },
         "player 0 has palette 1 of 0"},
        {[](auto& s) {
             auto menu = std::make_shared<MetaGameGlobalState::Menu::Loading>();
             // A path that climbs out with ".." is refused, and the next level is checked, not
             // just the level being loaded.
             menu->nextLevelRef.set_Path(String("../../etc/passwd"));
             s.currentMenu = menu;
         },
         "the loading menu names an unsafe level path"},
        {[](auto& s) {
             // A survival run is the wrong kind for a stage summary. The case after this one sets
             // no game mode and is refused with the same text.
             s.gameMode = std::make_shared<StandInGameMode>(GameModeEnum::Survival);
             s.currentMenu = std::make_shared<MetaGameGlobalState::Menu::StageSummary>();
         },
         "The stage summary needs a story, arcade or challenge run as the current game mode."},
        {[](auto& s) { s.currentMenu = std::make_shared<MetaGameGlobalState::Menu::StageSummary>(); },
         "The stage summary needs a story, arcade or challenge run as the current game mode."},
        {[](auto& s) {
             s.gameMode = std::make_shared<StandInGameMode>(GameModeEnum::ChallengeOrCampaign);
             s.currentMenu = std::make_shared<MetaGameGlobalState::Menu::SurvivalResult>();
         },
         "The survival result needs a survival run as the current game mode."},
        {[](auto& s) {
             auto campaign = std::make_shared<StandInGameMode>(GameModeEnum::ChallengeOrCampaign);
             // Helps are numbered from zero, so with two in the configuration 2 is one past the
             // end.
             campaign->helpId = 2;
             s.gameMode = campaign;
         },
         "story help 2 of 2"},
    };
    for (const Case& c : cases) {
        auto received = std::make_shared<MetaGameGlobalState>();
        c.spoil(*received);
        // An accepted state has no reason to show, so "accepted" stands in for it and a wrongly
        // passed case fails with a readable text.
        EXPECT_EQ(online::check_received_state(*received).value_or("accepted"), c.reason);
        EXPECT_FALSE(online::replace_global_state(received));
        EXPECT_EQ(online::GlobalState(), live);
    }
}

// The counterpart of the refusals above: help 1 is the last valid one of two, and each result menu
// is paired with a run of its own kind.
TEST_F(ReceivedState, EachResultMenuPassesOverItsOwnKindOfRunAndAHelpTheConfigurationHolds)
{
    root->gameplay->storyHelpArray = Array<StoryHelp_s>(2);
    auto campaign = std::make_shared<StandInGameMode>(GameModeEnum::ChallengeOrCampaign);
    campaign->helpId = 1;
    auto summary = std::make_shared<MetaGameGlobalState>();
    summary->gameMode = campaign;
    summary->currentMenu = std::make_shared<MetaGameGlobalState::Menu::StageSummary>();
    EXPECT_EQ(online::check_received_state(*summary), std::nullopt);
    auto survival = std::make_shared<MetaGameGlobalState>();
    survival->gameMode = std::make_shared<StandInGameMode>(GameModeEnum::Survival);
    survival->currentMenu = std::make_shared<MetaGameGlobalState::Menu::SurvivalResult>();
    EXPECT_EQ(online::check_received_state(*survival), std::nullopt);
}

// Default data passes, while -2 is refused by the check. The checked getters take the list length
// and return -1 for an entry outside it: menu entry 5 is past the end of a list of 5 but is the
// last of 6, and the move entry still holding -2 also becomes -1.
TEST(ReceivedUserData, NegativeEntriesAreRefusedAndEntriesIndexOnlyWithinTheirList)
{
    PlayerUserData data;
    EXPECT_EQ(online::check_received_user_data(data), std::nullopt);
    data.moveEntryId = -2;
    EXPECT_EQ(online::check_received_user_data(data).value_or(""), "move entry -2");
    data.menuEntryId = 5;
    EXPECT_EQ(data.checked_menu_entry(5), -1);
    EXPECT_EQ(data.checked_menu_entry(6), 5);
    EXPECT_EQ(data.checked_move_entry(3), -1);
}
