// The front door on the real main-menu stack: intro videos (real Theora
// files), the title, the main menu's lists, actions, published cursor and
// hidden combinations, the wait-for-host text, the demo end; and the story
// path through the save slots to character selection with the save file
// read back by a fresh process.
#include "_VuvoViduVer/MetaGame/screens/lobbies/client_menu_follow.h"
#include "_VuvoViduVer/MetaGame/screens/demo_end_screen.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_versus.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/screens/mode_screens.h"
#include "_VuvoViduVer/MetaGame/screens/start_game_video_screen.h"
#include "_VuvoViduVer/MetaGame/screens/story_save_slot_screen.h"
#include "_VuvoViduVer/MetaGame/screens/title_screen.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/wait_for_host_in_menus_screen.h"
#include "framework/data_folders.h"
#include "framework/performance_counter.h"
#include "gui/gui_context.h"
#include "gui/gui_node_instance.h"
#include "gui/gui_text_instance.h"
#include "platform/main_text.h"
#include "platform/save_files.h"
#include "persistence/serialization_entry_points.h"
#include "schema/game_condition.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_text_data.h"
#include "support/alloc_counter.h"
#include "support/cached_assets.h"
#include "platform/audio.h"
#include "support/fresh_process.h"
#include "framework/ogv_writer.h"
#include "support/temp_folder.h"
#include "support/test_save_folder.h"

#include "_VuvoViduVer/MetaGame/menu_world.h"
#include "_VuvoViduVer/MetaGame/no_online_copy.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Submenu = ::MenuScreen::SubmenuEnum;
using Campaign = GameMode::ChallengeOrCampaign;

// One tick with pad 0's A down, one with it up.
void tap_a(MenuWorld& world)
{
    // Screens react to a button going down, so the second tick with A up is as much a part of the
    // tap as the first. Without it a following tap would look like a button still held and choose
    // nothing.
    world.pads->pads[0].a = true;
    world.tick();
    world.pads->pads[0].a = false;
    world.tick();
}

// Returns the labels in list order. A text key with no text in the world's content shows as "*"
// plus the key, so tests that add no texts can compare against "*STORY" and the like without
// depending on a translation.
std::vector<std::string> entry_texts(const program::MenuScreen& screen)
{
    std::vector<std::string> texts;
    for (const auto& entry : screen.entryList) texts.emplace_back(entry->text.view_or_empty());
    return texts;
}

TEST(FrontEnd, APressSkipsToTheNextIntroVideoAndTheLastOneLeadsToTheTitle)
{
    // The body changes process-wide state: the screen stack, the data folder, the counter's read
    // function and the audio flags. A process of its own keeps those changes away from other
    // tests, so not each of them has to be put back.
    run_in_fresh_process([] {
        MenuWorld world;
        TempFolder data;
        std::filesystem::create_directories(data.path() / "videos");
        // The file names have to match the entries of videoNameArray below, since a video is
        // looked up as its name plus ".ogv" in the data folder's "videos" directory.
        for (const char* name : {"first", "second"}) write_ogv_file((data.path() / "videos" / (std::string(name) + ".ogv")).string(), fna::OgvSpec{});
        platform::set_data_folder_for_tests(data.path().string());
        auto intro = std::make_shared<MetaGameConfigData::IntroVideos>();
        intro->videoNameArray = Array<String>{String("first"), String("second")};
        world.root->metaGameConfig->introVideosArray = {intro};
        world.root->metaGameConfig->introCutsceneArray = Array<AssetRef_s<GuiNodeData>>(0);  // empty counts as absent

        auto videos = std::make_shared<program::StartGameVideoScreen>();
        program::mainMenu.add_screen(videos);
        world.tick();
        EXPECT_EQ(videos->videoId, 0);  // a paused video, not yet drawn, does not end
        world.pads->pads[0].a = true;
        world.tick();
        EXPECT_EQ(videos->videoId, 1);
        EXPECT_EQ(MenuWorld::top<program::StartGameVideoScreen>(), videos.get());

        // The second video waits for its music's sync entry, which its music
        // state's start sends at once; without one it waits one second of the
        // counter at most.
        int64_t now = 0;
        // Each read moves the false clock on by an eighth of a second, so the waiting loop ends
        // after a few reads and no real time passes. With a frequency divisible by 8, the
        // half-second limit below allows three reads, while a full second takes eight. The lambda
        // holds a reference to now, which the test sets back to measure the second wait from zero.
        platform::performance_counter().read = [&now] { return now += platform::performance_counter().frequency / 8; };
        videos->wait_for_audio_to_draw_first_frame_of_video();
        EXPECT_TRUE(videos->didDrawOneFrameOfVideo);
        EXPECT_LT(now, platform::performance_counter().frequency / 2);
        // The first wait left this flag true, so it has to be cleared for the next check to prove
        // anything. With the sync flag cleared too and no music state started in between, only the
        // one-second limit can end the second wait.
        videos->didDrawOneFrameOfVideo = false;
        audio::musicSyncEntryReceived = false;
        now = 0;
        videos->wait_for_audio_to_draw_first_frame_of_video();  // no new music: nothing is reported
        EXPECT_TRUE(videos->didDrawOneFrameOfVideo);
        EXPECT_GE(now, platform::performance_counter().frequency);

        // A has been down since the first skip. One tick with it up makes the next press a new
        // one; it comes on the last video, so the title follows instead of a further video.
        world.pads->pads[0].a = false;
        world.tick();
        world.pads->pads[0].a = true;
        world.tick();
        EXPECT_NE(MenuWorld::top<program::TitleScreen>(), nullptr);
        // Each video posts an event named "video_" plus its own name. Finding both shows that the
        // second video was really started and that the skip did not merely raise the index.
        const auto events = world.events();
        EXPECT_NE(std::find(events.begin(), events.end(), "video_first"), events.end());
        EXPECT_NE(std::find(events.begin(), events.end(), "video_second"), events.end());
        platform::set_data_folder_for_tests(std::nullopt);
    });
}

TEST(FrontEnd, WithoutIntroVideosTheTitleFollowsWaitsForAPressAndOpensTheMainMenuWithThreeSlots)
{
    run_in_fresh_process([] {
        MenuWorld world;
        auto used = std::make_shared<SaveGame::StorySaveSlot>();
        used->difficultyId = 2;
        used->stageId = 4;
        // The save begins with one used slot out of three. The press must fill the array up to
        // three by adding behind it, so the player's progress at index 0, stage 4, has to survive.
        program::saveGame->storySaveSlotArray = {used};
        program::mainMenu.add_screen(std::make_shared<program::StartGameVideoScreen>());
        world.tick();
        ASSERT_NE(MenuWorld::top<program::TitleScreen>(), nullptr);
        // A direction or a shoulder button is no answer to "press any button"
        // that a player aims; the title waits, however long.
        world.pads->pads[0].dpadDown = true;
        world.ticks(600);
        world.pads->pads[0].dpadDown = false;
        ASSERT_NE(MenuWorld::top<program::TitleScreen>(), nullptr);
        EXPECT_EQ(program::saveGame->storySaveSlotArray.Length(), 1) << "nothing is prepared before the press";
        world.pads->pads[0].a = true;
        world.tick();
        ASSERT_NE(MenuWorld::top<program::MainMenuScreen>(), nullptr);
        // A count of one shows that the main menu took the title's place. A title left underneath
        // would come back when the menu closes.
        EXPECT_EQ(program::mainMenu.ScreenCount(), 1);
        const auto& slots = program::saveGame->storySaveSlotArray;
        ASSERT_EQ(slots.Length(), 3);
        EXPECT_EQ(slots[0]->stageId, 4);
        // The two added slots carry -1 in both fields, the mark of an empty slot. Zero would not
        // do, because stage 0 and difficulty 0 are real choices.
        for (int32_t i : {1, 2}) {
            EXPECT_EQ(slots[i]->stageId, -1);
            EXPECT_EQ(slots[i]->difficultyId, -1);
        }
    });
}

TEST(FrontEnd, TheMainMenuListsTheOfflineAndTheOnlineEntriesAndPublishesTheEntryUnderTheCursor)
{
    run_in_fresh_process([] {
        MenuWorld world;
        auto menu = std::make_shared<program::MainMenuScreen>();
        program::mainMenu.add_screen(menu);
        EXPECT_EQ(entry_texts(*menu), (std::vector<std::string>{"*STORY", "*STAGE_SELECT", "*ARCADE", "*CHALLENGES",
                                                                 "*SURVIVAL", "*TRAINING", "*BATTLE", "*JOIN",
                                                                 "*HOW_TO_PLAY", "*EXTRA", "*OPTIONS", "*EXIT"}));
        std::vector<int32_t> groups;
        for (const auto& entry : menu->entryList) groups.push_back(entry->subMenuId);
        // One group number per entry, in the order of the labels above: seven entries in group 0,
        // JOIN alone in group 1 and the last four in group 2. An entry added to the menu shifts
        // both lists.
        EXPECT_EQ(groups, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 2, 2}));

        // Looks the record up again on each call, because the menu may put a new one into the
        // global state. The result of the cast is used unchecked, so the current menu must be a
        // MainMenu record by the time this is called.
        const auto selected = [] {
            return std::dynamic_pointer_cast<MetaGameGlobalState::Menu::MainMenu>(online::GlobalState()->currentMenu)->selected;
        };
        // The rows run in order on one menu and depend on each other. Cursor 7 publishes
        // quit_online_session, and cursor 8 publishes nothing new, so its row holds only because
        // row 7 ran just before it.
        const struct {
            int32_t cursor;
            Submenu published;
        } offline[] = {{0, Submenu::story}, {6, Submenu::battle}, {7, Submenu::quit_online_session},
                       {8, Submenu::quit_online_session} /* how-to-play keeps the value */, {9, Submenu::extra},
                       {11, Submenu::exit}};
        for (const auto& c : offline) {
            menu->selectedMenuEntryId = c.cursor;
            world.tick();
            EXPECT_EQ(selected(), c.published) << c.cursor;
        }
        world.pads->pads[0].b = true;  // cancel does nothing here
        world.tick();
        EXPECT_EQ(program::mainMenu.TopScreen(), menu);

        // Entering a session rebuilds the list at the next turn.
        online::set_GlobalMode(online::GlobalModeEnum::host);
        // Index 8 is HOW_TO_PLAY in the offline list but EXIT, the last of nine entries, in the
        // session's list. The same cursor therefore has to publish a different value once the list
        // has been rebuilt.
        menu->selectedMenuEntryId = 8;
        world.tick();
        EXPECT_EQ(entry_texts(*menu), (std::vector<std::string>{"*STORY", "*STAGE_SELECT", "*ARCADE", "*CHALLENGES",
                                                                 "*SURVIVAL", "*TRAINING", "*BATTLE",
                                                                 "*QUIT_ONLINE_SESSION", "*EXIT"}));
        world.tick();
        EXPECT_EQ(selected(), Submenu::exit);  // EXIT named as exit, not as the entry one below it
        // Entry 5 is TRAINING, which is locked while in a session. Calling select directly goes
        // round the cursor and the pad, so the entry itself must refuse: no screen is added and no
        // game mode is created.
        EXPECT_TRUE(menu->entry_at(5)->IsLocked());
        menu->entry_at(5)->select(0);
        EXPECT_EQ(program::mainMenu.TopScreen(), menu);
        EXPECT_EQ(online::GlobalState()->gameMode, nullptr);
        online::set_GlobalMode(online::GlobalModeEnum::offline);
    });
}

TEST(FrontEnd, ChallengesWithTwoTiersOpenCharacterSelectionWithTier1AfterTheClosingTicks)
{
    run_in_fresh_process([] {
        MenuWorld world;
        auto& tiers = world.root->metaGameConfig->challengeTierArray;
        // The array is made with two empty pointers, and the loop by reference gives each its own
        // record. Two tiers make 0 and 1 the valid ids, so the tierId of 1 expected below is the
        // last one.
        tiers = Array<std::shared_ptr<MetaGameConfigData::ChallengeTier>>(2);
        for (auto& tier : tiers) tier = std::make_shared<MetaGameConfigData::ChallengeTier>();
        auto menu = std::make_shared<program::MainMenuScreen>();
        program::mainMenu.add_screen(menu);
        menu->selectedMenuEntryId = program::MainMenuScreen::challengesEntry;
        tap_a(world);
        EXPECT_EQ(program::mainMenu.TopScreen(), menu);
        // The choice falls on the tap's first tick. Its release tick and these nine make ten ticks
        // of closing, and the menu is still on top right after the tap. The client's cancel
        // further down takes the same ten.
        world.ticks(9);
        ASSERT_NE(MenuWorld::top<program::CharacterSelectionScreen>(), nullptr);
        const auto campaign = std::dynamic_pointer_cast<Campaign>(online::GlobalState()->gameMode);
        ASSERT_NE(campaign, nullptr);
        EXPECT_EQ(campaign->tierId, 1);
        // A challenge run has no difficulty of its own, so the field holds -1 and not the index of
        // the first difficulty.
        EXPECT_EQ(campaign->difficultyId, -1);
        EXPECT_EQ(campaign->mode, Campaign::ModeEnum::challenge);
    });
}

TEST(FrontEnd, HoldingOption1BlocksNavigationAndTestsTheHiddenCombinations)
{
    run_in_fresh_process([] {
        MenuWorld world;
        auto menu = std::make_shared<program::MainMenuScreen>();
        program::mainMenu.add_screen(menu);
        auto& pad = world.pads->pads[0];
        // Button x plays the part of Option1 here and stays down to the end of the test. Direction
        // down is held along with it for three ticks, and the cursor must still be at 0.
        pad.x = true;
        pad.dpadDown = true;
        world.ticks(3);
        EXPECT_EQ(menu->selectedMenuEntryId, 0);
        // Takes the events posted so far and drops them, so that the loop below judges each
        // combination by its own events.
        world.events();
        const struct {
            // A pointer to a member lets one loop press a different button per row: pad.*c.held is
            // pad.dpadUp in the first row and pad.a in the last.
            bool platform_strict::FrameworkPadState::*held;
            const char* event;
        } combinations[] = {{&platform_strict::FrameworkPadState::dpadUp, "unlock_pib"},
                            {&platform_strict::FrameworkPadState::y, "easter_egg_gibberish_01"},
                            {&platform_strict::FrameworkPadState::a, "easter_egg_gibberish_02"}};
        pad.dpadDown = false;
        for (const auto& c : combinations) {
            // The row's button goes down a tick before start, and both are up again before the
            // next row, so rows cannot mix. The up direction and A would normally move the cursor
            // or choose an entry; with x held they must do neither, which the check of the top
            // screen after the loop covers for A.
            pad.*c.held = true;
            world.tick();
            pad.start = true;
            world.tick();
            pad.start = false;
            pad.*c.held = false;
            world.tick();
            const auto events = world.events();
            EXPECT_NE(std::find(events.begin(), events.end(), c.event), events.end()) << c.event;
        }
        EXPECT_TRUE(program::saveGame->pibUnlocked);
        EXPECT_EQ(program::mainMenu.TopScreen(), menu);
    });
}

TEST(FrontEnd, AFailedJoinNamesItsReason)
{
    using F = online::LobbyJoinFailureEnum;
    // The function returns text keys, not finished texts. The comparison is by characters, since
    // two equal literals need not share an address.
    EXPECT_STREQ(program::MainMenuScreen::join_failure_key(F::versionMismatch), "LOBBY_END_VERSION_MISMATCH");
    EXPECT_STREQ(program::MainMenuScreen::join_failure_key(F::disconnected), "LOBBY_END_LOBBY_TIMEOUT");
    EXPECT_STREQ(program::MainMenuScreen::join_failure_key(F::lobbyFull), "XB1_LOBBY_FULL");
    EXPECT_STREQ(program::MainMenuScreen::join_failure_key(F::alreadyJoined), "LOBBY_JOIN_FAIL");
}

TEST(FrontEnd, TheWaitForHostTextDescribesTheHostsScreenAndNothingAPeerSendsRaises)
{
    run_in_fresh_process([] {
        MenuWorld world;
        world.root->add_texts("en", {{"LOBBY_HOST_IS_IN_MENUS", "{0} chooses"}, {"STAGE_W_NUMBER", "Stage {0}"},
                                      {"STAGE_SELECT", "Stage select"}, {"STORY", "Story"}, {"NEW_GAME", "New game"},
                                      {"CHALLENGES", "Challenges"}, {"EASY", "Easy"}, {"HARD", "Hard"},
                                      {"ARENA_W_NUMBER", "Arena {0}"}, {"BATTLE", "Battle"}, {"ARCADE", "Arcade"},
                                      {"CHALLENGE_NAME_1_2", "Third"}, {"TRAINING", "Training"},
                                      {"LVL_TRAINING_03", "Blocking"}, {"SURVIVAL", "Survival"}});
        auto& config = *world.root->metaGameConfig;
        // The name of a difficulty is itself a text key: index 0 shows as "Easy" and index 1 as
        // "Hard". With two entries the highest valid id is 1, which the clamping below relies on.
        config.campaignDifficultyModeArray = Array<std::shared_ptr<MetaGameConfigData::CampaignDifficultyMode>>(2);
        config.campaignDifficultyModeArray[0] = std::make_shared<MetaGameConfigData::CampaignDifficultyMode>();
        config.campaignDifficultyModeArray[0]->name = String("EASY");
        config.campaignDifficultyModeArray[1] = std::make_shared<MetaGameConfigData::CampaignDifficultyMode>();
        config.campaignDifficultyModeArray[1]->name = String("HARD");
        config.challengeTierArray = Array<std::shared_ptr<MetaGameConfigData::ChallengeTier>>(1);
        config.challengeTierArray[0] = std::make_shared<MetaGameConfigData::ChallengeTier>();
        // The twelve stages stay empty pointers. The stage texts need the array's length and a
        // number, not the records themselves.
        config.challengeTierArray[0]->stageArray = Array<std::shared_ptr<MetaGameConfigData::Stage>>(12);
        config.trainingStageArray = Array<std::shared_ptr<MetaGameConfigData::TrainingStage>>(4);
        for (auto& lesson : config.trainingStageArray) lesson = std::make_shared<MetaGameConfigData::TrainingStage>();
        // The lesson's name is found through its level path: the last part, in capitals, is the
        // text key LVL_TRAINING_03. Only the last of the four lessons gets a path, so "Blocking"
        // can appear only if that one was picked.
        config.trainingStageArray[3]->level.set_Path(String("Levels/Training/lvl_training_03"));

        // Each call describes a new menu record in which only the current submenu varies. The
        // selected entry is always challenges, and it shows up in the text only when the host is
        // still on the main menu itself.
        const auto text = [](Submenu current, const GameMode* mode) {
            MetaGameGlobalState::Menu::MainMenu menu;
            menu.current = current;
            menu.selected = Submenu::challenges;
            return program::WaitForHostInMenusScreen::message("Host", &menu, mode);
        };
        Campaign campaign;
        // Ids come from the host's machine and may lie outside this machine's data. Of two
        // difficulties, 7 is brought down to index 1, "Hard".
        campaign.difficultyId = 7;  // clamped to the last difficulty
        campaign.stageId = 12;      // the difficulty entry after the twelve stages
        EXPECT_EQ(text(Submenu::stage_select, &campaign), "Host chooses\n\nStage select - Hard - Stage 1");
        // Stage ids count from zero and the text from one, so id 2 reads "Stage 3". Id 12 above is
        // one past the last index, 11, and stands for the difficulty entry, which starts at stage
        // 1.
        campaign.stageId = 2;
        EXPECT_EQ(text(Submenu::stage_select, &campaign), "Host chooses\n\nStage select - Hard - Stage 3");
        // Other data: the difficulty entry follows its own number of stages.
        config.challengeTierArray[0]->stageArray = Array<std::shared_ptr<MetaGameConfigData::Stage>>(6);
        // With six stages the difficulty entry is id 6, again shown as stage 1. Id 12 now lies
        // beyond even that entry and is clamped to the last stage, index 5, shown as "Stage 6". A
        // fixed 12 in the code would fail both checks.
        campaign.stageId = 6;
        EXPECT_EQ(text(Submenu::stage_select, &campaign), "Host chooses\n\nStage select - Hard - Stage 1");
        campaign.stageId = 12;
        EXPECT_EQ(text(Submenu::stage_select, &campaign), "Host chooses\n\nStage select - Hard - Stage 6");
        config.challengeTierArray[0]->stageArray = Array<std::shared_ptr<MetaGameConfigData::Stage>>(12);
        // In the story, -1 is the empty slot's mark and reads "New game", while id 3 reads "Stage
        // 4".
        campaign.stageId = -1;
        EXPECT_EQ(text(Submenu::story, &campaign), "Host chooses\n\nStory - Hard - New game");
        campaign.stageId = 3;
        EXPECT_EQ(text(Submenu::story, &campaign), "Host chooses\n\nStory - Hard - Stage 4");
        EXPECT_EQ(text(Submenu::arcade, &campaign), "Host chooses\n\nArcade - Hard");
        // The challenge key ends in the zero-based stage id, so id 2 leads to CHALLENGE_NAME_1_2,
        // the third challenge. The difficulty is left out of this text.
        campaign.stageId = 2;
        EXPECT_EQ(text(Submenu::challenges, &campaign), "Host chooses\n\nChallenges - Third");
        GameMode::Training training;
        training.stageId = 40;  // clamped to the last lesson
        EXPECT_EQ(text(Submenu::training, &training), "Host chooses\n\nTraining - Blocking");
        // The separator stays even when there is no name to put behind it.
        EXPECT_EQ(text(Submenu::survival, &campaign), "Host chooses\n\nSurvival - ");
        EXPECT_EQ(text(Submenu::main_menu, nullptr), "Host chooses\n\nChallenges");
        GameMode::Versus versus;
        // An arena id far out of range ends at the last arena instead of being read from beyond
        // the list.
        versus.arenaId = 1000;
        EXPECT_EQ(text(Submenu::battle, &versus), "Host chooses\n\nBattle - Arena 9");
        EXPECT_EQ(text(Submenu::battle, &campaign), "Host chooses");                  // a mode of another kind
        EXPECT_EQ(text(static_cast<Submenu>(99), &campaign), "Host chooses");         // no such screen
        // Both records may be null, as before the host has sent anything. The first line alone is
        // then the whole message.
        EXPECT_EQ(program::WaitForHostInMenusScreen::message("Host", nullptr, nullptr), "Host chooses");
    });
}

TEST(FrontEnd, AClientFollowsTheHostIntoTheMenusWithTheWaitForHostBoxWhichOnlyCancelLeaves)
{
    run_in_fresh_process([] {
        MenuWorld world;
        world.root->add_texts("en", {{"LOBBY_HOST_IS_IN_MENUS", "{0} chooses"}, {"LOBBY_QUIT", "Quit"},
                                      {"STORY", "Story"}, {"NEW_GAME", "New game"}, {"CHALLENGES", "Challenges"}});
        online::set_GlobalMode(online::GlobalModeEnum::client);
        program::mainMenu.add_screen(std::make_shared<program::MainMenuScreen>());  // the client's own, before the host speaks
        auto hostMenu = std::make_shared<MetaGameGlobalState::Menu::MainMenu>();
        hostMenu->selected = Submenu::challenges;
        // The test plays the host by putting a record into the shared state together with a new
        // menu id. follow_host_menu then compares that state with the client's own stack, so it
        // has to be called after the record is set.
        online::GlobalState()->set_MenuAndIncMenuId(hostMenu);
        program::follow_host_menu();
        const auto box = std::dynamic_pointer_cast<program::WaitForHostInMenusScreen>(program::mainMenu.TopScreen());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isClient);
        // The client's own main menu was replaced, not covered. Nothing lies under the box that a
        // closing could bring back while the host still leads.
        EXPECT_EQ(program::mainMenu.ScreenCount(), 1);
        EXPECT_TRUE(box->aMenuAction.is_null());
        EXPECT_EQ(box->bMenuAction, String("[0] Quit"));
        world.tick();
        // Only the part behind the host's name is searched for, because the test does not set that
        // name.
        EXPECT_NE(gui_context::messageBoxText.view_or_empty().find(" chooses\n\nChallenges"), std::string_view::npos)
            << gui_context::messageBoxText.view_or_empty();

        // The host opens the story's slots: a new record of the same kind keeps the box, which says so.
        auto story = std::make_shared<MetaGameGlobalState::Menu::MainMenu>();
        story->current = Submenu::story;
        online::GlobalState()->set_MenuAndIncMenuId(story);
        online::GlobalState()->gameMode = std::make_shared<Campaign>();  // no difficulties in the data: no name, no fault
        program::follow_host_menu();
        EXPECT_EQ(program::mainMenu.TopScreen(), box);
        world.tick();
        EXPECT_NE(gui_context::messageBoxText.view_or_empty().find(" chooses\n\nStory - "), std::string_view::npos)
            << gui_context::messageBoxText.view_or_empty();

        // Select does nothing; cancel leaves the lobby ten ticks later, for this machine's own main menu.
        tap_a(world);
        // Twelve more ticks outlast the ten a closing takes, so a delayed effect of the A press
        // would show up here.
        world.ticks(12);
        EXPECT_EQ(program::mainMenu.TopScreen(), box);
        world.pads->pads[0].b = true;
        world.tick();
        world.pads->pads[0].b = false;
        // The count starts after the press tick: the box is still there after nine ticks, and the
        // tenth brings the main menu. The two checks together fix the delay exactly.
        world.ticks(9);
        EXPECT_EQ(program::mainMenu.TopScreen(), box);
        world.tick();
        EXPECT_NE(MenuWorld::top<program::MainMenuScreen>(), nullptr);
        EXPECT_EQ(online::GlobalMode(), online::GlobalModeEnum::offline);
        const auto events = world.events();
        EXPECT_NE(std::find(events.begin(), events.end(), "menuBack"), events.end());
    });
}

TEST(FrontEnd, TheTitleAndTheDifficultyPopupFillTheirTextNodes)
{
    run_in_fresh_process([] {
        MenuWorld world;
        world.root->add_texts("en", {{"PRESS_ANY_BUTTON", "Press any button"}, {"NORMAL_DESC", "Fair fights"}});
        // Registers a layout of one container with one named text node under an asset path.
        // Screens look the node up by that name and write into it, so the names passed below must
        // match theirs letter for letter.
        const auto layout_with_text = [](const char* path, const char* node) {
            auto text = std::make_shared<GuiTextData>();
            text->name = String(node);
            auto layout = std::make_shared<GuiContainerData>();
            layout->childArray = {text};
            test_support::put_asset<GuiNodeData>(path, layout);
        };
        layout_with_text("GUI/Title", "PRESS_ANY_BUTTON");
        layout_with_text("GUI/DifficultyPopup", "DifficultyDescription");
        world.root->globals->titleScreenGui.set_Path(String("GUI/Title"));
        world.root->globals->guiDifficultyPopup.set_Path(String("GUI/DifficultyPopup"));
        auto& difficulties = world.root->metaGameConfig->campaignDifficultyModeArray;
        difficulties = Array<std::shared_ptr<MetaGameConfigData::CampaignDifficultyMode>>(2);
        for (auto& difficulty : difficulties) difficulty = std::make_shared<MetaGameConfigData::CampaignDifficultyMode>();
        // The description's key is the difficulty's name plus "_DESC", here NORMAL_DESC. The first
        // difficulty stays without a name, so a popup that started on index 0 could not show "Fair
        // fights".
        difficulties[1]->name = String("NORMAL");
        const auto shown = [](const program::GameScreen& screen, const char* node) {
            // The fallback text tells a missing node, or one of another kind, from a text node
            // that is merely empty when a check fails.
            const auto* text = dynamic_cast<const GuiTextInstance*>(screen.find_gui_node(node));
            return text ? std::string(text->_text.view_or_empty()) : std::string("(no node)");
        };

        auto title = std::make_shared<program::TitleScreen>();
        program::mainMenu.add_screen(title);
        EXPECT_EQ(shown(*title, "PRESS_ANY_BUTTON"), "Press any button");
        online::GlobalState()->gameMode = std::make_shared<Campaign>();
        auto popup = std::make_shared<program::StorySaveSlotScreen::DifficultyPopupScreen>();
        program::mainMenu.add_screen(popup);
        EXPECT_EQ(shown(*popup, "DifficultyDescription"), "Fair fights");  // the second difficulty, under the cursor
        // Takes the screens and their GUI instances down while the world and its content are still
        // alive.
        program::mainMenu.remove_all_screens();
    });
}

TEST(FrontEnd, InTheDemoConfigurationTheTitleOpensCharacterSelectionWithAStoryRunOfTheDemoTier)
{
    run_in_fresh_process([] {
        MenuWorld world;
        world.root->metaGameConfig->demoMode = true;
        // The demo tier differs from the expected difficulty of 1, so the checks below would
        // notice if the two fields were swapped. The run is a story run even though it takes its
        // tier from the challenge tiers.
        program::demoConfig.challengeTier = 2;
        pass_the_title(world);
        ASSERT_NE(MenuWorld::top<program::CharacterSelectionScreen>(), nullptr);
        EXPECT_EQ(program::mainMenu.ScreenCount(), 1);
        const auto campaign = std::dynamic_pointer_cast<Campaign>(online::GlobalState()->gameMode);
        ASSERT_NE(campaign, nullptr);
        EXPECT_EQ(campaign->mode, Campaign::ModeEnum::story);
        EXPECT_EQ(campaign->tierId, 2);
        EXPECT_EQ(campaign->difficultyId, 1);
    });
}

TEST(FrontEnd, TheDemoEndScreenRestartsTheFrontEndOnTick901)
{
    run_in_fresh_process([] {
        MenuWorld world;
        program::mainMenu.add_screen(std::make_shared<program::DemoEndScreen>());
        // The screen must survive tick 900 and be gone on the next one, so a count that is off by
        // one in either direction fails one of the checks.
        world.ticks(900);
        EXPECT_NE(MenuWorld::top<program::DemoEndScreen>(), nullptr);
        world.tick();
        EXPECT_EQ(MenuWorld::top<program::DemoEndScreen>(), nullptr);
        EXPECT_NE(MenuWorld::top<program::StartGameVideoScreen>(), nullptr);
    });
}

TEST(FrontEnd, TheStoryPathClaimsAnEmptySlotBeforeCharacterSelectionAndTheSaveFileKeepsIt)
{
    run_in_fresh_process([] {
        // Created before the world so that saves go to the test's own folder from the start, and
        // destroyed after it.
        TestSaveFolder saves;
        MenuWorld world;
        auto& config = *world.root->metaGameConfig;
        // Three difficulties are needed so that one step down from the popup's starting row, 1,
        // reaches a row 2.
        config.campaignDifficultyModeArray = Array<std::shared_ptr<MetaGameConfigData::CampaignDifficultyMode>>(3);
        for (auto& difficulty : config.campaignDifficultyModeArray)
            difficulty = std::make_shared<MetaGameConfigData::CampaignDifficultyMode>();
        pass_the_title(world);
        auto* menu = MenuWorld::top<program::MainMenuScreen>();
        ASSERT_NE(menu, nullptr);
        tap_a(world);  // STORY
        world.ticks(9);
        auto* slots = MenuWorld::top<program::StorySaveSlotScreen>();
        ASSERT_NE(slots, nullptr);
        world.pads->pads[0].dpadRight = true;  // the second slot
        world.tick();
        world.pads->pads[0].dpadRight = false;
        world.tick();
        // Unlike the main menu's entry, the slot opens the popup within the tap's two ticks, with
        // no closing ticks to wait for. The popup's own choice below is just as quick.
        tap_a(world);
        auto* popup = MenuWorld::top<program::StorySaveSlotScreen::DifficultyPopupScreen>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->get_selected_menu_entry_id(0), 1);  // the second difficulty
        world.pads->pads[0].dpadDown = true;
        world.tick();
        world.pads->pads[0].dpadDown = false;
        tap_a(world);
        ASSERT_NE(MenuWorld::top<program::CharacterSelectionScreen>(), nullptr);
        const auto campaign = std::dynamic_pointer_cast<Campaign>(online::GlobalState()->gameMode);
        EXPECT_EQ(campaign->storySaveSlotId, 1);
        EXPECT_EQ(campaign->difficultyId, 2);
        // The chosen slot goes from -1 to 0 when it is claimed, before a character is picked.
        // Leaving at character selection thus still leaves a slot that counts as used.
        EXPECT_EQ(campaign->stageId, 0);
        // The file as written, read into a new record.
        const auto save = unbox<std::shared_ptr<SaveGame>>(reflection::bin_deserialize_from_file(
            platform::get_save_file_path("Save.bin"), type_of<std::shared_ptr<SaveGame>>()));
        // This record was built from the file and is separate from program::saveGame, so the
        // checks below prove what was written and not just what is in memory. Slot 0 must still be
        // empty: only the slot under the cursor is claimed.
        ASSERT_NE(save, nullptr);
        ASSERT_EQ(save->storySaveSlotArray.Length(), 3);
        EXPECT_EQ(save->storySaveSlotArray[1]->stageId, 0);
        EXPECT_EQ(save->storySaveSlotArray[1]->difficultyId, 2);
        EXPECT_EQ(save->storySaveSlotArray[0]->stageId, -1);
    });
}

}  // namespace

namespace {

TEST(FrontEnd, AMainMenuTickWithAHeldDirectionAllocatesNothingOnceWarm)
{
    run_in_fresh_process([] {
        MenuWorld world;
        world.root->add_texts("en", {{"BTN_HI_SCORES", "Scores"}});  // a missing key would make "*" + key each time
        program::mainMenu.add_screen(std::make_shared<program::MainMenuScreen>());
        world.pads->pads[0].dpadDown = true;
        world.ticks(60);  // every entry visited: labels and the replicated menu exist
        // Counting starts only after the warm-up, whose first visits to each entry may allocate.
        // From here on a single allocation in the 120 ticks fails the test.
        AllocationCounter counter;
        world.ticks(120);  // cursor moves, label rewrites and the published cursor
        EXPECT_EQ(counter.count(), 0u);
    });
}

}  // namespace

namespace {

std::shared_ptr<GuiContainerData> named_group(const char* name)
{
    auto group = std::make_shared<GuiContainerData>();
    group->name = String(name);
    return group;
}

TEST(FrontEnd, WithTheNoOnlineSwitchTheMainMenuOffersNoJoinAndMovesItsGroups)
{
    // The switch belongs to the process, so the first run starts this same test again with it set
    // and passes on the result. The second run finds the switch on and goes past this block, which
    // also keeps it from starting a third.
    if (!main_::get_NoOnline()) {
        EXPECT_TRUE(run_current_test_with_no_online());
        return;
    }
    MenuWorld world;
    auto layout = std::make_shared<GuiContainerData>();
    layout->childArray = {named_group("Menu Group 0"), named_group("Menu Group 0 JP"), named_group("Menu Group 2")};
    test_support::put_asset<GuiNodeData>("GUI/MainMenu", layout);
    world.root->globals->mainMenuScreenGui.set_Path(String("GUI/MainMenu"));
    auto menu = std::make_shared<program::MainMenuScreen>();
    program::mainMenu.add_screen(menu);
    world.tick();
    // Without JOIN there are eleven entries, and those behind BATTLE move up by one: HOW_TO_PLAY
    // is at index 7 here and at 8 in the full offline list.
    EXPECT_EQ(entry_texts(*menu), (std::vector<std::string>{"*STORY", "*STAGE_SELECT", "*ARCADE", "*CHALLENGES",
                                                             "*SURVIVAL", "*TRAINING", "*BATTLE", "*HOW_TO_PLAY",
                                                             "*EXTRA", "*OPTIONS", "*EXIT"}));
    ASSERT_NE(menu->guiInstance, nullptr);
    GuiNodeInstance* group0 = menu->find_gui_node("Menu Group 0");
    GuiNodeInstance* group0Japanese = menu->find_gui_node("Menu Group 0 JP");
    GuiNodeInstance* group2 = menu->find_gui_node("Menu Group 2");
    // A node that was not found is null, so this has to stop the test before the offsets are read.
    ASSERT_TRUE(group0 && group0Japanese && group2);
    // Both language variants of group 0 get the same offset, the hidden one too, so the position
    // does not depend on which of them is shown. Group 2 moves by the same amount the other way.
    EXPECT_EQ(group0->_posOffset.y, 50.0f);
    EXPECT_EQ(group0Japanese->_posOffset.y, 50.0f);
    EXPECT_EQ(group2->_posOffset.y, -50.0f);
    EXPECT_FALSE(group0->_isHidden);
    EXPECT_TRUE(group0Japanese->_isHidden);  // English
    program::mainMenu.remove_all_screens();
}

}  // namespace
