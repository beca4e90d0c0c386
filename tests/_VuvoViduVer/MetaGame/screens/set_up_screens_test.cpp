// The mode set-up screens on the real main-menu stack with scripted pads:
// story slots and difficulties, challenge tiers, challenges and stages,
// player count, training, arenas and teams, and the spawner popup's grid.
#include "_VuvoViduVer/MetaGame/screens/challenge_select_screen.h"
#include "_VuvoViduVer/MetaGame/screens/challenge_tier_screen.h"
#include "_VuvoViduVer/MetaGame/screens/difficulty_selection_screen.h"
#include "_VuvoViduVer/MetaGame/screens/enemy_select_popup.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_versus.h"
#include "_VuvoViduVer/MetaGame/results/leaderboard_screen.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/menus/message_box_screen.h"
#include "_VuvoViduVer/MetaGame/screens/mode_screens.h"
#include "_VuvoViduVer/MetaGame/screens/player_count_screen.h"
#include "_VuvoViduVer/MetaGame/screens/stage_select_screen.h"
#include "_VuvoViduVer/MetaGame/screens/story_save_slot_screen.h"
#include "_VuvoViduVer/MetaGame/screens/training_select_screen.h"
#include "_VuvoViduVer/MetaGame/screens/versus_assign_team_screen.h"
#include "_VuvoViduVer/MetaGame/screens/versus_config_screen.h"
#include "framework/data_folders.h"
#include "persistence/serialization_entry_points.h"
#include "platform/save_files.h"
#include "schema/character_data.h"
#include "schema/configuration.h"
#include "schema/survival/survival_config_data.h"
#include "gui/gui_context.h"
#include "gui/gui_text_instance.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_text_data.h"
#include "support/cached_assets.h"
#include "support/log_capture.h"
#include "sound_engine/wwise_recording.h"
#include "support/fresh_process.h"
#include "support/temp_folder.h"
#include "support/scoped_environment.h"

#include "_VuvoViduVer/MetaGame/menu_world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using Campaign = GameMode::ChallengeOrCampaign;
using Config = MetaGameConfigData;

// Publishes a new campaign as the global game mode and returns the same shared object, so a test
// can read back what a screen wrote into it. The tests here call it before they build the screens
// that work on that mode.
std::shared_ptr<Campaign> store_campaign(Campaign::ModeEnum mode)
{
    auto campaign = std::make_shared<Campaign>();
    campaign->mode = mode;
    online::GlobalState()->gameMode = campaign;
    return campaign;
}

// Replaces the configured difficulties with fresh ones named DIFF_0, DIFF_1 and so on. The arcade
// test relies on these names, since its description texts are keyed by the name plus "_DESC".
void set_difficulties(MenuWorld& world, int32_t count)
{
    // Taken by reference, so the assignment below replaces the configuration's own array and not a
    // local copy.
    auto& modes = world.root->metaGameConfig->campaignDifficultyModeArray;
    modes = Array<std::shared_ptr<Config::CampaignDifficultyMode>>(count);
    for (int32_t i = 0; i < count; ++i) {
        modes[i] = std::make_shared<Config::CampaignDifficultyMode>();
        modes[i]->name = String("DIFF_" + std::to_string(i));
    }
}

// Each tier gets the same number of default stages. A new array holds null pointers, so both loops
// go by reference to fill the elements in place. A second call discards flags set on earlier
// stages, which the challenge test uses to get a full tier back.
void set_tiers(MenuWorld& world, int32_t tiers, int32_t stages)
{
    auto& array = world.root->metaGameConfig->challengeTierArray;
    array = Array<std::shared_ptr<Config::ChallengeTier>>(tiers);
    for (auto& tier : array) {
        tier = std::make_shared<Config::ChallengeTier>();
        tier->stageArray = Array<std::shared_ptr<Config::Stage>>(stages);
        for (auto& stage : tier->stageArray) stage = std::make_shared<Config::Stage>();
    }
}

// A layout holding one text node of that name, as the layout `field` of the global assets.
void text_layout(MenuWorld& world, AssetRef_s<GuiNodeData> GlobalAssetsData::*field, const char* node)
{
    // The layout is stored under "GUI/" plus the node name, and the chosen field of the global
    // assets is then given that same path. Call this before the screen that uses the layout is
    // built, as the arcade test does.
    auto text = std::make_shared<GuiTextData>();
    text->name = String(node);
    auto layout = std::make_shared<GuiContainerData>();
    layout->childArray = {text};
    const std::string path = std::string("GUI/") + node;
    test_support::put_asset<GuiNodeData>(path, layout);
    ((*world.root->globals).*field).set_Path(String(path));
}

// The cast yields null both when the node is absent and when it is of another kind. Either case
// returns "(no node)", so a comparison fails with a readable text instead of dereferencing null.
std::string shown_text(const program::GameScreen& screen, const char* node)
{
    const auto* text = dynamic_cast<const GuiTextInstance*>(screen.find_gui_node(node));
    return text ? std::string(text->_text.view_or_empty()) : std::string("(no node)");
}

// A stage of -1 marks an empty slot. The difficulty does not decide this: slot(-1, 0) counts as
// used.
std::shared_ptr<SaveGame::StorySaveSlot> slot(int32_t difficulty, int32_t stage)
{
    auto result = std::make_shared<SaveGame::StorySaveSlot>();
    result->difficultyId = difficulty;
    result->stageId = stage;
    return result;
}

// Both processes of the slot test keep their save folder in the folder the
// first one names: each fresh process runs the test body again.
constexpr const char* slotTestSaveHome = "KEX_SLOT_TEST_SAVE_HOME";

// Runs two processes in turn: the first erases slot 1 and continues slot 2 through the screen, the
// second loads the file. Memory is not shared between them, so what the second one finds must have
// reached the disk.
TEST(StorySlots, AUsedSlotCanBeErasedAndSavedAndItsPlaceCarriesIntoTheMode)
{
    TempFolder home;
    ScopedEnvironment environment;
    // Set only when absent. A fresh process runs this body again and makes a TempFolder of its
    // own, but it inherits the variable and so keeps the first process's folder. Setting it
    // unconditionally would give each process a different save folder, and the second would not
    // find the first one's file.
    if (!std::getenv(slotTestSaveHome)) environment.set(slotTestSaveHome, home.path().c_str());
    environment.set("XDG_DATA_HOME", std::getenv(slotTestSaveHome));

    run_in_fresh_process([] {
        // The temporary folder starts out empty, so the directory that will hold the save is made
        // before anything tries to write there.
        std::filesystem::create_directories(std::filesystem::path(platform::get_save_file_path("Save.bin")).parent_path());
        MenuWorld world;
        set_difficulties(world, 3);
        // One slot for each case: empty, used at stage 0 without a difficulty, and used at
        // difficulty 2, stage 5. They are in place before the screen is built.
        program::saveGame->storySaveSlotArray = {slot(-1, -1), slot(-1, 0), slot(2, 5)};
        const auto campaign = store_campaign(Campaign::ModeEnum::story);
        auto screen = std::make_shared<program::StorySaveSlotScreen>();
        program::mainMenu.add_screen(screen);
        world.tick();
        EXPECT_TRUE(screen->xMenuAction.is_null());  // empty slot: nothing to erase
        EXPECT_EQ(campaign->stageId, -1);
        // Option 1 on the empty slot must not even ask for confirmation, so the slot screen stays
        // on top.
        tap(world, &platform_strict::FrameworkPadState::x);
        EXPECT_EQ(program::mainMenu.TopScreen(), screen);

        // Held for one tick and released for the next, so the cursor moves one slot and the later
        // press counts as a new one.
        world.pads->pads[0].dpadRight = true;  // slot 1: stage 0 is used, whatever its difficulty
        world.tick();
        world.pads->pads[0].dpadRight = false;
        world.tick();
        EXPECT_FALSE(screen->xMenuAction.is_null());
        EXPECT_EQ(campaign->stageId, 0);
        EXPECT_EQ(campaign->difficultyId, -1);
        // On a used slot the same button asks first. The erase happens on accepting the box, and
        // the ticks after that let the box close before the stack is checked.
        tap(world, &platform_strict::FrameworkPadState::x);
        ASSERT_NE(MenuWorld::top<program::MessageBoxScreen>(), nullptr);
        tap(world, &platform_strict::FrameworkPadState::a);
        world.ticks(10);
        EXPECT_EQ(program::mainMenu.TopScreen(), screen);
        EXPECT_EQ(program::saveGame->storySaveSlotArray[1]->stageId, -1);

        world.pads->pads[0].dpadRight = true;  // slot 2 continues at its place
        world.tick();
        world.pads->pads[0].dpadRight = false;
        world.tick();
        tap(world, &platform_strict::FrameworkPadState::a);
        ASSERT_NE(MenuWorld::top<program::CharacterSelectionScreen>(), nullptr);
        EXPECT_EQ(campaign->difficultyId, 2);
        EXPECT_EQ(campaign->stageId, 5);
    });

    // Another process reads the erased slot from "Save.bin".
    run_in_fresh_process([] {
        // This process builds no MenuWorld, so the serializer delegates are installed by hand
        // before the file is read.
        program::install_serializer_delegates();
        const auto save = unbox<std::shared_ptr<SaveGame>>(reflection::bin_deserialize_from_file(
            platform::get_save_file_path("Save.bin"), type_of<std::shared_ptr<SaveGame>>()));
        ASSERT_NE(save, nullptr);
        // A fatal check, since the lines below index the array. Slot 2 is read as well, to show
        // that erasing slot 1 left its neighbour's place alone.
        ASSERT_EQ(save->storySaveSlotArray.Length(), 3);
        EXPECT_EQ(save->storySaveSlotArray[1]->stageId, -1);
        EXPECT_EQ(save->storySaveSlotArray[1]->difficultyId, -1);
        EXPECT_EQ(save->storySaveSlotArray[2]->stageId, 5);
    });
}

TEST(ArcadeDifficulty, StartsOnTheSecondDifficultyShowsRecordedRanksAndLeavesOnAChoice)
{
    run_in_fresh_process([] {
        MenuWorld world;
        set_difficulties(world, 3);
        // Five distinct paths, so the sprite path on an entry tells which rank was shown.
        world.root->globals->guiRankArray = Array<AssetRef_s<SpriteData>>(5);
        for (int32_t rank = 0; rank < 5; ++rank) world.root->globals->guiRankArray[rank].set_Path(String("Rank" + std::to_string(rank)));
        set_tiers(world, 1, 1);
        // Only difficulty 1 gets a result. Entries 0 and 2 must therefore carry no rank sprite,
        // while entry 1 must.
        auto result = std::make_shared<SaveGame::CharacterOrMultiplayerBestResults>();
        result->score = 1000000;
        program::saveGame->get_or_create_stage_results(SaveGame::arcade_result_id(1))->characterOrMultiplayerResultList.Add(result);
        const auto campaign = store_campaign(Campaign::ModeEnum::arcade);
        world.root->add_texts("en", {{"DIFF_1_DESC", "Fair fights"}, {"DIFF_2_DESC", "No mercy"}});
        text_layout(world, &GlobalAssetsData::guiMainArcadeDifficulty, "DifficultyDescription");
        // The main menu lies underneath. The count of 2 at the end is thus the main menu and the
        // character selection; a difficulty screen left on the stack would make it 3.
        program::mainMenu.add_screen(std::make_shared<program::MainMenuScreen>());
        auto screen = std::make_shared<program::DifficultySelectionScreen>();
        program::mainMenu.add_screen(screen);
        EXPECT_EQ(screen->get_selected_menu_entry_id(0), 1);
        EXPECT_EQ(shown_text(*screen, "DifficultyDescription"), "Fair fights");
        EXPECT_TRUE(screen->entry_at(0)->sprite.IsNull());
        // The expected rank is asked from the save and not written as a number, so the check is
        // about the entry showing the recorded rank, whatever rank that score is worth.
        EXPECT_EQ(screen->entry_at(1)->sprite.Path(),
                  String("Rank" + std::to_string(program::saveGame->get_arcade_rank(1))));
        EXPECT_TRUE(screen->entry_at(2)->sprite.IsNull());

        // Option 1: the arcade board of the difficulty under the cursor, stage 0.
        tap(world, &platform_strict::FrameworkPadState::x);
        const auto* board = MenuWorld::top<program::LeaderboardScreen>();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->gameMode, Campaign::ModeEnum::arcade);
        EXPECT_EQ(board->stageId, 0);
        EXPECT_EQ(board->difficultyId, 1);
        // Takes the board off again so that the next presses reach the difficulty screen.
        program::mainMenu.pop_screen();

        world.pads->pads[0].dpadDown = true;
        world.tick();
        EXPECT_EQ(campaign->difficultyId, 2);
        EXPECT_EQ(shown_text(*screen, "DifficultyDescription"), "No mercy");
        // Released before the tap, so that only the select button is down when the choice is made
        // and the cursor stays on difficulty 2.
        world.pads->pads[0].dpadDown = false;
        tap(world, &platform_strict::FrameworkPadState::a);
        ASSERT_NE(MenuWorld::top<program::CharacterSelectionScreen>(), nullptr);
        EXPECT_EQ(program::mainMenu.ScreenCount(), 2);  // the difficulty screen is gone
    });
}

TEST(Challenges, LaterTiersUnlockByAverageRankAndTheListsFollowTheData)
{
    run_in_fresh_process([] {
        MenuWorld world;
        world.root->add_texts("en", {{"TIER_W_NUMBER", "Tier {0}"}, {"CHL_UNLOCK_TIP", "Unlock tip"},
                                      {"CHALLENGE_NAME_1_0", "First"}, {"CHALLENGE_NAME_1_2", "Third"}});
        set_tiers(world, 3, 3);
        store_campaign(Campaign::ModeEnum::challenge)->difficultyId = -1;
        program::ChallengeTierScreen tiers;
        // Three tiers give two entries because tier 0 is not listed. Entry 0 stands for tier 1 and
        // entry 1 for tier 2, as the text "Tier 2" below confirms.
        ASSERT_EQ(tiers.entry_count(), 2);
        EXPECT_FALSE(tiers.entry_at(0)->IsLocked());
        EXPECT_TRUE(tiers.entry_at(1)->IsLocked());
        EXPECT_EQ(tiers.entry_at(1)->text, String("Tier 2"));
        EXPECT_EQ(tiers.screenTip, String("Unlock tip"));

        // With the middle stage inactive, tier 1 lists stages 0 and 2. Entry 1 must then read
        // "Third", the text of CHALLENGE_NAME_1_2: names follow the stage's index in the data and
        // not its position in the list.
        world.root->metaGameConfig->challengeTierArray[1]->stageArray[1]->activeInRetail = false;
        online::GlobalState()->gameMode = nullptr;
        auto campaign = store_campaign(Campaign::ModeEnum::challenge);
        campaign->tierId = 1;
        program::ChallengeSelectScreen challenges;
        ASSERT_EQ(challenges.entry_count(), 2);
        EXPECT_EQ(challenges.entry_at(1)->text, String("Third"));
        EXPECT_EQ(challenges.screenSubTitle, String("Tier 1"));  // three tiers: the tier is named

        // With two tiers only tier 1 can be listed, so naming it would tell the player nothing and
        // the subtitle stays null. The campaign still points at tier 1, which exists in this
        // smaller array too.
        set_tiers(world, 2, 3);
        program::ChallengeSelectScreen twoTiers;
        EXPECT_TRUE(twoTiers.screenSubTitle.is_null());

        // Tier 1's stages at an average rank of 1 or more unlock tier 2, and the hint goes.
        set_tiers(world, 3, 3);
        set_difficulties(world, 1);  // ranks are read against a difficulty's par
        // Gives each of tier 1's three stages a result at difficulty 0, the same tier and
        // difficulty that the average below is taken over.
        for (int32_t stage = 0; stage < 3; ++stage) {
            auto result = std::make_shared<SaveGame::CharacterOrMultiplayerBestResults>();
            result->score = 10000000;
            program::saveGame->get_or_create_stage_results(SaveGame::challenge_result_id(1, stage, 0))
                ->characterOrMultiplayerResultList.Add(result);
        }
        // Checks the set-up itself: if these scores stopped being worth an average rank of 1, the
        // failure would show here and not as a puzzling lock on the tier screen.
        ASSERT_GE(program::saveGame->get_average_rank(1, 0), 1);
        // A new screen is built because the one at the top of the test made its entries before
        // these results existed.
        program::ChallengeTierScreen unlocked;
        EXPECT_FALSE(unlocked.entry_at(1)->IsLocked());
        EXPECT_TRUE(unlocked.screenTip.is_null());
    });
}

TEST(StageSelect, LeftOnAStageLowersTheRememberedDifficultyTheMusicFollowsTheCursorAndTextsAreRebuilt)
{
    run_in_fresh_process([] {
        MenuWorld world;
        world.root->add_texts("en", {{"STAGE_1", "Docks"}, {"STAGE_3", "Mall"}, {"LOCKED", "Locked"}});
        set_difficulties(world, 3);
        set_tiers(world, 1, 6);
        // The remembered difficulty must be set before the screen is built, which copies it into
        // the campaign.
        program::config->stageSelectDifficultyId = 2;
        const auto campaign = store_campaign(Campaign::ModeEnum::challenge);
        auto screen = std::make_shared<program::StageSelectScreen>();
        program::mainMenu.add_screen(screen);
        EXPECT_EQ(screen->entry_count(), 7);  // six stages and the difficulty after them
        EXPECT_EQ(campaign->difficultyId, 2);

        // The cursor is on stage 0, where left does not move it but lowers the difficulty from 2
        // to 1. Both the campaign and the remembered value in the configuration follow.
        world.pads->pads[0].dpadLeft = true;
        world.tick();
        world.pads->pads[0].dpadLeft = false;
        EXPECT_EQ(campaign->difficultyId, 1);
        EXPECT_EQ(program::config->stageSelectDifficultyId, 1);
        EXPECT_EQ(screen->get_selected_menu_entry_id(0), 0);

        // Moves the cursor directly; the tick then lets the screen react to it. Index 4 becomes
        // "Map_05", since the music states count from one and use two digits.
        screen->selectedMenuEntryId = 4;
        world.tick();
        EXPECT_EQ(Wwise::recording::state("music_manager"), std::optional<std::string>("Map_05"));
        EXPECT_EQ(campaign->stageId, 4);

        // Drawing rebuilds the entry texts. Entry 2 shows "Locked" although STAGE_3 has the text
        // "Mall", so a locked stage does not give its name away.
        screen->draw();
        EXPECT_EQ(screen->entry_at(0)->text, String("01 - Docks"));
        EXPECT_EQ(screen->entry_at(2)->text, String("03 - Locked"));  // stage 2 is not completed

        // On the difficulty entry: no X label, and option 1 opens nothing.
        screen->selectedMenuEntryId = 6;
        world.tick();
        EXPECT_TRUE(screen->xMenuAction.is_null());
        tap(world, &platform_strict::FrameworkPadState::x);
        EXPECT_EQ(program::mainMenu.TopScreen(), screen);

        // After a choice the stage list no longer sets the music.
        screen->selectedMenuEntryId = 0;
        world.tick();
        tap(world, &platform_strict::FrameworkPadState::a);
        ASSERT_NE(MenuWorld::top<program::CharacterSelectionScreen>(), nullptr);
        // The state is remembered after the choice and compared after moving the cursor to index
        // 3, which would ask for another map if the list still set the music. The character
        // selection is now on top, so the input handler is called by hand.
        const auto chosen = Wwise::recording::state("music_manager");
        screen->selectedMenuEntryId = 3;
        screen->handle_input();
        EXPECT_EQ(Wwise::recording::state("music_manager"), chosen);
        program::mainMenu.pop_screen();

        // Cancelling hands the music back to the main menu. The cursor is then put on another
        // stage to show that handling input after the cancel does not start that stage's map.
        screen->on_cancel();
        screen->selectedMenuEntryId = 2;
        screen->handle_input();
        EXPECT_EQ(Wwise::recording::state("music_manager"), std::optional<std::string>("menu_main"));
    });
}

TEST(PlayerCount, ASecondPadJoinsWithSelectLeavesWithCancelAndTheFirstPadsCancelCloses)
{
    run_in_fresh_process([] {
        MenuWorld world;
        program::mainMenu.add_screen(std::make_shared<program::MainMenuScreen>());
        auto screen = std::make_shared<program::PlayerCountScreen>(0);
        program::mainMenu.add_screen(screen);
        // The last argument is the pad. Pad 2 gets player id 1, the next free one, because ids
        // follow the order of joining and not the pad's index.
        tap(world, &platform_strict::FrameworkPadState::a, 2);
        EXPECT_EQ(online::get_local_player_id(2), 1);
        // Cancel from the joined pad only removes its player, whose id goes back to -1. The same
        // button on pad 0 below closes the screen.
        tap(world, &platform_strict::FrameworkPadState::b, 2);
        EXPECT_EQ(online::get_local_player_id(2), -1);
        EXPECT_EQ(program::mainMenu.TopScreen(), screen);
        tap(world, &platform_strict::FrameworkPadState::b, 0);
        EXPECT_NE(MenuWorld::top<program::MainMenuScreen>(), nullptr);
    });
}

TEST(Training, ALessonAloneMovesTheSelectingSourceToPlayer1AndTheStoryCharactersLessonStaysLocked)
{
    run_in_fresh_process([] {
        MenuWorld world;
        world.root->add_texts("en", {{"LVL_TRAINING_14_LOCKED_WHY", "Finish the story"}});
        auto& config = *world.root->metaGameConfig;
        config.playableCharacterArray = Array<std::shared_ptr<Config::PlayableCharacter>>(2);
        // Assets the lessons refer to are put in the cache first, under the same path that the
        // characters name below.
        test_support::put_asset("Characters/hero", std::make_shared<CharacterData>());
        test_support::put_asset("SurvivalConfig", std::make_shared<SurvivalConfigData>());  // read as a lesson starts
        for (auto& character : config.playableCharacterArray) {
            character = std::make_shared<Config::PlayableCharacter>();
            character->characterRef.set_Path(String("Characters/hero"));
        }
        config.playableCharacterArray[1]->isKex4Tovin = true;
        config.trainingStageArray = Array<std::shared_ptr<Config::TrainingStage>>(3);
        // Index 7 lies outside the two characters, so that lesson is dropped. The screen ends up
        // with three entries: free training, then the lessons of characters 0 and 1.
        const int32_t characters[] = {0, 1, 7};  // the last names no character: left out
        for (int32_t i = 0; i < 3; ++i) {
            config.trainingStageArray[i] = std::make_shared<Config::TrainingStage>();
            config.trainingStageArray[i]->playableCharacterIndex = characters[i];
        }
        // Capturing starts right before the screen is built, so the single line counted is one the
        // screen wrote.
        LogLinesSince log;
        program::TrainingSelectScreen screen;
        ASSERT_EQ(screen.entry_count(), 3);
        EXPECT_EQ(log.lines().size(), 1u);  // the lesson naming no character, reported
        EXPECT_TRUE(screen.entry_at(2)->IsLocked());
        // The entry is selected directly, because this screen is not on the stack. Being locked,
        // it answers with a message box that explains why and starts no lesson.
        screen.entry_at(2)->select(0);
        ASSERT_NE(MenuWorld::top<program::MessageBoxScreen>(), nullptr);
        EXPECT_EQ(gui_context::messageBoxText, String("Finish the story"));
        program::mainMenu.remove_all_screens();

        // Pad 2 starts lesson 1 alone: it becomes the first player, with the lesson's character.
        screen.entry_at(1)->select(2);
        EXPECT_EQ(online::get_local_player_id(2), 0);
        EXPECT_EQ(online::get_local_player_id(0), -1);
        const auto lesson = std::dynamic_pointer_cast<GameMode::Training>(online::GlobalState()->gameMode);
        ASSERT_NE(lesson, nullptr);
        // Entry 1 is lesson 0, because free training takes the first entry. Its character has
        // index 0 in the configuration and appears as inner index 1 in the player's data.
        EXPECT_EQ(lesson->stageId, 0);
        EXPECT_EQ(lesson->mode, GameMode::Training::ModeEnum::lesson);
        EXPECT_EQ(online::GlobalState()->playerArray[0].innerPlayableIndex, 1);
        program::mainMenu.remove_all_screens();

        // With two players assigned, their places stay.
        online::assign_controller_to_new_local_player(0);
        screen.entry_at(1)->select(0);
        EXPECT_EQ(online::get_local_player_id(2), 0);
        EXPECT_EQ(online::get_local_player_id(0), 1);
    });
}

TEST(Versus, TheArenaGridWrapsTheRandomCellNeverPicksItselfAndTeamsMoveWithinTheirRange)
{
    run_in_fresh_process([] {
        MenuWorld world;
        auto& arenas = world.root->metaGameConfig->versusArenaArray;
        arenas = Array<std::shared_ptr<Config::VersusArena>>(9);
        for (int32_t k = 0; k < 9; ++k) {
            arenas[k] = std::make_shared<Config::VersusArena>();
            // Cell 4, the middle of the three by three grid, is left without a level. That makes
            // it the random cell, and the cursor starts on it.
            if (k != 4) arenas[k]->level.set_Path(String("Levels/arena" + std::to_string(k)));
        }
        online::GlobalState()->gameMode = std::make_shared<GameMode::Versus>();
        program::VersusConfigScreen grid;
        EXPECT_EQ(grid.get_selected_menu_entry_id(0), 4);
        // Going down from the bottom row wraps within the column: 7 + 3 = 10, less the 9 cells, is
        // 1. Going left from cell 3, the first of its row, wraps to the row's last cell, 5.
        EXPECT_EQ(grid.entry_at(7)->menuDownId, 1);
        EXPECT_EQ(grid.entry_at(3)->menuLeftId, 5);
        // The result is random, so one draw would prove little. If the random cell could pick
        // itself one time in nine, fifty draws would all miss it with a chance of about 0.3
        // percent.
        for (int draw = 0; draw < 50; ++draw) EXPECT_NE(program::VersusConfigScreen::chosen_arena(4, 9, true), 4);
        // With a single arena there is nothing else to draw, so the function must return 0 and not
        // search forever.
        EXPECT_EQ(program::VersusConfigScreen::chosen_arena(0, 1, true), 0);  // no other arena
        EXPECT_EQ(program::VersusConfigScreen::chosen_arena(2, 9, false), 2);

        // The first argument is the team and the second the number of teams. The outermost teams
        // lie equally far on either side of the centre.
        EXPECT_EQ(program::VersusAssignTeamScreen::team_offset(0, 3), -280);
        EXPECT_EQ(program::VersusAssignTeamScreen::team_offset(2, 3), 280);
        EXPECT_EQ(program::VersusAssignTeamScreen::team_offset(0, 4), -300);
        EXPECT_EQ(program::VersusAssignTeamScreen::team_offset(3, 4), 300);

        online::assign_controller_to_new_local_player(1);
        online::assign_controller_to_new_local_player(2);
        const auto versus = std::dynamic_pointer_cast<GameMode::Versus>(online::GlobalState()->gameMode);
        // The screen must lengthen the array to four places before it reads or writes a player's
        // team. The length check below covers this.
        versus->teamArray = Array<int32_t>(0);  // short, as a peer may send it
        auto teams = std::make_shared<program::VersusAssignTeamScreen>();
        program::mainMenu.add_screen(std::make_shared<program::CharacterSelectionScreen>(0));
        program::mainMenu.add_screen(teams);
        tap(world, &platform_strict::FrameworkPadState::dpadLeft, 0);
        // Pad 2 starts in team 0 and presses right three times but ends in team 2, so the third
        // press meets the end of the range. The left press on pad 0 above tests the other end.
        tap(world, &platform_strict::FrameworkPadState::dpadRight, 2);
        tap(world, &platform_strict::FrameworkPadState::dpadRight, 2);
        tap(world, &platform_strict::FrameworkPadState::dpadRight, 2);
        ASSERT_EQ(versus->teamArray.Length(), 4);
        EXPECT_EQ(versus->teamArray[0], 0);
        EXPECT_EQ(versus->teamArray[2], 2);
        EXPECT_FALSE(teams->aMenuAction.is_null());

        // Two steps left bring player 2 back to team 0, where the others already are. With no
        // opposing team the start label goes, and the select button must leave the screen where it
        // is.
        tap(world, &platform_strict::FrameworkPadState::dpadLeft, 2);
        tap(world, &platform_strict::FrameworkPadState::dpadLeft, 2);
        EXPECT_TRUE(teams->aMenuAction.is_null());  // all in team 0: no start
        tap(world, &platform_strict::FrameworkPadState::a, 0);
        EXPECT_EQ(program::mainMenu.TopScreen(), teams);
    });
}

// The steppers are static and need no world. They take a cell, a signed step, the last filled
// index (6) and the grid's size: 9 cells for vertical moves, 3 columns for horizontal ones.
TEST(SpawnerPopup, GridNeighboursWrapInsideRowsAndColumnsSkippingEmptyCellsAndRowsThatFitNeverScroll)
{
    using P = program::EnemySelectPopup;
    // Seven entries on three columns: rows 0-2, 3-5, 6.
    EXPECT_EQ(P::nextVertical(6, -3, 6, 9), 3);
    // 4 + 3 = 7 is past the last entry, so the step goes on to 10, which wraps by 9 to cell 1.
    EXPECT_EQ(P::nextVertical(4, 3, 6, 9), 1);  // cell 7 is empty
    EXPECT_EQ(P::nextVertical(0, -3, 6, 9), 6);
    EXPECT_EQ(P::nextHorizontal(6, 1, 6, 3), 6);  // alone on its row
    // Left from the first cell of a row goes to the end of the same row, 5, and not to cell 2 in
    // the row above.
    EXPECT_EQ(P::nextHorizontal(3, -1, 6, 3), 5);
    EXPECT_EQ(P::nextHorizontal(5, 1, 6, 3), 3);
    EXPECT_EQ(P::scroll_target(0, 1, 2, 100.0f), 0.0f);
    // The arguments are the cursor's row, the number of rows, how many fit and a row's height. Row
    // 2 of 3 with two fitting leaves one row above the view, hence one height upwards: -100.
    EXPECT_EQ(P::scroll_target(2, 3, 2, 100.0f), -100.0f);
    // Rows that all fit stay put, whatever row the cursor is on.
    EXPECT_EQ(P::scroll_target(1, 2, 9, 64.0f), 0.0f);
    EXPECT_EQ(P::scroll_target(2, 3, 3, 100.0f), 0.0f);
}

TEST(SetUpData, EmptyConfigurationArraysAreReportedAndLeaveTheirEntriesOut)
{
    run_in_fresh_process([] {
        MenuWorld world;  // no difficulties, tiers, arenas or lessons
        store_campaign(Campaign::ModeEnum::story);
        // The screens are given as functions so that each is built inside the loop, after its own
        // log capture has begun. Ready-made screens would have reported their missing data too
        // early.
        const struct {
            const char* what;
            std::function<std::shared_ptr<program::MenuScreen>()> make;
            int32_t entries;
        } cases[] = {
            {"story difficulties", [] { return std::make_shared<program::StorySaveSlotScreen::DifficultyPopupScreen>(); }, 0},
            {"arcade difficulties", [] { return std::make_shared<program::DifficultySelectionScreen>(); }, 0},
            {"stages", [] { return std::make_shared<program::StageSelectScreen>(); }, 0},
            {"challenges", [] { return std::make_shared<program::ChallengeSelectScreen>(); }, 0},
            {"arenas", [] { return std::make_shared<program::VersusConfigScreen>(); }, 0},
            {"lessons", [] { return std::make_shared<program::TrainingSelectScreen>(); }, 1},  // free training
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            LogLinesSince log;
            auto screen = c.make();
            EXPECT_EQ(screen->entry_count(), c.entries);
            const auto lines = log.lines();
            EXPECT_FALSE(lines.empty());
            // Other log lines would be a failure too: each line written while building the screen
            // must be a data error.
            for (const auto& line : lines) EXPECT_NE(line.find("DataError"), std::string::npos) << line;
            // On the stack and driven a while, it neither raises nor reports again.
            program::mainMenu.add_screen(screen);
            LogLinesSince later;
            world.pads->pads[0].dpadDown = true;
            world.ticks(3);
            world.pads->pads[0].dpadDown = false;
            // Select is pressed only where the list is empty. On the training screen the free
            // training entry would take it and start something.
            world.pads->pads[0].a = c.entries == 0;  // a select on no entry does nothing
            world.tick();
            world.pads->pads[0].a = false;
            screen->draw();
            // The streamed text is evaluated only when the expectation fails, that is when there
            // is at least one line, so taking the first one does not touch an empty list.
            EXPECT_TRUE(later.lines().empty()) << later.lines().front();
            program::mainMenu.remove_all_screens();
        }
    });
}

}  // namespace
