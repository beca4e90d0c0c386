// The sample game's story as a player plays it, in a real window under Xvfb
// with a pad SDL makes up: from the title through the story's new slot, its
// difficulty and character selection into stage 1, whose enemies come at the
// player and whose three waves the scripted player clears, to the stage
// summary and the start of stage 2. The save game on disk then records stage
// 1 as cleared, and a second start of the program offers the slot at stage 2;
// two such plays write the same save game, byte for byte.
// A player beaten retries from the game-over menu; a player who pauses
// retries the stage from the pause menu, and gives the story up from it. With
// the loopback store, the summary's hi-scores show stage 1's score from the
// save game and from the store's board, to which the summary posted it. The
// luminosity set from the pause menu shows the game through the settings and
// brightens it.
//
// The program is stepped one logic tick at a time (never by its wall-clock
// pacing), each game from a fixed seed; the script presses through the
// menus and, in the stage, reads the game state to steer as a player
// watching the screen would (window_play.h).

#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/screens/options/graphics_options_screen.h"
#include "_VuvoViduVer/MetaGame/results/leaderboard_screen.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/menus/message_box_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/options_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/options_screen_support.h"
#include "_VuvoViduVer/MetaGame/screens/pause_menu_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "_VuvoViduVer/MetaGame/results/save_game_achievements.h"
#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "_VuvoViduVer/MetaGame/program/program_tick.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "_VuvoViduVer/MetaGame/results/stage_summary_screen.h"
#include "_VuvoViduVer/MetaGame/screens/story_retry_screen.h"
#include "_VuvoViduVer/MetaGame/screens/story_save_slot_screen.h"
#include "_VuvoViduVer/MetaGame/screens/title_screen.h"
#include "framework/graphics_host.h"
#include "framework/video_playback.h"
#include "framework/xna_host.h"
#include "gui/gui_text_instance.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "data_folder/levels_objects.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/level_state.h"
#include "persistence/serialization_entry_points.h"
#include "platform/main_text.h"
#include "platform/online/global_state.h"
#include "framework/data_folders.h"
#include "schema/configuration.h"
#include "schema/main_root_content.h"
#include "schema/save_game.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/fresh_process.h"
#include "support/run_program.h"
#include "support/scoped_environment.h"
#include "support/test_save_folder.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <optional>
#include <set>
#include <thread>
#include <string>
#include <typeinfo>

namespace {

using namespace program_window;
using namespace window_play;
using Campaign = GameMode::ChallengeOrCampaign;

constexpr const char* sharedSaveHome = "KEX_STORY_TEST_SAVE_HOME";

std::shared_ptr<Campaign> campaign()
{
    return std::dynamic_pointer_cast<Campaign>(online::GlobalState()->gameMode);
}

// Stage 1's ground pickups, which the player goes for while no foe stands:
// the bat while empty-handed, then the apple by the drum. Notes, every tick,
// what player 0 took and whether, bat in hand, its attack started a bat move.
struct StreetPickups {
    bool tookBat = false;
    bool swungBat = false;
    bool tookApple = false;

    std::optional<FixVec2> errand() const
    {
        const std::shared_ptr<LevelState> level = game::get_LevelState();
        const std::shared_ptr<Character> me = game::get_character_by_player_id(0);
        if (!level || !me) return std::nullopt;
        if (const auto bat = lying(*level, levels::batPath); bat && !me->heldPickup) return ground(*bat);
        if (const auto apple = lying(*level, levels::applePath)) return ground(*apple);
        return std::nullopt;
    }

    void note()
    {
        const std::shared_ptr<LevelState> level = game::state ? game::get_LevelState() : nullptr;
        const std::shared_ptr<Character> me = level ? game::get_character_by_player_id(0) : nullptr;
        if (!me) return;
        const bool holdsBat = me->heldPickup && me->heldPickup->pickupDataRef.Path().str() == levels::batPath;
        tookBat = tookBat || holdsBat;
        const std::shared_ptr<CharacterData::Move>& move = me->CurrentMoveData();
        swungBat = swungBat || (holdsBat && move && move->weaponType == WeaponTypeEnum::bat);
        const std::shared_ptr<PickupInstance> apple = lying(*level, levels::applePath);
        if (_apple && !apple && me->LevelSpacePosition().get_distance(FixVec2(_apple->position.x, -_apple->position.z)) < Fix::from_int(2))
            tookApple = true;
        _apple = apple;
    }

private:
    static std::shared_ptr<PickupInstance> lying(const LevelState& level, const char* path)
    {
        for (const std::shared_ptr<PickupInstance>& pickup : level.pickupList)
            if (pickup->pickupDataRef.Path().str() == path) return pickup;
        return nullptr;
    }
    // Where a fighter stands on it: the world (x, z) the errands walk to.
    static FixVec2 ground(const PickupInstance& pickup) { return FixVec2(pickup.position.x, pickup.position.z); }

    std::shared_ptr<PickupInstance> _apple;
};

// The program started on `data` in this fresh process, played from the
// title through stage 1 into stage 2 by the script; the save game on disk
// then holds the slot at stage 2 and stage 1's best result.
void clear_stage_one_into_stage_two(const std::string& data)
{
    // The intro's clock stands still: the press skips it. Every game
    // starts from the same seed: with the script's inputs, a stage plays
    // the same way at every run.
    ASSERT_TRUE(start_sample_window(data));
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << pad.error();

    // Title, STORY (the main menu's first entry), the first slot, the
    // offered difficulty, the first fighter, then the stage's opening.
    std::set<std::string> screensSeen;
    const auto note_screen = [&] {
        const auto& screens = program::get_ScreenManager().screenList;
        if (!screens.empty()) screensSeen.insert(typeid(*screens.back()).name());
    };
    const auto through_menus = tap_a(pad);
    ASSERT_TRUE(play_until([] { return in_stage(0); }, [&](int32_t tick) { note_screen(), through_menus(tick); }, 3000,
                           "reached stage 1"));
    for (const char* screen : {typeid(program::TitleScreen).name(), typeid(program::MainMenuScreen).name(),
                               typeid(program::StorySaveSlotScreen).name(),
                               typeid(program::StorySaveSlotScreen::DifficultyPopupScreen).name(),
                               typeid(program::CharacterSelectionScreen).name()})
        EXPECT_TRUE(screensSeen.contains(screen)) << screen;
    EXPECT_EQ(campaign()->mode, Campaign::ModeEnum::story);
    EXPECT_EQ(campaign()->storySaveSlotId, 0);

    // Stage 1: three waves, then the summary; between fights the player
    // picks up the bat and eats the apple.
    Fight fight;
    StreetPickups pickups;
    const auto fighter = fight_through(pad, fight, 0, [](const Character& c) { return c.IsEnemy(); },
                                       [&pickups] { return pickups.errand(); }, true);
    ASSERT_TRUE(play_until([] { return top_screen<program::StageSummaryScreen>() != nullptr; },
                           [&](int32_t tick) { pickups.note(), fighter(tick); }, 12000, "won stage 1"));
    EXPECT_TRUE(pickups.tookBat) << "the bat lying near the start";
    EXPECT_TRUE(pickups.swungBat) << "and attacked with it";
    EXPECT_TRUE(pickups.tookApple) << "the apple by the drum";
    EXPECT_EQ(fight.foesSeen.size(), 8u) << "two punks; a punk, a knifer and a lookout; a bruiser and two punks";
    EXPECT_EQ(fight.foesDown, fight.foesSeen);
    EXPECT_LT(fight.closestApproach, Fix::from_int(2)) << "the enemies came up to the player";
    EXPECT_LT(fight.lowestLife, Fix::from_int(120)) << "and their blows landed";
    const program::StageSummaryScreen& summary = *top_screen<program::StageSummaryScreen>();
    EXPECT_GT(summary.payload.totalScore, 0);

    // The summary, on to stage 2.
    ASSERT_TRUE(play_until([] { return in_stage(1); }, tap_a(pad), 3000, "started stage 2"));
    const auto save = unbox<std::shared_ptr<SaveGame>>(reflection::bin_deserialize_from_file(
        platform::get_save_file_path("Save.bin"), type_of<std::shared_ptr<SaveGame>>()));
    ASSERT_NE(save, nullptr);
    ASSERT_GE(save->storySaveSlotArray.Length(), 1);
    EXPECT_EQ(save->storySaveSlotArray[0]->stageId, 1) << "the slot goes on at stage 2";
    const String stageOne = Campaign::get_leaderboard_id(Campaign::ModeEnum::story, 0, 0, campaign()->difficultyId);
    EXPECT_EQ(stageOne.str(), "challenge_t0_s1_d" + std::to_string(campaign()->difficultyId));
    std::shared_ptr<SaveGame::StageBestResults> stageOneResults;
    for (const std::shared_ptr<SaveGame::StageBestResults>& result : save->stageResultList)
        if (result->leaderboardId == stageOne) stageOneResults = result;
    ASSERT_NE(stageOneResults, nullptr) << "stage 1's best result";
    EXPECT_GT(stageOneResults->get_best_score(), 0);
    // Filed under the one player's character.
    const int32_t playable = online::GlobalState()->playerArray[0].PlayableIndex();
    ASSERT_GE(playable, 0);
    const String key = program::character_key(*main_::get_MetaGameConfig()->playableCharacterArray[playable]);
    ASSERT_EQ(stageOneResults->characterOrMultiplayerResultList.Count(), 1);
    EXPECT_EQ(stageOneResults->characterOrMultiplayerResultList[0]->id, key);
}

}  // namespace

using SampleStoryInTheWindow = SampleWindowTest;

TEST_F(SampleStoryInTheWindow, APlayerClearsStageOneIntoStageTwoAndTheSaveKeepsItAcrossARestart)
{
    // Both starts of the program keep their save folder in this process's
    // folder: each fresh process runs this body again, and takes the path
    // this process names rather than a folder of its own, gone when it ends.
    ScopedEnvironment environment;
    if (!std::getenv(sharedSaveHome)) environment.set(sharedSaveHome, (folder.path() / "home").c_str());
    environment.set("XDG_DATA_HOME", std::getenv(sharedSaveHome));

    run_in_fresh_process([&] {
        clear_stage_one_into_stage_two(data);
        program::shutdown();
        xna::destroy();
    });

    run_in_fresh_process([&] {
        ASSERT_TRUE(start_sample_window(data));
        ASSERT_GE(program::saveGame->storySaveSlotArray.Length(), 1);
        EXPECT_EQ(program::saveGame->storySaveSlotArray[0]->stageId, 1);
        VirtualPad pad;
        ASSERT_TRUE(pad.attached()) << pad.error();
        // The used slot goes straight to character selection, at stage 2.
        bool askedDifficulty = false;
        const auto through_menus = tap_a(pad);
        ASSERT_TRUE(play_until([] { return top_screen<program::CharacterSelectionScreen>() != nullptr; },
                               [&](int32_t tick) {
                                   askedDifficulty |=
                                       top_screen<program::StorySaveSlotScreen::DifficultyPopupScreen>() != nullptr;
                                   through_menus(tick);
                               },
                               600, "reached character selection"));
        EXPECT_FALSE(askedDifficulty) << "a used slot keeps its difficulty";
        EXPECT_EQ(campaign()->stageId, 1);

        program::shutdown();
        xna::destroy();
    });
}

TEST_F(SampleStoryInTheWindow, TwoPlaysWithTheSameInputsWriteTheSameSaveGame)
{
    // Each play has a save folder of its own; both leave their save game here.
    ScopedEnvironment environment;
    if (!std::getenv(sharedSaveHome)) environment.set(sharedSaveHome, folder.path().c_str());
    const std::filesystem::path shared = std::getenv(sharedSaveHome);

    for (const char* play : {"first", "second"}) {
        environment.set("XDG_DATA_HOME", (shared / play).c_str());
        run_in_fresh_process([&] {
            clear_stage_one_into_stage_two(data);
            program::shutdown();
            xna::destroy();
            std::filesystem::copy_file(platform::get_save_file_path("Save.bin"), shared / (std::string(play) + ".bin"));
        });
    }
    const auto bytes = [&](const char* play) {
        std::ifstream in(shared / (std::string(play) + ".bin"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ASSERT_FALSE(bytes("first").empty());
    EXPECT_EQ(bytes("first"), bytes("second"));
}

TEST_F(SampleStoryInTheWindow, APlayerBeatenInStageOneSeesTheGameOverThenRetryPlaysTheStageAgain)
{
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(play_until([] { return in_stage(0); }, tap_a(pad), 3000, "reached stage 1"));

        // Into the first fight, then the player only takes the blows, through every continue.
        const auto walk_in_then_stand = [&](int32_t) {
            const std::shared_ptr<Character> me = program::shell().in_gameplay() ? game::get_character_by_player_id(0) : nullptr;
            pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, me && me->X() < Fix::from_int(22));
        };
        ASSERT_TRUE(play_until([] { return top_screen<program::StoryRetryScreen>() != nullptr; }, walk_in_then_stand, 60000,
                               "lost stage 1"));
        EXPECT_EQ(campaign()->state, Campaign::StateEnum::retry);

        // RETRY, the menu's first entry: the stage starts again, the player at full life.
        ASSERT_TRUE(play_until([] { return in_stage(0) && campaign()->state == Campaign::StateEnum::gameplay; }, tap_a(pad),
                               3000, "restarted stage 1"));
        const std::shared_ptr<Character> me = game::get_character_by_player_id(0);
        EXPECT_EQ(me->life, Fix::from_int(120));

    });
}

namespace {

// The pause stack's top screen when it is an S, else none.
template <class S>
S* pause_top()
{
    const auto& screens = program::pauseMenu.screenList;
    return screens.empty() ? nullptr : dynamic_cast<S*>(screens.back().get());
}

bool pause_cursor_on(const char* key)
{
    const auto* menu = pause_top<program::PauseMenuScreen>();
    const MenuEntry* entry = menu ? menu->entry_at(menu->get_selected_menu_entry_id(0)) : nullptr;
    return entry && entry->text.view_or_empty() == main_::get_string(String(key)).view_or_empty();
}

}  // namespace

TEST_F(SampleStoryInTheWindow, ThePauseMenuRetriesTheStageFromItsStartAndItsExitGivesTheStoryUp)
{
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(play_until([] { return in_stage(0); }, tap_a(pad), 3000, "reached stage 1"));
        const Fix startX = game::get_character_by_player_id(0)->X();

        // Some way into the stage, then START.
        ASSERT_TRUE(play_until([] { return game::state->framesElapsed >= 240; },
                               [&](int32_t) { pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true); }, 2000, "walked on"));
        pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
        ASSERT_GT(game::get_character_by_player_id(0)->X(), startX + Fix::from_int(2));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_START, [] { return pause_top<program::PauseMenuScreen>() != nullptr; },
                              "paused"));
        const int32_t pausedAt = game::state->framesElapsed;
        for (int32_t tick = 0; tick < 60; ++tick) program::do_update();
        EXPECT_EQ(game::state->framesElapsed, pausedAt) << "the game stands while paused";

        // RETRY, confirmed: the story's retry menu (whose help the player may
        // choose), then the stage starts again, the player back where it began.
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return pause_cursor_on("RETRY_W_ASSIST"); },
                              "moved to RETRY"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return pause_top<program::MessageBoxScreen>() != nullptr; },
                              "asked to confirm"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::StoryRetryScreen>() != nullptr; },
                              "confirmed"));
        EXPECT_TRUE(program::pauseMenu.IsEmpty());
        EXPECT_FALSE(program::shell().in_gameplay());
        ASSERT_TRUE(play_until([&] { return in_stage(0) && campaign()->state == Campaign::StateEnum::gameplay; }, tap_a(pad),
                               3000, "restarted stage 1"));
        EXPECT_LT(game::state->framesElapsed, pausedAt);
        EXPECT_EQ(game::get_character_by_player_id(0)->X(), startX);
        EXPECT_EQ(campaign()->stageId, 0);

        // EXIT, answered yes: the story is given up, back on the main menu.
        ASSERT_TRUE(play_until([] { return game::state->framesElapsed >= 60; }, [](int32_t) {}, 600, "played on"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_START, [] { return pause_top<program::PauseMenuScreen>() != nullptr; },
                              "paused again"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, [] { return pause_cursor_on("EXIT"); }, "moved to EXIT"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return pause_top<program::MessageBoxScreen>() != nullptr; },
                              "asked to give up"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return !program::shell().in_gameplay(); }, "gave up"));
        EXPECT_TRUE(program::pauseMenu.IsEmpty());
        EXPECT_NE(top_screen<program::MainMenuScreen>(), nullptr) << where();

    });
}

TEST_F(SampleStoryInTheWindow, TheSummarysHiScoresShowStageOnesScoreFromTheSaveAndFromTheStoresBoard)
{
    // The loopback store, whose boards live in the runtime folder.
    ScopedEnvironment environment;
    const std::filesystem::path runtime = folder.path() / "run";
    if (!std::getenv("KEX_STORE")) {
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
        environment.set("XDG_RUNTIME_DIR", runtime.c_str());
        environment.set("KEX_STORE", "loopback");
        environment.set("KEX_STORE_USER", "7");
        environment.set("KEX_STORE_NAME", "Seven");
    }

    run_in_fresh_process([&] {
        TestSaveFolder saves;
        ASSERT_TRUE(start_sample_window(data));
        VirtualPad pad;
        ASSERT_TRUE(pad.attached()) << pad.error();
        ASSERT_TRUE(play_until([] { return in_stage(0); }, tap_a(pad), 3000, "reached stage 1"));
        Fight fight;
        ASSERT_TRUE(play_until([] { return top_screen<program::StageSummaryScreen>() != nullptr; },
                               fight_through(pad, fight, 0, [](const Character& c) { return c.IsEnemy(); }), 12000,
                               "won stage 1"));
        for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                           SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                           SDL_CONTROLLER_BUTTON_X})
            pad.set_button(b, false);
        const int32_t score = static_cast<int32_t>(top_screen<program::StageSummaryScreen>()->payload.totalScore);
        ASSERT_GT(score, 0);

        // Once the summary has counted everything and A has taken the
        // experience in, X shows the board's scores.
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] {
            return top_screen<program::StageSummaryScreen>()->currentStep == program::StageSummaryScreen::StepEnum::finished;
        }, "counted the summary"));
        // The player's total is its score with the time, life and star bonuses added.
        {
            const program::StageSummaryScreen& summary = *top_screen<program::StageSummaryScreen>();
            ASSERT_EQ(summary.payload.playerResultList.Count(), 1);
            const auto& result = *summary.payload.playerResultList[0];
            const auto total = static_cast<int32_t>(result.baseScore + result.timeBonus + result.lifeBonus + result.starBonus);
            EXPECT_GT(total, static_cast<int32_t>(result.baseScore)) << "stage 1 gives a bonus";
            // The player's own total line, not the stage's total (the same
            // figure for one player): the finished stage's state, whose score
            // lacks the bonuses, must not stand in for the summary's.
            std::vector<std::string> drawn;
            GuiTextInstance::drawnTextListener = [&](const GuiTextInstance::DrawnText& text) {
                const GuiNodeInstance* line = text.node._parent;
                if (!text.node._data || text.node._data->name.view_or_empty() != "value" || !line || !line->_data ||
                    line->_data->name.view_or_empty() != "player_total")
                    return;
                std::string digits(text.text);  // numbers are drawn with their thousands separated
                std::erase(digits, ',');
                drawn.push_back(digits);
            };
            draw_and_read();
            GuiTextInstance::drawnTextListener = nullptr;
            EXPECT_EQ(drawn, std::vector<std::string>{std::to_string(total)}) << "the player's total " << total;
        }
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_X, [] { return top_screen<program::LeaderboardScreen>() != nullptr; },
                              "opened the hi-scores"));
        const auto* board = top_screen<program::LeaderboardScreen>();
        ASSERT_TRUE(play_until([&] { return !board->isRefreshingLeaderboards; }, [](int32_t) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the store answers in its own time
        }, 5000, "had the store's rows"));
        EXPECT_EQ(board->leaderboardId.str(), "challenge_t0_s1_d" + std::to_string(campaign()->difficultyId));
        // This machine's best result, then the store's world best, the rows
        // around the user and the friends' best: the user's score each time.
        ASSERT_EQ(board->entry_count(), 4);
        for (int32_t row = 0; row < 4; ++row) {
            const auto& entry = *board->entry_at(row)->user_data_as<program::LeaderboardScreen::EntryData>();
            EXPECT_EQ(entry.score, score) << row;
            if (row > 0) { EXPECT_EQ(entry.userName.str(), "Seven") << row; }
            if (row > 0) { EXPECT_EQ(entry.position, 1) << row; }
        }
        EXPECT_EQ(board->get_selected_menu_entry_id(0), 2) << "the cursor on the user's row around itself";

        program::shutdown();
        xna::destroy();
    });
}

TEST_F(SampleStoryInTheWindow, FromThePauseMenuTheLuminosityShowsTheGameThroughTheSettingsAndBrightensIt)
{
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(play_until([] { return in_stage(0); }, tap_a(pad), 3000, "reached stage 1"));
        ASSERT_TRUE(play_until([] { return game::state->framesElapsed >= 60; }, [](int32_t) {}, 600, "played a moment"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_START, [] { return pause_top<program::PauseMenuScreen>() != nullptr; },
                              "paused"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return pause_cursor_on("OPTIONS"); }, "moved to OPTIONS"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return pause_top<program::OptionsScreen>() != nullptr; },
                              "opened the options"));
        const auto on = [](const char* key) {
            const auto* menu = pause_top<program::MenuScreen>();
            return menu && program::cursor_on(*menu, program::option_text(key));
        };
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [&] { return on("VIDEO"); }, "moved to VIDEO"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return pause_top<program::GraphicsOptionsScreen>() != nullptr; },
                              "opened the video options"));

        // A corner of the stage: under the settings' backdrop on the first
        // entry, the game itself once the cursor is on the luminosity.
        const Rect_s& rect = graphics::currentRenderRect;
        const auto corner = [&] {
            for (int32_t tick = 0; tick < 60; ++tick) program::do_update();  // the menus settle
            const Picture picture = draw_and_read();
            return picture.at(static_cast<int32_t>(rect.x + rect.width / 40), static_cast<int32_t>(rect.y + rect.height / 2));
        };
        const fna::Color behindTheMenu = corner();
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [&] { return on("VIDEO_LUMINOSITY"); },
                              "moved to the luminosity"));
        const fna::Color game = corner();
        EXPECT_NE(game, behindTheMenu) << "the game shows through";
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, [] { return program::config->gammaCorrection >= 150; },
                              "raised the luminosity"));
        // Brighter in every channel (the pause's shade lies over the game, so
        // no channel follows the gamma curve alone).
        const fna::Color brighter = corner();
        EXPECT_EQ(program::config->gammaCorrection, 150);
        EXPECT_GT(brighter.R, game.R + 3);
        EXPECT_GT(brighter.G, game.G + 3);
        EXPECT_GT(brighter.B, game.B + 3);

    });
}
