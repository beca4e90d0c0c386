// The pause menu on the pause stack of a running game and the story retry
// screen, with scripted pads: their entries per mode, resuming through the
// closing ticks, the free-training options, and retrying a story stage.
#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/screens/menu_destination_screens.h"
#include "_VuvoViduVer/MetaGame/menus/message_box_screen.h"
#include "_VuvoViduVer/MetaGame/screens/pause_menu_screen.h"
#include "_VuvoViduVer/MetaGame/screens/story_retry_screen.h"
#include "framework/framework_recording_backend.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "gui/gui_context.h"
#include "platform/online/online_session.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gameplay_config_data.h"
#include "support/alloc_counter.h"
#include "support/fresh_process.h"
#include "support/test_save_folder.h"

#include "_VuvoViduVer/MetaGame/menu_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Pad = platform_strict::FrameworkPadState;
using Campaign = GameMode::ChallengeOrCampaign;
using Training = GameMode::Training;

// A running game with the pause menu open on the pause stack.
struct PauseWorld {
    // Declared before world, so it is constructed first and destroyed last, and the save folder
    // fixture is in place for the whole life of the menu world.
    TestSaveFolder saves;
    MenuWorld world;

    // Sets up the paused game but leaves opening the menu to open(), so a test can still change
    // the configuration or the online mode before the entries are built. Only the keys given here
    // have a text; the expectations below show any other key with a leading star, such as
    // "*OPTIONS".
    explicit PauseWorld(std::shared_ptr<GameMode> mode)
    {
        world.root->add_texts("en", {{"RESUME", "RESUME"}, {"RESTART", "RESTART"}, {"TRN_INFINITE", "TRN_INFINITE"},
                                     {"RETRY_W_ASSIST", "RETRY_W_ASSIST"}, {"EXIT", "EXIT"}});
        online::GlobalState()->gameMode = std::move(mode);
        online::GlobalState()->set_SessionMode(online::SessionModeEnum::gameplay);
        online::start_pause();
    }
    // The returned pointer shares the screen with the pause stack, so tests can compare it with
    // TopScreen() and still read it once the stack has dropped it.
    std::shared_ptr<program::PauseMenuScreen> open()
    {
        auto screen = std::make_shared<program::PauseMenuScreen>();
        program::pauseMenu.add_screen(screen);
        return screen;
    }
    // One logic step: pads are read first, so a button set just before the call is seen by the
    // screens in the same step. Nothing is drawn here.
    void tick() const
    {
        input::update(true);
        program::get_ScreenManager().update();
    }
    // A full press takes two ticks, one with the button down and one with it up, so the next tap
    // counts as a new press. Tests that count ticks must include the release tick: after
    // tap(&Pad::b) one closing tick has already gone by.
    void tap(bool Pad::*button)
    {
        world.pads->pads[0].*button = true;
        tick();
        world.pads->pads[0].*button = false;
        tick();
    }
    // Static and reading only entryList, so it also works on a screen that was never put on a
    // stack.
    static std::vector<std::string> texts(const program::MenuScreen& screen)
    {
        std::vector<std::string> result;
        for (const auto& entry : screen.entryList) result.push_back(entry->text.str());
        return result;
    }
};

// A fresh campaign on each call, so tests can change its mode or help level without affecting
// another one.
std::shared_ptr<Campaign> story()
{
    auto campaign = std::make_shared<Campaign>();
    campaign->mode = Campaign::ModeEnum::story;
    return campaign;
}

// Free training that counts its restarts instead of starting a game.
struct RetryCountingTraining final : Training {
    int32_t retries = 0;
    void on_retry() override { ++retries; }
};

// The pointer is to the base type, but the object is always a RetryCountingTraining; the options
// test relies on that when it casts the game mode back to read the counter.
std::shared_ptr<Training> free_training()
{
    auto training = std::make_shared<RetryCountingTraining>();
    training->mode = Training::ModeEnum::free;
    for (int32_t i = 0; i < 2; ++i) training->spawnableList.Add(std::make_shared<Training::Spawnable::Character>());
    return training;
}

TEST(PauseMenu, TheDemoHoldsOnlyResumeOrRestartInFreeTraining)
{
    // The bodies change program-wide state, such as the game mode, the configuration and the pause
    // stack, and do not put it back themselves, so they are handed to run_in_fresh_process.
    run_in_fresh_process([] {
        PauseWorld w(story());
        w.world.root->metaGameConfig->demoMode = true;
        EXPECT_EQ(PauseWorld::texts(*w.open()), std::vector<std::string>{"RESUME"});
        online::GlobalState()->gameMode = free_training();
        // A temporary screen is enough here: its entries exist as soon as it is constructed, and
        // they follow the game mode set at that moment, not the one the first screen was opened
        // with.
        EXPECT_EQ(PauseWorld::texts(program::PauseMenuScreen()), std::vector<std::string>{"RESTART"});
    });
}

TEST(PauseMenu, EachModeHasItsEntriesSubtitleAndGiveUpPrompt)
{
    run_in_fresh_process([] {
        PauseWorld w(story());
        auto stage = std::make_shared<MetaGameConfigData::TrainingStage>();
        // The lesson's subtitle comes from the last part of this path: "lesson_jump" becomes the
        // key LESSON_JUMP, which has no text here and so is expected as "*LESSON_JUMP".
        stage->level.set_Path(String("Levels/Training/lesson_jump"));
        w.world.root->metaGameConfig->trainingStageArray = {stage};
        const auto campaign = [](Campaign::ModeEnum mode) {
            auto result = story();
            result->mode = mode;
            return std::static_pointer_cast<GameMode>(result);
        };
        auto lesson = std::make_shared<Training>();
        lesson->mode = Training::ModeEnum::lesson;
        auto survival = std::make_shared<GameMode::Survival>();
        survival->levelId = 7;
        // The level id fills the placeholder, so levelId 7 gives the subtitle "Level 7".
        w.world.root->add_texts("en", {{"SURVIVAL_STAGE", "Level {0}"}});
        const struct {
            const char* what;
            std::shared_ptr<GameMode> mode;
            std::vector<std::string> entries;
            const char* subtitle;
            const char* prompt;
        } cases[] = {
            {"story", campaign(Campaign::ModeEnum::story),
             {"RESUME", "*HOW_TO_PLAY", "RETRY_W_ASSIST", "*OPTIONS", "EXIT"}, "", "GIVE_UP_PROMPT_STORY"},
            {"challenge", campaign(Campaign::ModeEnum::challenge),
             {"RESUME", "*HOW_TO_PLAY", "*RETRY", "*OPTIONS", "EXIT"}, "", "GIVE_UP_PROMPT"},
            {"arcade: no retry", campaign(Campaign::ModeEnum::arcade),
             {"RESUME", "*HOW_TO_PLAY", "*OPTIONS", "EXIT"}, "", "GIVE_UP_PROMPT_ARCADE"},
            {"a lesson", lesson,
             {"RESUME", "RESTART", "*TRN_SKIP_LESSON", "*HOW_TO_PLAY", "*OPTIONS", "EXIT"}, "*LESSON_JUMP", "EXIT_PROMPT"},
            {"a survival run", survival, {"RESUME", "*HOW_TO_PLAY", "*OPTIONS", "EXIT"}, "Level 7", "GIVE_UP_PROMPT"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // The case before leaves its menu and the message box on the stack. Both must go, or
            // the new menu would open on top of them.
            program::pauseMenu.remove_all_screens();
            // Must come before open(), because the entries are chosen from the current game mode
            // when the screen is built.
            online::GlobalState()->gameMode = c.mode;
            auto screen = w.open();
            EXPECT_EQ(PauseWorld::texts(*screen), c.entries);
            EXPECT_EQ(std::string(screen->screenSubTitle.view_or_empty()), c.subtitle);
            // The position differs per mode, so it is taken from the expected list: 1 for the
            // story, 3 for a lesson, where restart and skip come earlier.
            const auto howToPlay = std::find(c.entries.begin(), c.entries.end(), "*HOW_TO_PLAY") - c.entries.begin();
            EXPECT_TRUE(screen->entry_at(static_cast<int32_t>(howToPlay))->isHilighted) << "how to play, until visited from here";
            // EXIT is last in every case, so the cursor is put there directly instead of being
            // walked down with the pad.
            screen->selectedMenuEntryId = screen->entry_count() - 1;
            w.tap(&Pad::a);
            // A failed ASSERT returns from the whole body, so the cases after this one are not
            // run.
            ASSERT_NE(dynamic_cast<program::MessageBoxScreen*>(program::pauseMenu.TopScreen().get()), nullptr);
            // Searched as a part of the box's text, since the key may be shown with its
            // missing-text star.
            EXPECT_NE(gui_context::messageBoxText.str().find(c.prompt), std::string::npos) << gui_context::messageBoxText.str();
        }
    });
}

TEST(PauseMenu, BackResumesAfterTenClosingTicksAndPauseWithSelectSelects)
{
    run_in_fresh_process([] {
        PauseWorld w(story());
        auto screen = w.open();
        ASSERT_TRUE(online::IsPaused());
        w.tap(&Pad::b);
        // The press starts the countdown and the release tick of the same tap already takes one
        // off, leaving 9 of 10.
        EXPECT_EQ(screen->exitTimer, program::PauseMenuScreen::exitDuration - 1);
        // Eight more ticks bring the countdown from 9 to 1, the last value at which the menu is
        // still on the stack and the game still paused.
        for (int32_t tick = 0; tick < program::PauseMenuScreen::exitDuration - 2; ++tick) w.tick();
        EXPECT_EQ(program::pauseMenu.TopScreen(), screen);  // still closing
        EXPECT_TRUE(online::IsPaused());
        w.tick();  // the tenth closing tick resumes the game
        EXPECT_TRUE(program::pauseMenu.IsEmpty());
        EXPECT_FALSE(online::IsPaused());

        online::start_pause();
        auto again = w.open();
        again->selectedMenuEntryId = again->entry_count() - 2;  // OPTIONS
        // Select and pause go down in the same tick, to check which of them wins: the entry under
        // the cursor must open and the menu must not start to close.
        w.world.pads->pads[0].a = true;
        w.world.pads->pads[0].start = true;
        w.tick();
        // A timer of -1 means that no closing countdown is running.
        EXPECT_EQ(again->exitTimer, -1);
        EXPECT_NE(dynamic_cast<program::OptionsScreen*>(program::pauseMenu.TopScreen().get()), nullptr);
    });
}

TEST(PauseMenu, FreeTrainingOptionsReadTheirValuesAndSpawnerTeamsCycleWithTheirIcon)
{
    run_in_fresh_process([] {
        PauseWorld w(free_training());
        auto& teamIcons = w.world.root->globals->guiTeamArray;
        teamIcons = Array<AssetRef_s<SpriteData>>(program::PauseMenuScreen::teamCount);
        // Each team gets a path with its own number, so the icon an entry shows tells which team
        // it was taken from.
        for (int32_t team = 0; team < teamIcons.Length(); ++team) teamIcons[team].set_Path(String("Team" + std::to_string(team)));
        program::config->trainingConfig->enemyLifeMultiplier = 250;
        // A known starting team, so the presses below give a fixed sequence. Both values are set
        // before open(), which lets the new screen pick them up.
        program::config->trainingConfig->spawnerTeamIdArray[2] = 0;
        auto screen = w.open();
        const auto texts = PauseWorld::texts(*screen);
        // Finds an option's position by its key, with the star that a key without a text shows. A
        // missing key gives the size of the list, one past the last entry.
        const auto at = [&](const char* key) {
            return static_cast<int32_t>(std::find(texts.begin(), texts.end(), std::string("*") + key) - texts.begin());
        };
        EXPECT_EQ(texts.front(), "RESTART");
        EXPECT_EQ(screen->entry_at(at("TRN_ENEMY_LIFE_FACTOR"))->OptionText().str(), "TRN_INFINITE");
        ASSERT_EQ(screen->spawnerStartIndex, at("TRN_SPAWNER_A"));

        // The spawner entries follow each other from spawnerStartIndex, so an offset of 2 is the
        // entry for spawnerTeamIdArray[2].
        screen->selectedMenuEntryId = screen->spawnerStartIndex + 2;
        w.tick();
        std::vector<int32_t> teams;
        // Six presses go once round the teams: from 0 through 1 to 5 and back to 0. The icon is
        // checked after each press, so it must change together with the stored team.
        for (int32_t press = 0; press < 6; ++press) {
            w.tap(&Pad::x);
            teams.push_back(program::config->trainingConfig->spawnerTeamIdArray[2]);
            EXPECT_EQ(screen->entry_at(screen->spawnerStartIndex + 2)->sprite2.Path().str(),
                      "Team" + std::to_string(teams.back()));
        }
        EXPECT_EQ(teams, (std::vector<int32_t>{1, 2, 3, 4, 5, 0}));
        EXPECT_EQ(screen->bMenuAction.str(), "RESUME");  // back where it started: unchanged
        // A seventh press moves the team from 0 to 1. What counts is the difference from the value
        // at opening, not how often the option was touched.
        w.tap(&Pad::x);
        EXPECT_EQ(screen->bMenuAction.str(), "RESTART");  // changed: back restarts
        auto& training = static_cast<RetryCountingTraining&>(*online::GlobalState()->gameMode);
        // Switched on beforehand so the check below proves that leaving with back turns it off.
        training.placementMode = true;
        w.tap(&Pad::b);
        EXPECT_FALSE(training.placementMode);
        // The count is already 1 after the two ticks of the tap, so this restart does not wait for
        // the ten closing ticks. A count of 2 would mean the release tick restarted the game
        // again.
        EXPECT_EQ(training.retries, 1);  // the game starts again, with the new options
        EXPECT_EQ(program::config->trainingConfig->spawnerTeamIdArray[2], 1);
    });
}

TEST(PauseMenu, RetryingAStoryStageAsksThenOpensTheRetryScreen)
{
    run_in_fresh_process([] {
        PauseWorld w(story());
        auto screen = w.open();
        const auto texts = PauseWorld::texts(*screen);
        // Looked up without a star, because PauseWorld gives this key a text.
        const auto retry = std::find(texts.begin(), texts.end(), "RETRY_W_ASSIST");
        ASSERT_NE(retry, texts.end());
        screen->selectedMenuEntryId = static_cast<int32_t>(retry - texts.begin());
        w.tap(&Pad::a);
        ASSERT_NE(dynamic_cast<program::MessageBoxScreen*>(program::pauseMenu.TopScreen().get()), nullptr);
        // The first tap only opened the question; this one accepts the choice the box starts on.
        w.tap(&Pad::a);
        // Stops as soon as the stack is empty. The limit of 12 leaves room for the ten closing
        // ticks and keeps a menu that never closes from hanging the test.
        for (int32_t tick = 0; tick < 12 && !program::pauseMenu.IsEmpty(); ++tick) w.tick();
        EXPECT_TRUE(program::pauseMenu.IsEmpty());
        EXPECT_FALSE(online::IsPaused());
        ASSERT_NE(MenuWorld::top<program::StoryRetryScreen>(), nullptr);
        EXPECT_EQ(MenuWorld::top<program::StoryRetryScreen>()->selectedMenuEntryId, 1);  // CHANGE_CHARACTER
    });
}

TEST(PauseMenu, OpenAndClosingItAllocatesNothingAndIsNotDrawnWhileClosing)
{
    run_in_fresh_process([] {
        PauseWorld w(story());
        auto layout = std::make_shared<GuiContainerData>();
        layout->name = "pause";
        layout->localSize = {1280.0f, 720.0f};
        w.world.root->globals->guiPauseMenu.set_Path(String("GUI/Pause"));
        // Stored under the path that guiPauseMenu was just given, so the menu finds a layout to
        // draw.
        test_support::put_asset("GUI/Pause", std::static_pointer_cast<GuiNodeData>(layout));
        // A recording backend takes the draw calls, so the test can draw without a real graphics
        // device.
        graphics::get_Device().set_backend(std::unique_ptr<fna::GraphicsBackend>(new fna::RecordingBackend()));
        global_content::init();
        auto screen = w.open();
        // A drawn screen makes itself the GUI's screen: the update's mark is cleared before each draw.
        const auto drawn = [&] {
            gui_context::gameScreen = nullptr;
            program::get_ScreenManager().draw();
            return gui_context::gameScreen == screen.get();
        };
        w.tick();
        EXPECT_TRUE(drawn());
        w.world.pads->pads[0].dpadDown = true;  // the cursor walks the entries while open
        // These ticks run before the counter exists, so allocations made only on first use do not
        // count against the steady state measured next.
        for (int32_t tick = 0; tick < 60; ++tick) w.tick();
        {
            // The inner scope ends this counter before the closing part, which has a counter of
            // its own.
            const AllocationCounter open;
            for (int32_t tick = 0; tick < 120; ++tick) w.tick();
            EXPECT_EQ(open.count(), 0u);
        }
        w.world.pads->pads[0].dpadDown = false;
        w.tick();
        screen->selectedMenuEntryId = 0;
        // Pressed by hand instead of with tap(), so the tick that starts the closing stays outside
        // the counter and the release falls inside it.
        w.world.pads->pads[0].b = true;
        w.tick();  // leaving: the back sound and the closing countdown start
        w.world.pads->pads[0].b = false;
        EXPECT_FALSE(drawn());
        const AllocationCounter closing;
        int32_t drawnTicks = 0;
        // Nine of the ten closing ticks, each followed by a draw, so neither updating nor drawing
        // may allocate. The menu must still be on the stack afterwards; the tick after the loop
        // removes it.
        for (int32_t tick = 0; tick < program::PauseMenuScreen::exitDuration - 1; ++tick) {
            w.tick();
            drawnTicks += drawn();
        }
        EXPECT_EQ(closing.count(), 0u);
        EXPECT_EQ(drawnTicks, 0);
        EXPECT_EQ(program::pauseMenu.TopScreen(), screen);
        w.tick();
        EXPECT_TRUE(program::pauseMenu.IsEmpty());
    });
}

TEST(PauseMenu, OnAClientThereIsNoRetryAndGivingUpLeavesTheLobbyForTheMainMenu)
{
    run_in_fresh_process([] {
        PauseWorld w(story());
        // Set before open(), since being a client decides whether the retry entry is built at all.
        online::set_GlobalMode(online::GlobalModeEnum::client);
        auto screen = w.open();
        const auto texts = PauseWorld::texts(*screen);
        EXPECT_EQ(std::find(texts.begin(), texts.end(), "RETRY_W_ASSIST"), texts.end());
        ASSERT_EQ(texts.back(), "EXIT");
        screen->selectedMenuEntryId = screen->entry_count() - 1;
        w.tap(&Pad::a);
        ASSERT_NE(dynamic_cast<program::MessageBoxScreen*>(program::pauseMenu.TopScreen().get()), nullptr);
        w.tap(&Pad::a);  // yes
        for (int32_t tick = 0; tick < 12 && !program::pauseMenu.IsEmpty(); ++tick) w.tick();
        EXPECT_TRUE(program::pauseMenu.IsEmpty());
        // Giving up must undo the whole session: the main menu is on top, the online mode is back
        // to offline and the session mode is back to menu.
        EXPECT_NE(MenuWorld::top<program::MainMenuScreen>(), nullptr);
        EXPECT_EQ(online::GlobalMode(), online::GlobalModeEnum::offline);
        EXPECT_EQ(online::GlobalState()->SessionMode(), online::SessionModeEnum::menu);
    });
}

TEST(StoryRetry, HelpLevelsCycleThroughNoneAndEachLevel)
{
    using R = program::StoryRetryScreen;
    // Help runs from -1, none, to the number of levels less one. With three levels that is a ring
    // of -1, 0, 1, 2, so stepping up from 2 gives -1 and stepping down from -1 gives 2.
    const struct {
        int32_t from, step, expected;
    } cases[] = {{2, 1, -1}, {-1, -1, 2}, {-1, 1, 0}, {0, -1, -1}, {1, 1, 2}};
    for (const auto& c : cases) EXPECT_EQ(R::stepped_help(c.from, c.step, 3), c.expected) << c.from << " " << c.step;
    EXPECT_EQ(R::stepped_help(-1, 1, 0), -1);  // no help levels: always none
}

TEST(StoryRetry, RightAndLeftStepTheCampaignsHelp)
{
    run_in_fresh_process([] {
        TestSaveFolder saves;
        MenuWorld world;
        // Only the number of levels matters here, so the three entries keep their default values.
        world.root->gameplay->storyHelpArray = Array<StoryHelp_s>(3);
        auto campaign = story();
        // The last of the three levels, so one step right has to wrap round to none.
        campaign->helpId = 2;
        online::GlobalState()->gameMode = campaign;
        program::mainMenu.add_screen(std::make_shared<program::StoryRetryScreen>(true));
        world.pads->pads[0].dpadRight = true;
        world.tick();
        world.pads->pads[0].dpadRight = false;
        // A tick with the pad released separates the two presses; the step left then wraps from -1
        // back to 2.
        world.tick();
        EXPECT_EQ(campaign->helpId, -1);
        world.pads->pads[0].dpadLeft = true;
        world.tick();
        EXPECT_EQ(campaign->helpId, 2);
    });
}

}  // namespace

namespace {

TEST(StoryRetry, ItPublishesTheRetryMenuAndChangeCharacterOpensCharacterSelection)
{
    run_in_fresh_process([] {
        TestSaveFolder saves;
        MenuWorld world;
        online::GlobalState()->gameMode = story();
        // Read before the screen is added, so the check below shows that opening it raises the id
        // by exactly one.
        const int32_t menuId = online::GlobalState()->menuId;
        auto retry = std::make_shared<program::StoryRetryScreen>(true);
        program::mainMenu.add_screen(retry);
        const auto* published = dynamic_cast<MetaGameGlobalState::Menu::MainMenu*>(online::GlobalState()->currentMenu.get());
        ASSERT_NE(published, nullptr);
        // The leading colons pick the global MenuScreen, not the screen class of the same name in
        // program.
        EXPECT_EQ(published->current, ::MenuScreen::SubmenuEnum::retry);
        EXPECT_EQ(online::GlobalState()->menuId, menuId + 1);
        world.pads->pads[0].a = true;  // CHANGE_CHARACTER, where the cursor starts
        world.tick();
        world.pads->pads[0].a = false;
        world.tick();
        EXPECT_NE(MenuWorld::top<program::CharacterSelectionScreen>(), nullptr);
        // Still one screen: character selection took the place of the retry screen and was not
        // stacked on top of it.
        EXPECT_EQ(program::mainMenu.ScreenCount(), 1);
    });
}

}  // namespace
