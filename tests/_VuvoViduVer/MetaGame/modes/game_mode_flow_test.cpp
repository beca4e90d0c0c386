// The game modes' events against the screens they open, the session they
// start and leave, the players' run state and the music they post, each run
// in a fresh process with a recording sound engine.
#include "_VuvoViduVer/MetaGame/shell/coming_game_assets.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_level_test.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_services.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_versus.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/screens/start_game_video_screen.h"
#include "_VuvoViduVer/MetaGame/screens/title_screen.h"
#include "_VuvoViduVer/MetaGame/shell/game_state_link.h"
#include "_VuvoViduVer/MetaGame/screens/loading_screen.h"
#include "_VuvoViduVer/MetaGame/screens/mode_screens.h"
#include "_VuvoViduVer/MetaGame/program/mode_screen_links_install.h"
#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/modes/survival_links.h"
#include "core/exceptions.h"
#include "framework/data_folders.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/survival/survival_facade.h"
#include "gameplay/survival/survival_level_generator.h"
#include "gameplay/survival/survival_level_properties.h"
#include "schema/level_object.h"
#include "schema/main_root_content.h"
#include "schema/pickup_data.h"
#include "support/log_capture.h"
#include "support/online_host_fixture.h"
#include "gui/gui_context.h"
#include "schema/gui/gui_node_kinds.h"
#include "platform/online/online_messages.h"
#include "persistence/background_loading.h"
#include "persistence/reflection.h"
#include "schema/survival_global_stats.h"
#include "platform/audio.h"
#include "platform/online/global_state.h"
#include "platform/online/online_session.h"
#include "platform/online/player_slots.h"
#include "schema/character_data.h"
#include "schema/gameplay_config_data.h"
#include "schema/level_data.h"
#include "schema/run_kill_counts.h"
#include "schema/save_game.h"
#include "schema/survival/survival_campaign.h"
#include "schema/survival/survival_config_data.h"
#include "sound_engine/wwise_native.h"
#include "sound_engine/wwise_recording.h"
#include "support/asset_test_records.h"
#include "support/cached_assets.h"
#include "support/fresh_process.h"
#include "support/recording_shell_links.h"
#include "support/root_content.h"
#include "support/temp_folder.h"
#include "support/survival_data.h"
#include "support/test_save_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <functional>
#include <string>
#include <vector>

namespace {

using Config = MetaGameConfigData;
using Campaign = GameMode::ChallengeOrCampaign;
using CampaignState = Campaign::StateEnum;
using Wwise::recording::PostedCall;

// Registration and expectations both go through this helper: level_path(1, 2, 0) gives
// "Levels/t1s2l0". The music names compared in the tests, such as t0s0l0, are the same text
// without the folder, so a change of format has to reach set_tiers and those literals too.
std::string level_path(int32_t tier, int32_t stage, int32_t level)
{
    return "Levels/t" + std::to_string(tier) + "s" + std::to_string(stage) + "l" + std::to_string(level);
}

// One process's program around the modes: offline, one local player, the
// real screens the modes open, the session's games plain game states that
// the test ends itself, a configuration of `tiers` tiers of `stages` stages
// of `levels` levels.
struct ModeWorld {
    // By the time this body runs the two folders exist, because they are plain members. The root
    // content is created here instead, after the sound engine, shell links, serializer and asset
    // record model are in place, and everything below that touches root depends on that line.
    ModeWorld()
    {
        Wwise::native_wwise_init("data");
        links = &RecordingShellLinks::install();
        program::install_serializer_delegates();
        test_support::install_asset_record_model();
        root = std::make_unique<InstalledRootContent>();
        program::install_mode_screen_links();
        program::saveGame = std::make_shared<SaveGame>();
        online::initialize();
        online::assign_controller_to_new_local_player(0);
        // Every game a session starts is a bare SteppedGameState, so nothing plays by itself.
        // Tests reach it through confirmed_game_state() and write the frames, players or end
        // reason they need.
        online::newSteppedGameHandler = [] { return std::make_shared<program::SteppedGameState>(); };
        // An empty survival configuration is there from the start. Tests that need difficulties,
        // biomes or rewards put their own object under the same name.
        test_support::put_asset("SurvivalConfig", std::make_shared<SurvivalConfigData>());
        platform::set_data_folder_for_tests(data.path().string());
        // add_video writes with an ofstream, which creates the file but not its folder. Without
        // this line the write would fail silently and no video would be found.
        std::filesystem::create_directories(data.path() / "videos");

        auto& config = *root->metaGameConfig;
        config.campaignDifficultyModeArray = Array<std::shared_ptr<Config::CampaignDifficultyMode>>(3);
        // The numbers differ on purpose: story continues are 3, 4 and 5 for difficulties 0 to 2,
        // arcade continues are 7 for each, stars are 2. A test that reads 7 therefore knows that
        // the arcade field was used.
        for (int32_t d = 0; d < 3; ++d) {
            auto mode = std::make_shared<Config::CampaignDifficultyMode>();
            mode->settings = std::make_shared<DifficultySettings>();
            mode->settings->continues = 3 + d;
            mode->settings->continuesArcade = 7;
            mode->settings->starMoveCount = 2;
            config.campaignDifficultyModeArray[d] = mode;
        }
        // Two tiers of three stages with one level each. The tests count on this shape: stageId 2
        // is the last stage, and the end of level 0 is the end of its stage.
        set_tiers(2, 3, 1);
        root->globals->stageStartScreenGui.set_Path(String("Gui/StageStart"));
        root->globals->guiTovinUnlocked.set_Path(String("Gui/Tovin"));
        // Entry 0 keeps its defaults and entry 1 adds to the difficulty. With difficulty 0 a start
        // with help 1 gives 3 + 2 = 5 continues and 2 + 1 = 3 stars.
        root->gameplay->storyHelpArray = Array<StoryHelp_s>(2);
        root->gameplay->storyHelpArray[1].continueBonus = 2;
        root->gameplay->storyHelpArray[1].starBonus = 1;
    }
    // The destructor body runs before the members are destroyed, so the override is withdrawn
    // while the temporary folder still exists.
    ~ModeWorld() { platform::set_data_folder_for_tests(std::nullopt); }

    // Replaces the whole tier array with new stages, so cut-scenes or videos set on a stage
    // earlier are lost with it. Call it first and arrange the stages afterwards. It can be const
    // because it changes the configuration behind root, not the world's own members.
    void set_tiers(int32_t tiers, int32_t stages, int32_t levels) const
    {
        auto& config = *root->metaGameConfig;
        config.challengeTierArray = Array<std::shared_ptr<Config::ChallengeTier>>(tiers);
        for (int32_t t = 0; t < tiers; ++t) {
            config.challengeTierArray[t] = std::make_shared<Config::ChallengeTier>();
            auto& stageArray = config.challengeTierArray[t]->stageArray;
            stageArray = Array<std::shared_ptr<Config::Stage>>(stages);
            for (int32_t s = 0; s < stages; ++s) {
                stageArray[s] = std::make_shared<Config::Stage>();
                stageArray[s]->levelRefArray = Array<AssetRef_s<LevelData>>(levels);
                for (int32_t l = 0; l < levels; ++l) {
                    const std::string path = level_path(t, s, l);
                    auto level = std::make_shared<LevelData>();
                    // The first seven characters are "Levels/". The level at Levels/t0s1l0 gets
                    // the music "level_music!t0s1l0", which the recording shows as the state
                    // level_music=t0s1l0, so each level can be told from the music it posts.
                    level->musicRef = String("level_music!" + path.substr(7));
                    test_support::put_asset(path, level);
                    stageArray[s]->levelRefArray[l].set_Path(String(path));
                }
            }
        }
    }

    // The indexes must lie within the last set_tiers call. The reference points into the current
    // configuration, so don't keep it across another set_tiers.
    Config::Stage& stage(int32_t tier, int32_t stage) const
    {
        return *root->metaGameConfig->challengeTierArray[tier]->stageArray[stage];
    }

    // The file holds a single letter, not a video. That is enough for the flow tests, which check
    // which screen opens and its videoName and play nothing.
    void add_video(const std::string& name) const { std::ofstream(data.path() / "videos" / (name + ".ogv")) << "x"; }

    static MetaGameGlobalState& global() { return *online::GlobalState(); }

    // Makes the mode the session's own and hands back the same object under its concrete type, so
    // a test can set fields such as state or stageId directly. The test's pointer also keeps the
    // mode alive when an event clears the session's gameMode.
    template <class Mode>
    static std::shared_ptr<Mode> install(std::shared_ptr<Mode> mode)
    {
        global().gameMode = mode;
        return mode;
    }

    // The game under way ends: `frames` frames played.
    static void end_game(int32_t frames)
    {
        // ASSERT_NE leaves only this helper when it fails. The calling test is marked as failed
        // but carries on with its next line.
        const auto game = program::confirmed_game_state();
        ASSERT_NE(game, nullptr);
        game->framesElapsed = frames;
    }

    // Null means either that no screen is open or that the top one is of another type. A test that
    // expects no screen at all must ask IsEmpty() instead. The emptiness check comes first so that
    // TopScreen is asked only when there is one.
    template <class Screen>
    static std::shared_ptr<Screen> top()
    {
        return program::mainMenu.IsEmpty() ? nullptr : std::dynamic_pointer_cast<Screen>(program::mainMenu.TopScreen());
    }

    // Reads the session's mode and not the screens, so it tells whether a game is under way even
    // when a screen is in front or the menu is empty.
    static bool in_game() { return global().SessionMode() == online::SessionModeEnum::gameplay; }

    // Take posted_call_count() before the action and pass it here: only later calls are looked at.
    // State calls come back in posting order as "name=value", so a comparison checks their order
    // as well, and event calls are left out.
    static std::vector<std::string> music_states_since(uint64_t start)
    {
        std::vector<std::string> states;
        for (const PostedCall& call : Wwise::recording::posted_calls_since(start))
            if (call.kind == PostedCall::Kind::state) states.push_back(call.name + "=" + call.value);
        return states;
    }

    // The counterpart of music_states_since: it keeps the event calls, by name only, and drops the
    // state changes.
    static std::vector<std::string> events_since(uint64_t start)
    {
        std::vector<std::string> events;
        for (const PostedCall& call : Wwise::recording::posted_calls_since(start))
            if (call.kind == PostedCall::Kind::event) events.push_back(call.name);
        return events;
    }

    // Points at the links object that install() returns by reference; the world does not delete
    // it. Tests read the recorded calls through names() and set master to false to play a client.
    RecordingShellLinks* links = nullptr;
    // Members are destroyed in reverse order, so the root content goes first and this folder last.
    TempFolder data;
    TestSaveFolder saves;
    // A pointer so that the constructor body can choose the moment of creation; a plain member
    // would be built before the set-up calls it is placed after.
    std::unique_ptr<InstalledRootContent> root;
};

// The world is built inside the new process, not captured from outside, so each call begins with
// its own save game, configuration, menus and session. That is why the tests change these globals
// freely and restore none of them.
void with_world(const std::function<void(ModeWorld&)>& body)
{
    run_in_fresh_process([&] {
        ModeWorld world;
        body(world);
    });
}

TEST(GameModeBase, MusicStatesNameTheStageAndClampTheLevel)
{
    with_world([](ModeWorld& world) {
        world.set_tiers(3, 12, 2);
        // With this setting the first case's level state ends in _kex2, while the map and
        // challenge states below have no such ending.
        program::config->useKex2Musics = true;
        struct Case {
            int32_t tier, stage, level;
            bool isMap;
            std::vector<std::string> expected;
        };
        // Tier 0 gives a level or map name, other tiers Challenge_<tier>_<stage + 1>, even with
        // isMap set, as the last row shows. The name uses the indexes as given, but the level is
        // looked up with clamped ones: {1, 40, 9} names Challenge_1_41 and plays t1s11l1, the last
        // of 12 stages and 2 levels. {-3, -1, -1} names Challenge_-3_0 and plays t0s0l0.
        const std::vector<Case> cases = {
            {0, 0, 0, false, {"music_manager=Level_01_kex2", "level_music=t0s0l0"}},
            // From here on each change first silences the previous level's music.
            {0, 11, 0, true, {"level_music=none", "music_manager=Map_12", "level_music=t0s11l0"}},
            {2, 3, 0, false, {"level_music=none", "music_manager=Challenge_2_4", "level_music=t2s3l0"}},
            {1, 40, 9, false, {"level_music=none", "music_manager=Challenge_1_41", "level_music=t1s11l1"}},
            {-3, -1, -1, true, {"level_music=none", "music_manager=Challenge_-3_0", "level_music=t0s0l0"}},
        };
        // The rows share one world and their order matters. The first has no earlier level music
        // to silence; each later one starts with the music of the row before it, hence its leading
        // level_music=none.
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.tier) + "/" + std::to_string(c.stage));
            // Resets the manager state between rows. It stands before the count is taken, so
            // whatever it posts is not part of the comparison.
            audio::set_music_manager_state("", false, true);
            const uint64_t start = Wwise::recording::posted_call_count();
            program::set_music_states(c.tier, c.stage, c.level, c.isMap);
            EXPECT_EQ(ModeWorld::music_states_since(start), c.expected);
        }
    });
}

TEST(GameModeBase, StartingEmptiesTheKillCountsAndPlayersBeyondTheGameAreCleared)
{
    with_world([](ModeWorld& world) {
        // One default arena is enough for the versus mode's default arenaId to find an entry.
        world.root->metaGameConfig->versusArenaArray =
            Array<std::shared_ptr<Config::VersusArena>>{std::make_shared<Config::VersusArena>()};
        auto mode = world.install(std::make_shared<GameMode::Versus>());
        // The second round starts the same mode again with a new count of 3, so emptying the
        // counts is shown to belong to every start, not just to the first one of a mode.
        for (int32_t run = 0; run < 2; ++run) {
            program::killCountByCharacterDataPath.set_Item(String("Enemies/thug"), 3);
            mode->request_start();
            EXPECT_EQ(program::killCountByCharacterDataPath.Count(), 0);
            EXPECT_NE(ModeWorld::top<program::LoadingScreen>(), nullptr);
        }
        mode->request_next();
        ASSERT_TRUE(ModeWorld::in_game());
        auto game = program::confirmed_game_state();
        // The game has two players while the session has four slots. The session's scores are all
        // set to 9 first, so that a slot left untouched would show.
        game->playerStateArray = Array<PlayerState_s>(2);
        game->playerStateArray[1].score = 40;
        for (auto& player : ModeWorld::global().playerArray) player.score = 9;
        program::copy_players_state_from_game_state_to_global_state();
        const auto& players = ModeWorld::global().playerArray;
        // Slot 1 takes the game's 40 and slot 0 takes the 0 of its default player state instead of
        // keeping 9. Slots 2 and 3 have no player in the game and are compared whole with a
        // default record, so any field left over would fail the test.
        EXPECT_EQ(players[1].score, 40);
        EXPECT_EQ(players[0].score, 0);
        for (int32_t i : {2, 3}) EXPECT_TRUE(reflection::deep_equals(box(players[i]), box(PlayerState_s()), false));
    });
}

TEST(GameModeBase, VersusPlaysItsArenaAndRefusesRetriesAndLevelTestsResetTheProgram)
{
    with_world([](ModeWorld& world) {
        auto arena = std::make_shared<Config::VersusArena>();
        // The arena borrows a level that set_tiers has registered, which is why the music expected
        // further down is t0s0l0.
        arena->level.set_Path(String(level_path(0, 0, 0)));
        world.root->metaGameConfig->versusArenaArray = Array<std::shared_ptr<Config::VersusArena>>{arena};
        auto versus = world.install(std::make_shared<GameMode::Versus>());
        versus->request_start();
        EXPECT_EQ(versus->get_LevelRef().Path(), level_path(0, 0, 0));
        // Counted after request_start, so the two states expected below come from request_next
        // alone, the step that enters the game.
        const uint64_t start = Wwise::recording::posted_call_count();
        versus->request_next();
        EXPECT_TRUE(ModeWorld::in_game());
        EXPECT_EQ(ModeWorld::music_states_since(start),
                  (std::vector<std::string>{"music_manager=Versus_1", "level_music=t0s0l0"}));
        // Versus supports neither event and throws for both. The game is still under way
        // afterwards, so the request_next that follows is the one that leaves it.
        EXPECT_THROW(versus->request_retry(), NotImplementedException);
        EXPECT_THROW(versus->request_game_over(), NotImplementedException);
        versus->request_next();
        EXPECT_FALSE(ModeWorld::in_game());

        // Every event of a level test resets the program to the start-up videos.
        const std::vector<std::function<void(GameMode&)>> events = {
            [](GameMode& m) { m.request_start(); }, [](GameMode& m) { m.request_next(); },
            [](GameMode& m) { m.request_retry(); }, [](GameMode& m) { m.request_quit(); },
            [](GameMode& m) { m.request_game_over(); }};
        for (size_t e = 0; e < events.size(); ++e) {
            SCOPED_TRACE(e);
            // Each event clears the session's mode, so every round needs a fresh one. The local
            // pointer keeps the object alive while its own event removes it from the session.
            auto test = world.install(std::make_shared<GameMode::LevelTest>());
            // A screen is left open on purpose: a count of 1 afterwards proves that the reset
            // replaced it and did not put the video screen on top of it.
            program::mainMenu.add_screen(std::make_shared<program::LoadingScreen>());
            events[e](*test);
            EXPECT_NE(ModeWorld::top<program::StartGameVideoScreen>(), nullptr);
            EXPECT_EQ(program::mainMenu.ScreenCount(), 1);
            EXPECT_EQ(ModeWorld::global().gameMode, nullptr);
        }
    });
}

// One row: the mode's state and set-up before on_next, what it opens, and
// the state it is in afterwards.
struct FlowCase {
    const char* what;
    // Runs before the state is set and before the menus are emptied. It may start a session or
    // change the configuration, but a screen it opens or a state it sets does not last.
    std::function<void(ModeWorld&, Campaign&)> arrange;
    CampaignState before;
    // Asked after request_next, in the process of that row.
    std::function<bool()> opened;
    // Compared only while the mode is still the session's. For a step that hands the program over
    // to something else this value has no effect.
    CampaignState after;
};

// Returns a question to ask later rather than an answer. The table of cases is built before any
// world exists, so the menus must be read only when the returned function is called.
template <class Screen>
std::function<bool()> opened()
{
    return [] { return ModeWorld::top<Screen>() != nullptr; };
}

// Demands exactly one node as well as the right path, so a screen playing extra cut-scenes does
// not pass. The lambda keeps the bare pointer, so pass a string literal or other text that
// outlives the table.
std::function<bool()> opened_cutscene(const char* path)
{
    return [path] {
        const auto screen = ModeWorld::top<program::CutsceneScreen>();
        return screen && screen->nodeDataArray.Length() == 1 && screen->nodeDataArray[0].Path() == path;
    };
}

// The same deferred check for videos, by videoName. The pointer passed in must likewise stay valid
// until the row has run.
std::function<bool()> opened_video(const char* name)
{
    return [name] {
        const auto screen = ModeWorld::top<program::InterStageVideoScreen>();
        return screen && screen->videoName == name;
    };
}

// A started game is recognised by the session and not by a screen, because no screen is expected
// to open for it.
std::function<bool()> started_game()
{
    return [] { return ModeWorld::in_game(); };
}

TEST(CampaignMode, EachStateLeadsToItsScreen)
{
    // The rows that begin in the gameplay state use this, so that request_next has a running game
    // to end. Rows beginning in other states need no session.
    const auto in_game = [](ModeWorld&, Campaign&) { program::start_gameplay_session(); };
    // Every row gets a fresh story campaign at the first stage, in the default world of three
    // one-level stages, and arrange changes only what the row is about. The openings are for the
    // first level of a story stage: a later level or a challenge goes from loading straight to the
    // game. A plain stage shows only the stage-start screen, and the rows before it show what an
    // intro cut-scene or video puts in front.
    const std::vector<FlowCase> cases = {
        {"loading a later level", [](ModeWorld&, Campaign& m) { m.levelId = 1; }, CampaignState::loading,
         started_game(), CampaignState::gameplay},
        {"loading a challenge", [](ModeWorld&, Campaign& m) { m.mode = Campaign::ModeEnum::challenge, m.tierId = 1; },
         CampaignState::loading, started_game(), CampaignState::gameplay},
        {"loading a stage with intro cut-scenes",
         [](ModeWorld& w, Campaign&) {
             w.stage(0, 0).introCutsceneArray = Array<AssetRef_s<GuiNodeData>>{AssetRef_s<GuiNodeData>(String("Gui/Intro"))};
         },
         CampaignState::loading, opened_cutscene("Gui/Intro"), CampaignState::introCutscene},
        {"loading a stage with an intro video", [](ModeWorld& w, Campaign&) { w.add_video("stage1_intro"); },
         CampaignState::loading, opened_video("stage1_intro"), CampaignState::introVideo},
        {"loading a plain stage", [](ModeWorld&, Campaign&) {}, CampaignState::loading,
         opened_cutscene("Gui/StageStart"), CampaignState::stageStartCutscene},
        {"after the intro cut-scenes", [](ModeWorld&, Campaign&) {}, CampaignState::introCutscene,
         opened_cutscene("Gui/StageStart"), CampaignState::stageStartCutscene},
        {"after the intro video", [](ModeWorld&, Campaign&) {}, CampaignState::introVideo,
         opened_cutscene("Gui/StageStart"), CampaignState::stageStartCutscene},
        {"after the unlock cut-scene", [](ModeWorld&, Campaign&) {}, CampaignState::tovinUnlockedCutscene,
         opened_cutscene("Gui/StageStart"), CampaignState::stageStartCutscene},
        {"after the stage-start cut-scene", [](ModeWorld&, Campaign&) {}, CampaignState::stageStartCutscene,
         started_game(), CampaignState::gameplay},
        {"after the how-to-play", [](ModeWorld&, Campaign&) {}, CampaignState::howToPlay, started_game(),
         CampaignState::gameplay},
        {"a one-level stage ends", in_game, CampaignState::gameplay, opened<program::StageSummaryScreen>(),
         CampaignState::summary},
        {"a stage with end cut-scenes ends",
         [&](ModeWorld& w, Campaign& m) {
             w.stage(0, 0).endCutsceneArray = Array<AssetRef_s<GuiNodeData>>{AssetRef_s<GuiNodeData>(String("Gui/End"))};
             in_game(w, m);
         },
         CampaignState::gameplay, opened_cutscene("Gui/End"), CampaignState::endCutscene},
        {"the last story stage ends",
         [&](ModeWorld& w, Campaign& m) {
             // The default tier has three stages, so index 2 is the last one. Its end leads to the
             // credits where the first stage's end led to the summary.
             m.stageId = 2;
             in_game(w, m);
         },
         CampaignState::gameplay, opened<program::CreditsScreen>(), CampaignState::credits},
        {"a level before the last",
         [&](ModeWorld& w, Campaign& m) {
             // With three levels, ending level 0 does not end the stage, so the loading screen
             // follows and no summary. set_tiers comes before the session is started so that the
             // game begins with the new levels.
             w.set_tiers(1, 3, 3);
             in_game(w, m);
         },
         CampaignState::gameplay, opened<program::LoadingScreen>(), CampaignState::loading},
        {"after the inter-level video", [](ModeWorld& w, Campaign& m) { w.set_tiers(1, 3, 3), m.levelId = 1; },
         CampaignState::interLevelVideo, opened<program::LoadingScreen>(), CampaignState::loading},
        {"after the end cut-scenes", [](ModeWorld&, Campaign&) {}, CampaignState::endCutscene,
         opened<program::StageSummaryScreen>(), CampaignState::summary},
        {"after the credits", [](ModeWorld&, Campaign&) {}, CampaignState::credits,
         opened<program::StageSummaryScreen>(), CampaignState::summary},
        {"after a summary", [](ModeWorld&, Campaign&) {}, CampaignState::summary, opened_cutscene("Gui/StageStart"),
         CampaignState::stageStartCutscene},
        {"after the last summary with the campaign's video",
         [](ModeWorld& w, Campaign& m) { m.stageId = 2, w.add_video("campaign_end"); }, CampaignState::summary,
         opened_video("campaign_end"), CampaignState::campaignEndVideo},
        {"after the last summary without it", [](ModeWorld&, Campaign& m) { m.stageId = 2; }, CampaignState::summary,
         [] { return program::mainMenu.IsEmpty(); }, CampaignState::summary},
        {"after the summary when the players asked to change", [](ModeWorld&, Campaign& m) { m.storyAskedChangePlayers = true; },
         CampaignState::summary, opened<program::CharacterSelectionScreen>(), CampaignState::loading},
        {"on the retry screen", [](ModeWorld&, Campaign&) {}, CampaignState::retry,
         [] { return program::mainMenu.IsEmpty(); }, CampaignState::retry},
        {"after the campaign's video", [](ModeWorld&, Campaign&) {}, CampaignState::campaignEndVideo,
         opened<program::StartGameVideoScreen>(), CampaignState::campaignEndVideo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One process per row, since a row can leave a video file, a session or a changed
        // configuration behind.
        with_world([&](ModeWorld& world) {
            auto mode = world.install(std::make_shared<Campaign>());
            // Difficulty 0 is one of the three the world sets up. request_start is not called in
            // this test, so the field is filled in by hand.
            mode->difficultyId = 0;
            c.arrange(world, *mode);
            mode->state = c.before;
            // Emptied after arrange, just before the step. Whatever is open afterwards was opened
            // by request_next, and for the rows that expect an empty menu, IsEmpty() means that
            // the step opened nothing.
            program::mainMenu.remove_all_screens();
            mode->request_next();
            EXPECT_TRUE(c.opened());
            // A step that resets the program leaves the session without this mode, as the level
            // tests above show. The state of a mode that is no longer installed says nothing about
            // the flow, so it is not compared.
            if (ModeWorld::global().gameMode == mode) {
                EXPECT_EQ(mode->state, c.after);
            }
        });
    }
}

TEST(CampaignMode, TheLastLevelsVideoPlaysBetweenTheLastTwoLevelsOnly)
{
    with_world([](ModeWorld& world) {
        // Three levels have two gaps between them: the gap from level 0 to 1 must show plain
        // loading and the gap from 1 to 2 the video. The video's name is set after set_tiers,
        // which would otherwise replace the stage that carries it.
        world.set_tiers(1, 1, 3);
        world.stage(0, 0).lastLevelIntroVideo = String("boss_intro");
        world.add_video("boss_intro");
        auto mode = world.install(std::make_shared<Campaign>());
        std::vector<std::string> steps;
        for (int32_t level = 0; level < 3; ++level) {
            // Ending a level leaves the game, so each round starts a new session and puts the mode
            // back into gameplay, as if the level had been loaded and played.
            program::start_gameplay_session();
            mode->state = CampaignState::gameplay;
            mode->request_next();
            // The top screen is read right after the level's end and before the video is stepped
            // over, otherwise the second round would be recorded as loading.
            steps.push_back(ModeWorld::top<program::InterStageVideoScreen>() ? "video" :
                            ModeWorld::top<program::LoadingScreen>()         ? "loading" :
                                                                                "other");
            // The video is an extra stop: one more request_next takes the mode from
            // interLevelVideo on to loading, as the row in the flow table shows.
            if (mode->state == CampaignState::interLevelVideo) mode->request_next();
        }
        // The last level ends its stage, so it opens neither a video nor a loading screen, and
        // levelId stays at 2 without stepping past the last level.
        EXPECT_EQ(steps, (std::vector<std::string>{"loading", "video", "other"}));
        EXPECT_EQ(mode->levelId, 2);
    });
}

TEST(CampaignMode, StageStartsSetContinuesStarsAndScoresByMode)
{
    with_world([](ModeWorld& world) {
        // Story help 1: the difficulty's 3 continues and 2 stars, plus 2 and 1.
        auto story = world.install(std::make_shared<Campaign>());
        story->difficultyId = 0;
        story->helpId = 1;
        story->request_start();
        // Checks each slot of the session, not only the one local player, because a start sets the
        // values for every slot.
        for (const auto& player : ModeWorld::global().playerArray) {
            EXPECT_EQ(player.continues, 5);
            EXPECT_EQ(player.starCount, 3);
        }
        // A start also records the chosen difficulty in the story save slot, which is slot 0 here
        // as no other was selected.
        EXPECT_EQ(program::saveGame->storySaveSlotArray[0]->difficultyId, 0);
        // Setting the state to summary by hand skips playing the stage. The help counts for one
        // stage start only: moving on to the next stage sets helpId to -1, so its bonus is not
        // added again.
        story->state = CampaignState::summary;
        story->request_next();
        EXPECT_EQ(story->helpId, -1);

        // Arcade stage 2 keeps continues and scores and counts on.
        auto arcade = world.install(std::make_shared<Campaign>());
        arcade->mode = Campaign::ModeEnum::arcade;
        arcade->difficultyId = 0;
        arcade->request_start();
        // The 7 is continuesArcade; the same difficulty gives a story run 3.
        EXPECT_EQ(ModeWorld::global().playerArray[0].continues, 7);
        arcade->stageTime = 500;
        // Each value is moved away from what the start gave, so the checks below can tell kept
        // from refilled: score and continues must stay at 100 and 1, while the stars must return
        // from 0 to the difficulty's 2.
        for (auto& player : ModeWorld::global().playerArray) player.score = 100, player.continues = 1, player.starCount = 0;
        arcade->state = CampaignState::summary;
        arcade->request_next();
        EXPECT_EQ(arcade->stageId, 1);
        // The total is taken over all four slots: 4 * 100 = 400. It is noted when the next stage
        // starts, while each player's own score carries on unchanged.
        EXPECT_EQ(arcade->arcadePreviousTotalScore, 400);
        EXPECT_EQ(arcade->stageTime, 500);
        for (const auto& player : ModeWorld::global().playerArray) {
            EXPECT_EQ(player.score, 100);
            EXPECT_EQ(player.continues, 1);
            EXPECT_EQ(player.starCount, 2);
        }
    });
}

TEST(CampaignMode, GameOversQuitsAndTheOneTimeUnlock)
{
    with_world([](ModeWorld& world) {
        auto mode = world.install(std::make_shared<Campaign>());
        program::start_gameplay_session();
        mode->state = CampaignState::gameplay;
        // A game over does not end the story run. It opens the retry screen, marked as a game
        // over, and the mode waits in the retry state, where the flow table shows that
        // request_next opens nothing.
        mode->request_game_over();
        ASSERT_NE(ModeWorld::top<program::StoryRetryScreen>(), nullptr);
        EXPECT_TRUE(ModeWorld::top<program::StoryRetryScreen>()->isGameOver);
        EXPECT_EQ(mode->state, CampaignState::retry);

        // Each slot gets its own palette, so a reset that mixed the slots up would be noticed, and
        // a score that must not survive the quit.
        for (int32_t i = 0; i < 4; ++i) ModeWorld::global().playerArray[i].playablePalette = i, ModeWorld::global().playerArray[i].score = 5;
        mode->request_quit();
        for (int32_t i = 0; i < 4; ++i) {
            // Quitting resets a player to a default record except for the palette. Comparing whole
            // records also covers fields this test never sets.
            PlayerState_s expected;
            expected.playablePalette = i;
            EXPECT_TRUE(reflection::deep_equals(box(ModeWorld::global().playerArray[i]), box(expected), false));
        }

        // The fifth story stage shows its unlock once, and saves it.
        mode->stageId = 4;
        // The default tier has only three stages. Six make index 4 valid and keep it from being
        // the last stage.
        world.set_tiers(1, 6, 1);
        program::mainMenu.remove_all_screens();
        // From this state the flow table leads directly to the stage-start screen. Here the unlock
        // is put in between, because the save game has not recorded it yet.
        mode->state = CampaignState::introVideo;
        mode->request_next();
        EXPECT_TRUE(opened_cutscene("Gui/Tovin")());
        EXPECT_EQ(mode->state, CampaignState::tovinUnlockedCutscene);
        EXPECT_TRUE(program::saveGame->didShowTovinUnlocked);
        // The flag is written to disk as soon as the cut-scene is opened, not when it ends, so the
        // file must exist before the next request_next.
        EXPECT_TRUE(std::filesystem::exists(world.saves.path("Save.bin")));
        mode->request_next();
        EXPECT_TRUE(opened_cutscene("Gui/StageStart")());
    });
}

// Configuration indexes the rules do not clamp: each out-of-range one is a
// data error naming the field and its value, and the run ends through
// on_quit with the menus in front, never an index fault.
TEST(GameModeBase, IndexesOutsideTheConfigurationEndTheRunWithADataError)
{
    struct Case {
        // The text to look for in the log, field name and value together; it also labels the row
        // when a check fails.
        const char* logged;
        std::function<void(ModeWorld&)> act;
    };
    // Sets the wrong index first and then ends a level, so the error comes up with a game running.
    // That makes the later check that no game is under way prove that the session was really left.
    const auto campaign_at_level_end = [](ModeWorld&, std::function<void(Campaign&)> set) {
        auto mode = ModeWorld::install(std::make_shared<Campaign>());
        set(*mode);
        program::start_gameplay_session();
        mode->state = CampaignState::gameplay;
        mode->request_next();
    };
    // Each value lies outside what the world holds: help 5 of two entries, tier 9 of two, stage 7
    // of three. The help, save slot and arena rows fail in request_start, the tier, stage and
    // character rows in request_next with a session open.
    const std::vector<Case> cases = {
        {"helpId 5", [](ModeWorld&) {
             auto mode = ModeWorld::install(std::make_shared<Campaign>());
             mode->helpId = 5;
             mode->request_start();
         }},
        {"storySaveSlotId 3", [](ModeWorld&) {
             auto mode = ModeWorld::install(std::make_shared<Campaign>());
             mode->storySaveSlotId = 3;
             mode->request_start();
         }},
        {"tierId 9", [&](ModeWorld& w) { campaign_at_level_end(w, [](Campaign& m) { m.tierId = 9; }); }},
        {"stageId 7", [&](ModeWorld& w) { campaign_at_level_end(w, [](Campaign& m) { m.stageId = 7; }); }},
        {"arenaId 4", [](ModeWorld&) {
             auto mode = ModeWorld::install(std::make_shared<GameMode::Versus>());
             mode->arenaId = 4;
             mode->request_start();
         }},
        {"playableCharacterIndex 9", [](ModeWorld& w) {
             auto& config = *w.root->metaGameConfig;
             config.playableCharacterArray =
                 Array<std::shared_ptr<Config::PlayableCharacter>>{std::make_shared<Config::PlayableCharacter>()};
             config.trainingStageArray = Array<std::shared_ptr<Config::TrainingStage>>(2);
             for (auto& lesson : config.trainingStageArray) lesson = std::make_shared<Config::TrainingStage>();
             // Only one character is configured. The run is in lesson 0, whose character is valid,
             // and the error arises when the mode looks at lesson 1 to decide where to go next.
             config.trainingStageArray[1]->playableCharacterIndex = 9;
             auto mode = ModeWorld::install(std::make_shared<GameMode::Training>());
             program::start_gameplay_session();
             mode->state = GameMode::Training::StateEnum::gameplay;
             mode->request_next();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        with_world([&](ModeWorld& world) {
            program::mainMenu.remove_all_screens();
            // Created just before the action, so lines logged while the world was set up cannot
            // satisfy the search.
            const LogLinesSince log;
            c.act(world);
            EXPECT_TRUE(program::mainMenu.IsEmpty());
            EXPECT_FALSE(ModeWorld::in_game());
            bool named = false;
            // Any one line will do, but that line must hold the field's name and the value
            // together.
            for (const auto& line : log.lines()) named = named || line.find(c.logged) != std::string::npos;
            EXPECT_TRUE(named);
        });
    }
}

// Makes one level per flag, in order, so a flag's position is the level's id. Only isBoss is set;
// a test that needs a biome or anything else fills it in afterwards.
std::shared_ptr<SurvivalCampaign> survival_campaign(std::initializer_list<bool> bossLevels)
{
    auto campaign = std::make_shared<SurvivalCampaign>();
    for (bool boss : bossLevels) {
        auto level = std::make_shared<SurvivalLevel>();
        level->isBoss = boss;
        campaign->survivalLevelList.Add(level);
    }
    return campaign;
}

TEST(SurvivalMode, BossRushSkipsToBossLevelsAndTheRunCountsItsTime)
{
    with_world([](ModeWorld& world) {
        // The bosses are levels 8 and 11 of the thirteen, 0 to 12. Starting at 7, which is no
        // boss, the rush must begin at 8, go on to 11 and then find none left.
        game::set_SurvivalCampaign(survival_campaign({false, false, false, false, false, false, false, false, true,
                                                      false, false, true, false}));
        auto mode = world.install(std::make_shared<GameMode::Survival>());
        mode->isCustom = true;
        mode->customStartLevelId = 7;
        mode->customBossRush = true;
        mode->request_start();
        EXPECT_EQ(mode->levelId, 8);
        EXPECT_FALSE(mode->ShouldAnimateLifeBarAtStart());
        int32_t frames = 100;
        // One round is one level: the first request_next leaves the loading and starts the game,
        // the second ends it and picks the next level. Level 8 is followed by 11, and 11 by 12.
        for (int32_t expected : {11, 12}) {
            mode->request_next();
            ASSERT_TRUE(ModeWorld::in_game());
            ModeWorld::end_game(frames);
            mode->request_next();
            EXPECT_EQ(mode->levelId, expected);  // no boss after 11: the run stays where it got to
            frames += 100;
        }
        // The third game ends by a game over and not by request_next, and its frames still count:
        // 100 + 200 + 300 = 600.
        mode->request_next();
        ModeWorld::end_game(300);
        mode->request_game_over();
        EXPECT_EQ(mode->totalTime, 600);
        EXPECT_NE(ModeWorld::top<program::SurvivalResultScreen>(), nullptr);
        // A survival run that is over cannot be retried; the mode throws instead of starting
        // again.
        EXPECT_THROW(mode->request_retry(), InvalidOperationException);

        // A boss rush asked for outside a custom run plays every level.
        mode->isCustom = false;
        mode->request_start();
        EXPECT_EQ(mode->levelId, 0);
        EXPECT_EQ(mode->totalTime, 0);
        EXPECT_TRUE(mode->ShouldAnimateLifeBarAtStart());
        mode->request_next();
        ModeWorld::end_game(10);
        mode->request_next();
        EXPECT_EQ(mode->levelId, 1);
    });
}

// A boss rush looks for its boss among levels not generated yet: the
// campaign grows as the search asks for them.
TEST(SurvivalMode, ABossRushGeneratesTheLevelsItSkips)
{
    // No ModeWorld here: it would register an empty survival configuration, and these levels have
    // to be generated from the data that SurvivalData provides.
    run_in_fresh_process([] {
        SurvivalData data;
        // Gives the gameplay code the function with which it reads the current run. It is set
        // before the campaign is first asked for, and so is the session's gameMode.
        game::survivalRunReader = program::read_survival_run;
        auto mode = std::make_shared<GameMode::Survival>();
        mode->seed = 4242;
        mode->isCustom = true;
        mode->customBossRush = true;
        mode->levelId = 1;
        online::GlobalState()->gameMode = mode;
        // Makes the premise certain: no level exists yet, so those found after the search were
        // made by it.
        ASSERT_EQ(game::get_SurvivalCampaign()->survivalLevelList.Count(), 0);
        mode->custom_skip_to_boss();
        const auto& levels = game::get_SurvivalCampaign()->survivalLevelList;
        // An assertion that stops the test, because the next line indexes the list with levelId.
        ASSERT_GT(levels.Count(), mode->levelId);
        EXPECT_TRUE(levels[mode->levelId]->isBoss);
        // The search began at level 1, so each level from there up to the result must be an
        // ordinary one. Together with the check above this proves that the first boss was taken,
        // not a later one. Level 0 lies before the start and is not checked.
        for (int32_t level = 1; level < mode->levelId; ++level) EXPECT_FALSE(levels[level]->isBoss) << level;
    });
}

// A run's game is made before anything has grown its campaign: the level to
// play and the next one are generated on demand, not read from what exists.
TEST(SurvivalMode, AFreshRunNamesItsFirstAndNextLevelsAssets)
{
    run_in_fresh_process([] {
        SurvivalData data;
        game::survivalRunReader = program::read_survival_run;
        auto mode = std::make_shared<GameMode::Survival>();
        mode->seed = 4242;
        mode->levelId = 0;
        online::GlobalState()->gameMode = mode;
        ASSERT_EQ(game::get_SurvivalCampaign()->survivalLevelList.Count(), 0);

        // Both references are asked of the mode before the test calls get_level itself. The other
        // way round, the comparison would generate the levels and hide a mode that reads only what
        // exists.
        const AssetRef_s<LevelData> first = mode->get_LevelRef();
        const AssetRef_s<LevelData> next = mode->get_NextLevelRef();
        SurvivalCampaign& campaign = *game::get_SurvivalCampaign();
        EXPECT_FALSE(String::IsNullOrEmpty(first.Path()));
        EXPECT_EQ(first.Path(), survival::level_ref(*survival::get_level(campaign, 0)).Path());
        EXPECT_EQ(next.Path(), survival::level_ref(*survival::get_level(campaign, 1)).Path());
        // A level id below 0 names no level and gives an empty reference instead of an error.
        mode->levelId = -1;
        EXPECT_TRUE(String::IsNullOrEmpty(mode->get_LevelRef().Path()));
    });
}

TEST(SurvivalMode, TheDifficultyFollowsTheLevel)
{
    with_world([](ModeWorld&) {
        auto survival = std::make_shared<SurvivalConfigData>();
        // Takes the place of the world's empty configuration. The test keeps the pointer and goes
        // on changing the same object, and the mode follows the changes.
        test_support::put_asset("SurvivalConfig", survival);
        GameMode::Survival mode;
        // Without any entry the mode falls back to the values of a default DifficultySettings.
        EXPECT_EQ(mode.get_difficulty_settings()->continues, DifficultySettings().continues);  // no entries
        survival->difficultyArray = Array<std::shared_ptr<SurvivalDifficulty>>(3);
        for (int32_t i = 0; i < 3; ++i) {
            survival->difficultyArray[i] = std::make_shared<SurvivalDifficulty>();
            // The entries start at levels 0, 10 and 20 and carry 100, 101 and 102 continues, so
            // the number returned names the entry that was chosen.
            survival->difficultyArray[i]->startLevelId = i * 10;
            survival->difficultyArray[i]->settings->continues = 100 + i;
        }
        // The entry used is the last whose startLevelId is not above the level. The pairs stand on
        // both sides of each boundary: 9 still gives 100 and 10 gives 101. Past the last boundary
        // there is no upper limit, so 99 gives 102.
        const std::vector<std::pair<int32_t, int32_t>> continuesByLevel = {{0, 100}, {9, 100}, {10, 101},
                                                                           {19, 101}, {20, 102}, {99, 102}};
        for (const auto& [level, continues] : continuesByLevel) {
            mode.levelId = level;
            EXPECT_EQ(mode.get_difficulty_settings()->continues, continues) << level;
        }
        // A first entry above 0 (bad data) still serves the early levels,
        // reported once however often the settings are asked for.
        survival->difficultyArray[0]->startLevelId = 5;
        mode.levelId = 2;
        const LogLinesSince log;
        for (int32_t ask = 0; ask < 3; ++ask) EXPECT_EQ(mode.get_difficulty_settings()->continues, 100);
        EXPECT_EQ(log.lines().size(), 1u);
    });
}

TEST(TrainingMode, SpawnablesGrowWithSurvivalProgressAndLessonsSkipLockedCharacters)
{
    with_world([](ModeWorld& world) {
        auto& config = *world.root->metaGameConfig;
        // The thug is configured here and also appears among the enemies fought below, which is
        // what makes the duplicate check further down meaningful.
        auto configured = std::make_shared<Config::FreeTrainingSpawnable::Character>();
        configured->dataRef.set_Path(String("Enemies/thug"));
        config.freeTrainingSpawnableArray = Array<std::shared_ptr<Config::FreeTrainingSpawnable>>{configured};
        auto survival = std::make_shared<SurvivalConfigData>();
        auto category = std::make_shared<SurvivalEnemyCategoryData>();
        for (const char* path : {"Enemies/thug", "Enemies/boxer"}) {
            auto enemy = std::make_shared<SurvivalEnemy>();
            enemy->characterDataRef.set_Path(String(path));
            // The array is built anew for the second enemy from the first entry and the new one.
            // The order matters, as the kill counts refer to positions: the thug is 0 and the
            // boxer 1.
            category->enemyArray = category->enemyArray.is_null() ? Array<std::shared_ptr<SurvivalEnemy>>{enemy}
                                                                  : Array<std::shared_ptr<SurvivalEnemy>>{category->enemyArray[0], enemy};
        }
        survival->enemyCategoryArray = Array<std::shared_ptr<SurvivalEnemyCategoryData>>{category};
        auto reward = std::make_shared<SurvivalReward>();
        // The bat is earned by a run that reaches level 30. The two saved runs reach 29 and 3;
        // added up they would pass 30, so a list without the bat also proves that runs are not
        // summed.
        reward->levelToClearCount = 30;
        reward->pickupArray = Array<AssetRef_s<PickupData>>{AssetRef_s<PickupData>(String("Weapons/bat"))};
        survival->survivalRewardArray = Array<std::shared_ptr<SurvivalReward>>{reward};
        test_support::put_asset("SurvivalConfig", survival);
        auto run = [](uint16_t level) {
            auto result = std::make_shared<SurvivalResult>();
            result->levelIdAttained = level;
            result->killCountArray = Array<SurvivalResultKillCount_s>(2);
            // The ids hold category and position: {0, 1} is the boxer and {0, 0} the thug, both in
            // the only category.
            result->killCountArray[0].enemyId = SurvivalEnemyId_s{0, 1};
            result->killCountArray[1].enemyId = SurvivalEnemyId_s{0, 0};
            return result;
        };
        program::saveGame->survivalResultArray = Array<std::shared_ptr<SurvivalResult>>{run(29), run(3)};
        // The statistics are reset after each change to the saved results and before the mode
        // reads them, here and again after the second run is raised to 30.
        SurvivalGlobalStats::reset();

        auto mode = world.install(std::make_shared<GameMode::Training>());
        mode->mode = GameMode::Training::ModeEnum::free;
        mode->request_start();
        ASSERT_EQ(mode->spawnableList.Count(), 2);  // the configured thug and the boxer, once
        // An index beyond the list gives the first entry, so a stale choice still leads to
        // something that can be spawned.
        EXPECT_EQ(mode->get_spawnable(7), mode->spawnableList[0]);
        mode->set_spawnable_id(9, 1);  // ignored
        // Exactly 30 is enough, and the bat becomes the third entry. The list is rebuilt by
        // request_start, so the change shows only after the mode is started again.
        program::saveGame->survivalResultArray[1]->levelIdAttained = 30;
        SurvivalGlobalStats::reset();
        mode->request_start();
        EXPECT_EQ(mode->spawnableList.Count(), 3);

        // Setting 0 is the dummy and uses the first campaign difficulty; setting 3 uses the third,
        // index 2. Comparing the pointers proves that the configured object itself is returned,
        // not a copy.
        program::config->trainingConfig->aiDifficulty = 0;
        EXPECT_TRUE(mode->IsDummyAi());
        EXPECT_EQ(mode->get_difficulty_settings(), config.campaignDifficultyModeArray[0]->settings);
        program::config->trainingConfig->aiDifficulty = 3;
        EXPECT_EQ(mode->get_difficulty_settings(), config.campaignDifficultyModeArray[2]->settings);
        // The limit is exact: 249 leaves the enemies mortal and 250 makes them invincible.
        program::config->trainingConfig->enemyLifeMultiplier = 249;
        EXPECT_FALSE(mode->InvincibleEnemies());
        program::config->trainingConfig->enemyLifeMultiplier = 250;
        EXPECT_TRUE(mode->InvincibleEnemies());

        // Lessons: the sixth lesson's character is story-locked, so the seventh follows the fifth.
        test_support::put_asset("Characters/hero", std::make_shared<CharacterData>());
        auto hero = std::make_shared<Config::PlayableCharacter>();
        hero->characterRef.set_Path(String("Characters/hero"));
        // A copy of the hero that shares its character asset and differs only in the flag, so the
        // skipped lesson can be due to nothing else.
        auto locked = std::make_shared<Config::PlayableCharacter>(*hero);
        locked->isKex4Tovin = true;
        config.playableCharacterArray = Array<std::shared_ptr<Config::PlayableCharacter>>{hero, locked};
        config.trainingStageArray = Array<std::shared_ptr<Config::TrainingStage>>(7);
        for (int32_t i = 0; i < 7; ++i) {
            config.trainingStageArray[i] = std::make_shared<Config::TrainingStage>();
            config.trainingStageArray[i]->playableCharacterIndex = i == 5 ? 1 : 0;
        }
        mode->mode = GameMode::Training::ModeEnum::lesson;
        mode->stageId = 4;
        mode->set_lesson_cleared();
        // The record is given one entry for each of the seven configured lessons, although only
        // lesson 4 has been cleared.
        EXPECT_EQ(program::saveGame->trainingLessonCompletedArray.Length(), 7);
        EXPECT_TRUE(program::saveGame->is_lesson_completed(4));
        ASSERT_TRUE(std::filesystem::exists(world.saves.path("Save.bin")));
        // The file is removed so that a second write would bring it back. Its absence after the
        // repeated call shows that nothing was saved.
        std::filesystem::remove(world.saves.path("Save.bin"));
        mode->set_lesson_cleared();  // already recorded: not saved again
        EXPECT_FALSE(std::filesystem::exists(world.saves.path("Save.bin")));
        // Lesson 4 ends, 5 belongs to the locked character, so 6 is next and goes into loading.
        mode->state = GameMode::Training::StateEnum::gameplay;
        mode->request_next();
        EXPECT_EQ(mode->stageId, 6);
        EXPECT_EQ(mode->state, GameMode::Training::StateEnum::loading);
        // Lesson 6 is the last. Ending it moves stageId to 7, one past the end, and opens no
        // screen; the menus are emptied first so that IsEmpty() can show this.
        mode->state = GameMode::Training::StateEnum::gameplay;
        program::mainMenu.remove_all_screens();
        mode->request_next();
        EXPECT_EQ(mode->stageId, 7);
        EXPECT_TRUE(program::mainMenu.IsEmpty());
    });
}

TEST(LoadingScreen, PublishesTheLevelsAndEndsInTheFirstTickAfterTheLoading)
{
    with_world([](ModeWorld& world) {
        auto mode = world.install(std::make_shared<Campaign>());
        mode->levelId = 0;
        // Remembered before the screen exists, so the later comparison with menuId + 1 shows that
        // the menu was published exactly once.
        const int32_t menuId = ModeWorld::global().menuId;
        auto text = std::make_shared<GuiContainerData>();
        text->name = String("LOADING_TEXT");
        auto layout = std::make_shared<GuiContainerData>();
        layout->childArray = {text};
        // The cast stores the layout as a GuiNodeData, the base type, and not as the container
        // type of the variable.
        test_support::put_asset("GUI/gui_loading_screen", std::static_pointer_cast<GuiNodeData>(layout));
        auto screen = std::make_shared<program::LoadingScreen>();
        program::mainMenu.add_screen(screen);
        // Its own layout, not the menus' default one, shown from the first update.
        EXPECT_EQ(screen->guiDataRef.Path(), String("GUI/gui_loading_screen"));
        EXPECT_NE(screen->find_gui_node("LOADING_TEXT"), nullptr);
        // The cast checks that the published menu is a loading one. The bare pointer only looks;
        // the session goes on owning the menu.
        const auto* menu = dynamic_cast<const MetaGameGlobalState::Menu::Loading*>(ModeWorld::global().currentMenu.get());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->levelRef.Path(), level_path(0, 0, 0));
        // Each stage here has one level, so the level after t0s0l0 is the first one of the next
        // stage, t0s1l0.
        EXPECT_EQ(menu->nextLevelRef.Path(), level_path(0, 1, 0));  // story loads the next stage ahead
        EXPECT_EQ(ModeWorld::global().menuId, menuId + 1);
        EXPECT_TRUE(program::LoadingScreen::is_the_right_screen_corresponding_to_global_state_menu(*menu));
        // The root configuration is already in the cache; the loader only confirms it.
        for (int32_t wait = 0; wait < 10000 && !asset_cache::background_loading_finished(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(asset_cache::background_loading_finished());
        // A single tick must be enough. The installed links only record continue_after_loading, so
        // no game starts, and the screen itself has to leave the menu.
        screen->handle_input();
        EXPECT_TRUE(program::mainMenu.IsEmpty());
        EXPECT_EQ(world.links->names().back(), "continue_after_loading");
    });
}

// The loading screen brings in what the fight shows, so that no fighter's
// texture is read from disk once the game runs: the level, and each playing
// slot's character with the sprite of its skin (a palette naming no skin shows
// the character's own sprite, as the game spawns it).
TEST(LoadingScreen, LoadsTheLevelAndEachPlayingFightersCharacterAndSprite)
{
    with_world([](ModeWorld& world) {
        // Turns the list into text without sorting it or dropping repeats, so the comparisons
        // below cover order and duplicates as well.
        const auto names = [] {
            std::vector<std::string> ids;
            for (const AssetId_s& id : program::coming_game_assets(online::GlobalState().get()))
                ids.push_back(id.ToString());
            return ids;
        };
        EXPECT_EQ(names(), std::vector<std::string>{"MetaGameConfig: MetaGameConfigData"});  // no game mode

        auto& config = *world.root->metaGameConfig;
        config.playableCharacterArray = Array<std::shared_ptr<Config::PlayableCharacter>>(2);
        // Sprite and skin get different paths, so an entry in the list tells which of the two was
        // chosen for a fighter.
        for (int32_t c = 0; c < 2; ++c) {
            const std::string path = "Characters/fighter" + std::to_string(c);
            auto character = std::make_shared<CharacterData>();
            character->spriteDataRef.set_Path(String(path + "_sprite"));
            test_support::put_asset(path, character);
            auto playable = std::make_shared<Config::PlayableCharacter>();
            playable->characterRef.set_Path(String(path));
            playable->alternateSkinArray = Array<std::shared_ptr<Config::AlternateSkin>>(1);
            playable->alternateSkinArray[0] = std::make_shared<Config::AlternateSkin>();
            playable->alternateSkinArray[0]->skin.set_Path(String(path + "_skin"));
            config.playableCharacterArray[c] = playable;
        }
        auto mode = world.install(std::make_shared<Campaign>());
        mode->levelId = 0;
        struct Slot {
            int32_t innerPlayableIndex;
            int32_t palette;
        };
        // Slot 2 does not play; slot 3's palette names no skin.
        const Slot slots[] = {{1, 0}, {2, 1}, {0, 1}, {1, 4}};
        for (int32_t p = 0; p < 4; ++p) {
            ModeWorld::global().playerArray[p].innerPlayableIndex = slots[p].innerPlayableIndex;
            ModeWorld::global().playerArray[p].playablePalette = slots[p].palette;
        }
        // After the configuration and the level come character and sprite for each playing slot,
        // in slot order. Slots 0 and 3 both play fighter0, which is therefore listed twice.
        EXPECT_EQ(names(), (std::vector<std::string>{
                               "MetaGameConfig: MetaGameConfigData", level_path(0, 0, 0) + ": LevelData",
                               "Characters/fighter0: CharacterData", "Characters/fighter0_sprite: AnimatedSpriteData",
                               "Characters/fighter1: CharacterData", "Characters/fighter1_skin: AnimatedSpriteData",
                               "Characters/fighter0: CharacterData", "Characters/fighter0_sprite: AnimatedSpriteData"}));
    });
}

TEST(LoadingScreen, ASurvivalLevelSetsItsBiomeAndTheFirstStartsTheRun)
{
    with_world([](ModeWorld& world) {
        auto survival = std::make_shared<SurvivalConfigData>();
        survival->biomeArray = Array<std::shared_ptr<SurvivalBiome>>(2);
        for (int32_t b = 0; b < 2; ++b) {
            survival->biomeArray[b] = std::make_shared<SurvivalBiome>();
            survival->biomeArray[b]->biomeAudioState = String(b == 0 ? "docks" : "roofs");
        }
        test_support::put_asset("SurvivalConfig", survival);
        auto campaign = survival_campaign({false, false});
        // Level 0 keeps the default biome, the docks, so the two levels must post different
        // states.
        campaign->survivalLevelList[1]->biomeId = 1;
        game::set_SurvivalCampaign(campaign);
        auto mode = world.install(std::make_shared<GameMode::Survival>());
        for (int32_t level : {0, 1}) {
            mode->levelId = level;
            const uint64_t start = Wwise::recording::posted_call_count();
            // Constructing the screen is enough to post the biome; it is never added to the menu.
            // The run's start event comes with level 0 only, so a later level changes the biome
            // without starting the run's music again.
            program::LoadingScreen screen;
            EXPECT_EQ(ModeWorld::music_states_since(start),
                      std::vector<std::string>{level == 0 ? "survival_biome=docks" : "survival_biome=roofs"});
            EXPECT_EQ(ModeWorld::events_since(start),
                      level == 0 ? std::vector<std::string>{"survival_start"} : std::vector<std::string>{});
        }
    });
}

}  // namespace

namespace {

TEST(TrainingMode, AResetThenASaveOfTheSpawnersChangesNothing)
{
    with_world([](ModeWorld&) {
        auto crate = std::make_shared<PickupData>();
        // The index is the pickup's place in spawnerLocationArray, so the crate's position must
        // appear at entry 2.
        crate->trainingSpawnerIndex = 2;
        test_support::put_asset("Pickups/crate", crate);
        auto stray = std::make_shared<PickupData>();
        stray->trainingSpawnerIndex = 12;  // beyond the settings' ten spawners
        test_support::put_asset("Pickups/stray", stray);
        auto group = std::make_shared<LevelObject::Group>();
        for (const char* path : {"Pickups/crate", "Pickups/stray"}) {
            auto spawner = std::make_shared<LevelObject::PickupSpawner>();
            spawner->pickupDataRef.set_Path(String(path));
            // The level gives a flat position and the game a spatial one. The second number
            // becomes the negated third, so (5, 7) is expected as (5, 0, -7) on the floor.
            spawner->position = FixVec2{Fix::from_int(5), Fix::from_int(7)};
            spawner->flipX = true;
            group->childArray = group->childArray.Length() == 0 ? Array<std::shared_ptr<LevelObject>>{spawner}
                                                                  : Array<std::shared_ptr<LevelObject>>{group->childArray[0], spawner};
        }
        auto level = std::make_shared<LevelData>();
        level->groupArray = Array<std::shared_ptr<LevelObject::Group>>{group};
        test_support::put_asset("Levels/free", level);
        // The free mode takes its level from this configuration entry, so it has to be set before
        // the mode starts.
        main_::get_MetaGameConfig()->freeTrainingStage.set_Path(String("Levels/free"));

        auto mode = ModeWorld::install(std::make_shared<GameMode::Training>());
        mode->mode = GameMode::Training::ModeEnum::free;
        mode->request_start();
        mode->request_next();
        ASSERT_TRUE(ModeWorld::in_game());
        auto levelState = std::make_shared<LevelState>();
        for (const char* path : {"Pickups/crate", "Pickups/stray"}) {
            auto pickup = std::make_shared<PickupInstance>();
            pickup->pickupDataRef.set_Path(String(path));
            // The pickups lie away from their spawner and are not flipped, so the reset has
            // something to change in both respects.
            pickup->position = FixVec3{Fix::from_int(1), Fix(), Fix::from_int(-2)};
            levelState->pickupList.Add(pickup);
        }
        program::confirmed_game_state()->levelStateList.Add(levelState);

        // Opened before the reset, so it catches a report from either the reset or the save.
        const LogLinesSince log;
        mode->reset_spawns_and_config();
        const auto& crateOnFloor = levelState->pickupList[0];
        EXPECT_EQ(crateOnFloor->position, (FixVec3{Fix::from_int(5), Fix(), Fix::from_int(-7)}));
        EXPECT_TRUE(crateOnFloor->flipX);
        // A deep copy, because the save writes into the same configuration object; a mere pointer
        // would compare that object with itself.
        const auto afterReset = reflection::deep_clone(box(program::config->trainingConfig));
        EXPECT_EQ(program::config->trainingConfig->spawnerLocationArray[2], (FixVec2{Fix::from_int(5), Fix::from_int(7)}));
        // Saving goes the opposite way, from the pickups on the floor back to the settings. The
        // floor position (5, 0, -7) must come back as (5, 7): a sign or axis treated differently
        // in the two directions would move the spawners a little further with each round.
        mode->save_spawns_and_config();
        EXPECT_TRUE(reflection::deep_equals(afterReset, box(program::config->trainingConfig), false));
        bool reported = false;
        for (const auto& line : log.lines()) reported = reported || line.find("trainingSpawnerIndex 12") != std::string::npos;
        EXPECT_TRUE(reported);
    });
}

TEST(LoadingScreen, AClientRecordsTheOneTimeUnlockAndPublishesNothing)
{
    with_world([](ModeWorld& world) {
        // The session is now led by another machine. The screen must not publish a menu of its own
        // here, but the unlock belongs to this machine's save game and is still recorded.
        world.links->master = false;
        auto mode = ModeWorld::install(std::make_shared<Campaign>());
        // The fifth stage, the one with the unlock. No cut-scene has been shown in this process;
        // building the loading screen for that stage is what sets the flag and writes the file.
        mode->stageId = 4;
        const int32_t menuId = ModeWorld::global().menuId;
        program::LoadingScreen screen;
        EXPECT_TRUE(program::saveGame->didShowTovinUnlocked);
        EXPECT_TRUE(std::filesystem::exists(world.saves.path("Save.bin")));
        // Neither the counter nor the menu may change. An increased menuId on a client would no
        // longer match the one its host counts.
        EXPECT_EQ(ModeWorld::global().menuId, menuId);
        EXPECT_EQ(ModeWorld::global().currentMenu, nullptr);
    });
}

}  // namespace

namespace {

TEST(ShellHandOver, LoadingsAndEndedGamesGoToTheSessionsMode)
{
    with_world([](ModeWorld& world) {
        // The real links are used as a local object and called directly, while the world's
        // recording ones stay installed.
        program::ShellLinks shell;
        shell.continue_after_loading();  // no mode: back to the intro videos
        EXPECT_NE(ModeWorld::top<program::StartGameVideoScreen>(), nullptr);

        world.root->metaGameConfig->versusArenaArray =
            Array<std::shared_ptr<Config::VersusArena>>{std::make_shared<Config::VersusArena>()};
        ModeWorld::install(std::make_shared<GameMode::Versus>());
        // With a mode in the session the same call goes to its on_next, and for a versus mode that
        // starts the game.
        shell.continue_after_loading();
        ASSERT_TRUE(ModeWorld::in_game());
        // A running game reports none until its own state names a reason. The reason is then
        // translated from the gameplay's enum to the program's, which is why two different
        // EndSessionEnum types appear here.
        EXPECT_EQ(shell.end_session(), program::EndSessionEnum::none);
        program::confirmed_game_state()->endSession = com_to_meta_game::EndSessionEnum::success;
        EXPECT_EQ(shell.end_session(), program::EndSessionEnum::success);
        shell.game_mode_on_next();
        EXPECT_FALSE(ModeWorld::in_game());
        // The exception is the one the versus mode throws for a game over, so it proves that the
        // call reached the mode.
        EXPECT_THROW(shell.game_mode_on_game_over(), NotImplementedException);
    });
}

}  // namespace

namespace {

// An online host (machine 1) whose client (machine 2) reports the menu it
// has finished in its player record, as the session receives it.
TEST(LoadingScreen, AnOnlineHostWaitsVisiblyUntilItsClientHasFinishedTheMenu)
{
    run_in_fresh_process([] {
        ScriptedStoreClient& store = test_support::install_online_host_with_client();
        InstalledRootContent root;
        // Real links and not recording ones, because the test depends on what
        // set_local_menu_finished and receive_state_changes do.
        program::install_shell_links(std::make_unique<program::ShellLinks>());
        auto& state = *online::GlobalState();
        // Publishing the menu gives it a new menuId. Having finished means that a player's record
        // carries exactly this number, so every later menu starts out unfinished without any flag
        // to clear.
        state.set_MenuAndIncMenuId(std::make_shared<MetaGameGlobalState::Menu::Loading>());
        program::GameScreen screen;
        screen.loading_update_gui();
        EXPECT_FALSE(gui_context::isLoadingWaitingForOtherPlayers);  // still loading here

        // Two things mark this machine as done: the screen's own flag and the menu number in the
        // player record. Only from here on can the screen be waiting for others.
        screen.loadingFinished = true;
        program::shell().set_local_menu_finished();
        // Record 0 is the host's and record 1 the client's. The host's now matches while the
        // client's does not, which is the state in which the waiting message must show.
        EXPECT_EQ(online::get_user_data(0)->menuIdFinished, state.menuId);
        EXPECT_NE(online::get_user_data(1)->menuIdFinished, state.menuId);
        screen.loading_update_gui();
        EXPECT_TRUE(gui_context::isLoadingWaitingForOtherPlayers);
        EXPECT_FALSE(screen.has_everyone_finished_loading());

        // Plays the client's side: the message names machine 2 as sender and as owner of the
        // device, is delivered as bytes through the store, and takes effect only when
        // receive_state_changes reads it. Each report needs all of these steps before the screen
        // is updated again.
        const auto report = [&](int32_t menuIdFinished) {
            auto message = std::make_shared<online::PlayerUserDataMessage>();
            message->messageSender = MachineId_s{2};
            message->messageSenderLobby = LobbyId_s(9);
            message->playerDevice = std::make_shared<online::MachineControllerPair>(MachineId_s{2}, 0);
            message->playerUserData = std::make_shared<PlayerUserData>();
            message->playerUserData->menuIdFinished = menuIdFinished;
            store.deliver(2, test_support::envelope_bytes(message));
            program::shell().receive_state_changes();
        };
        // An answer to an earlier menu can still arrive late. It must not release the host, so the
        // number has to match and the mere arrival of a report is not enough.
        report(state.menuId - 1);  // the menu before: still waiting
        screen.loading_update_gui();
        EXPECT_TRUE(gui_context::isLoadingWaitingForOtherPlayers);
        report(state.menuId);
        screen.loading_update_gui();
        EXPECT_FALSE(gui_context::isLoadingWaitingForOtherPlayers);
        EXPECT_TRUE(screen.has_everyone_finished_loading());
    });
}

}  // namespace
