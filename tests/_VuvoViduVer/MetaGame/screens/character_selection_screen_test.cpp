// Character selection on the real main-menu stack with scripted pads: the
// master's handling of menu events (characters, palettes, moves, launch),
// joining and dropping out, leaving, and the rules it judges players by.
#include "_VuvoViduVer/MetaGame/screens/character_selection_rules.h"
#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/client_menu_follow.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_versus.h"
#include "_VuvoViduVer/MetaGame/menus/message_box_screen.h"
#include "_VuvoViduVer/MetaGame/screens/story_save_slot_screen.h"
#include "_VuvoViduVer/MetaGame/screens/versus_assign_team_screen.h"
#include "framework/data_folders.h"
#include "gui/gui_animated_sprite_instance.h"
#include "gui/gui_context.h"
#include "gui/gui_list_component_instances.h"
#include "gui/gui_node_instance.h"
#include "persistence/asset_cache.h"
#include "schema/character_data.h"
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/configuration.h"
#include "support/alloc_counter.h"
#include "support/fresh_process.h"
#include "support/log_capture.h"
#include "support/offline_menu_events.h"
#include "support/temp_folder.h"
#include "support/test_save_folder.h"

#include "_VuvoViduVer/MetaGame/menu_world.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace cs = program::character_selection;
using Pad = platform_strict::FrameworkPadState;
using Playable = MetaGameConfigData::PlayableCharacter;

// A mode that counts its starts.
class CountingMode final : public GameMode {
public:
    // Rises by one per on_start(), so a test can tell a refused launch (0) from a launch that
    // happened exactly once (1).
    int32_t starts = 0;
    GameModeEnum Kind() const override { return GameModeEnum::LevelTest; }
    void on_start() override { ++starts; }
    void on_next() override {}
    void on_retry() override {}
    void on_quit() override {}
    void on_game_over() override {}
    std::shared_ptr<DifficultySettings> get_difficulty_settings() const override { return nullptr; }

protected:
    // Ignores its argument, so this hook does not tell one mode from another.
    bool internal_equal_to(const GameMode&) const override { return true; }
};

// A move with two names and the points that unlock it: 0 makes it available at once, while 50
// against a progression of 10 leaves it locked in the move panel test.
std::shared_ptr<MetaGameConfigData::AlternateMove> move(int32_t points)
{
    auto result = std::make_shared<MetaGameConfigData::AlternateMove>();
    result->nameArray = {String("MOVE_STD"), String("MOVE_ALT")};
    result->pointsToUnlock = points;
    return result;
}

// A world with the characters "C0".. "Cn-1" (skins per character as given)
// and the menu events handed to the top screen as the program does.
struct SelectionWorld {
    // Members are built in this order and destroyed in reverse, so the save folder exists before
    // the menu world is set up and outlives it.
    TestSaveFolder saves;
    MenuWorld world;
    std::shared_ptr<CountingMode> mode = std::make_shared<CountingMode>();

    // The vector's length gives the number of characters and each number the alternate skins of
    // one. {0, 2} makes C0 with the default look alone and C1 with palettes 0 to 2, because
    // palette 0 is the default look and skins count from 1.
    explicit SelectionWorld(std::vector<int32_t> skins)
    {
        auto& playables = world.root->metaGameConfig->playableCharacterArray;
        playables = Array<std::shared_ptr<Playable>>(static_cast<int32_t>(skins.size()));
        for (int32_t i = 0; i < playables.Length(); ++i) {
            const std::string name = "C" + std::to_string(i);
            auto data = std::make_shared<CharacterData>();
            data->displayName = String(name);
            // Stored under the same path that characterRef is given below; the two strings have to
            // match for the reference to resolve to this data.
            test_support::put_asset("Characters/" + name, data);
            playables[i] = std::make_shared<Playable>();
            playables[i]->set_Name(String(name));
            playables[i]->characterRef.set_Path(String("Characters/" + name));
            playables[i]->alternateSkinArray = Array<std::shared_ptr<MetaGameConfigData::AlternateSkin>>(skins[i]);
            // Gives each slot an object of its own, so that a test can set a skin's fields
            // directly, as the panel test does for C0's first skin.
            for (auto& skin : playables[i]->alternateSkinArray) skin = std::make_shared<MetaGameConfigData::AlternateSkin>();
        }
        // The default for all tests here; one that needs another mode replaces the pointer after
        // construction, as the versus test does.
        online::GlobalState()->gameMode = mode;
        // The top screen is looked up per event, not captured, so an event goes to whatever lies
        // on top when it is handed over, a popup included. With an empty stack the event is
        // dropped.
        PlayerUserData::menuEventHandler = [](int32_t slot, PlayerUserData::MenuEventEnum event) {
            if (auto top = program::get_ScreenManager().TopScreen()) top->on_menu_event(slot, event);
        };
    }

    // Returns with the opening delay still running, for tests that check the delay itself or need
    // just the layout; open_and_settle() is for those that press buttons.
    std::shared_ptr<program::CharacterSelectionScreen> open()
    {
        auto screen = std::make_shared<program::CharacterSelectionScreen>(0);
        program::mainMenu.add_screen(screen);
        return screen;
    }
    // One logic tick outside a game: input, the menu events of the previous
    // tick (handed over as an offline session does), then the menus.
    void tick() const
    {
        input::update(true);
        hand_over_offline_menu_events();
        program::mainMenu.update();
    }
    void ticks(int32_t count) const
    {
        for (int32_t i = 0; i < count; ++i) tick();
    }
    // Past the opening delay, with every event handed over.
    std::shared_ptr<program::CharacterSelectionScreen> open_and_settle()
    {
        auto screen = open();
        ticks(program::CharacterSelectionScreen::inputDelayTicks);
        return screen;
    }
    // A press takes two ticks to have its effect. In the first the menu sees the button and
    // records a menu event; in the second the button is up and tick() hands that event to the top
    // screen before updating the menus. On return the event has been handled, and the button is
    // free for a fresh press.
    void tap(bool Pad::*button, int32_t pad = 0)
    {
        world.pads->pads[static_cast<size_t>(pad)].*button = true;
        tick();
        world.pads->pads[static_cast<size_t>(pad)].*button = false;
        tick();
    }
    // player() is the slot state the screen writes when it handles events, such as the chosen
    // character; user() holds what a player sends, such as the cursor and the wished moves. Both
    // refer to live state, so tests can also write through them.
    static PlayerState_s& player(int32_t p) { return online::GlobalState()->playerArray[p]; }
    static PlayerUserData& user(int32_t p) { return *online::get_user_data(p); }
    // Also false when the current menu is not character selection, so a false result alone does
    // not prove that the moves are still open.
    static bool confirmed(int32_t p)
    {
        auto* menu = dynamic_cast<MetaGameGlobalState::Menu::CharacterSelection*>(online::GlobalState()->currentMenu.get());
        return menu && menu->alternateMoveConfirmed[p];
    }
    // events() empties the record as it is read, so a count covers the sounds since the previous
    // read. Two names from the same stretch need one read and two searches, as in the client test.
    int32_t count(const std::string& event)
    {
        const auto names = world.events();
        return static_cast<int32_t>(std::count(names.begin(), names.end(), event));
    }
};

// These rules are plain functions of their arguments, so this test needs neither a world nor a
// process of its own.
TEST(CharacterSelectionRules, PalettesGridOffsetsAndMoveNotation)
{
    struct PaletteCase {
        const char* what;
        // `count` is the number of looks including the default one, so a character without skins
        // has 1; `dir` is the step taken past a look that is in `others`.
        int32_t palette, dir, count;
        std::vector<int32_t> others;
        int32_t expected;
    };
    // Worked through for three looks: 5 is brought to 5 mod 3 = 2, and stepping down from a taken
    // 0 gives -1, which wraps to 2. With all three taken, four steps from 0 go 1, 2, 0, 1, hence
    // the expected 1: the search ends on a valid look even when none is free.
    const PaletteCase cases[] = {
        {"no skins: always the default look", 2, 1, 1, {}, 0},
        {"free palette kept", 1, 1, 3, {0, 2}, 1},
        {"taken: the next one", 0, 1, 3, {0}, 1},
        {"taken downwards wraps", 0, -1, 3, {0}, 2},
        {"beyond the skins normalised", 5, 1, 3, {}, 2},
        {"palettes 0, 1, 2 taken: four passes end in range", 0, 1, 3, {0, 1, 2}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cs::free_palette(c.palette, c.dir, c.count, c.others), c.expected);
    }
    // Seven characters push the side grids out by 107 and five leave them in place; the layout
    // test further down finds the same 107 on the nodes, negative on one side.
    EXPECT_EQ(cs::grid_side_offset(7), 107.0f);
    EXPECT_EQ(cs::grid_side_offset(5), 0.0f);
    // EXPECT_STREQ compares the characters, not the pointers. For the star move the two flags lead
    // to three different notations.
    EXPECT_STREQ(cs::move_notation(AlternateMoveEnum::starMove, true, true), "[2][3]");
    EXPECT_STREQ(cs::move_notation(AlternateMoveEnum::starMove, false, true), "[5]");
    EXPECT_STREQ(cs::move_notation(AlternateMoveEnum::starMove, false, false), "[3][4]");
    EXPECT_STREQ(cs::move_notation(AlternateMoveEnum::blitz, false, false), "[0][1][2]");
}

TEST(CharacterSelectionRules, PackCharactersUnlockByPackIndexAndOthersAlways)
{
    // Menus, save game and online state are process-wide and the tests write to them freely, so
    // each test with a world runs in its own process and leaves nothing behind for the next.
    run_in_fresh_process([] {
        SelectionWorld w({0, 0, 0, 0});
        auto& config = *w.world.root->metaGameConfig;
        config.unlockablePackArray = Array<std::shared_ptr<MetaGameConfigData::UnlockablePack>>(2);
        for (int32_t pack = 0; pack < 2; ++pack) {
            config.unlockablePackArray[pack] = std::make_shared<MetaGameConfigData::UnlockablePack>();
            config.unlockablePackArray[pack]->characterArray = Array<AssetRef_s<CharacterData>>(1);
            // Pack p holds character p + 1, so C1 is in pack 0 and C2 in pack 1. C0 and C3 are in
            // no pack, which leaves C3 to be judged by the flag set on it below.
            config.unlockablePackArray[pack]->characterArray[0].set_Path(String("Characters/C" + std::to_string(pack + 1)));
        }
        config.playableCharacterArray[3]->isKex4Tovin = true;
        config.playableCharacterArray[3]->menuRightId = 0;  // the grid's edge names its neighbour
        program::saveGame->nextUnlockablePackId = 1;
        EXPECT_TRUE(cs::is_character_unlocked(0));   // in no pack
        EXPECT_TRUE(cs::is_character_unlocked(1));   // pack 0 < 1
        EXPECT_FALSE(cs::is_character_unlocked(2));  // pack 1 is not below 1
        EXPECT_FALSE(cs::is_character_unlocked(3));  // Tovin, not shown unlocked
        EXPECT_FALSE(cs::is_character_unlocked(9));  // clamped onto Tovin

        // The open screen judges by its replicated menu, and the cursor passes over the locked one.
        auto screen = w.open_and_settle();
        // Going by the save alone, pack 1 would now be below 2 and C2 unlocked. It stays locked
        // because an open screen no longer follows the save, so a change there cannot alter the
        // choices halfway through a selection.
        program::saveGame->nextUnlockablePackId = 2;
        EXPECT_FALSE(cs::is_character_unlocked(2));
        w.user(0).menuEntryId = 1;
        w.tap(&Pad::dpadRight);
        EXPECT_EQ(w.user(0).menuEntryId, 0);  // 2 and Tovin (3) locked: on to 3's right neighbour

        // A select on a locked character (a peer's cursor may rest there) only sounds.
        w.world.events();
        // Writes the cursor onto C2 directly, since browsing would pass over it, and calls the
        // handler without a pad, as for an event that came from elsewhere. The index staying 0
        // means that nothing was chosen.
        w.user(0).menuEntryId = 2;
        screen->on_menu_event(0, PlayerUserData::MenuEventEnum::select);
        EXPECT_EQ(w.player(0).innerPlayableIndex, 0);
        EXPECT_EQ(w.count("menuSelect"), 1);
    });
}

TEST(CharacterSelection, NothingActsInTheFirstTenTicksThenSelectChoosesAndNoMovesMeansReady)
{
    run_in_fresh_process([] {
        SelectionWorld w({0, 0});
        auto screen = w.open();
        // Held for all but the last tick of the delay: if the screen acted on it too early, a
        // choice would show up below.
        w.world.pads->pads[0].a = true;
        w.ticks(program::CharacterSelectionScreen::inputDelayTicks - 1);
        EXPECT_EQ(w.player(0).innerPlayableIndex, 0);
        // Released before the delay's last tick, so the tap that follows is a new press and not
        // the old one still held.
        w.world.pads->pads[0].a = false;
        w.tick();
        w.tap(&Pad::a);
        // innerPlayableIndex is the character's index plus one, with 0 for no choice, so C0 reads
        // as 1. The other tests rely on the same offset.
        EXPECT_EQ(w.player(0).innerPlayableIndex, 1);
        EXPECT_TRUE(w.confirmed(0));  // no alternate move: ready at once
        EXPECT_EQ(w.count("gui_character_select_c0"), 1);
        // Being ready does not start the game by itself; it takes a further select.
        EXPECT_EQ(w.mode->starts, 0);

        w.tap(&Pad::a);  // a ready player's select launches
        EXPECT_EQ(w.mode->starts, 1);
        EXPECT_EQ(w.count("hit_ultra_finish"), 1);
        EXPECT_TRUE(program::mainMenu.IsEmpty());
    });
}

TEST(CharacterSelection, TwoPlayersShareACharacterOnlyWithSkinsAndTheSecondTakesAnotherPalette)
{
    run_in_fresh_process([] {
        SelectionWorld w({0, 2});
        auto screen = w.open_and_settle();
        w.tap(&Pad::a, 1);  // pad 1 joins as player 1
        ASSERT_EQ(online::get_assigned_player_count(), 2);
        EXPECT_EQ(w.user(1).menuEntryId, 1);  // the first character no other cursor rests on

        // Both on C0, which has no skins: the second select only sounds.
        w.user(1).menuEntryId = 0;
        w.tap(&Pad::a, 0);
        // Drops the sounds of the first player's choice, so that the count below covers the second
        // select alone.
        w.world.events();
        w.tap(&Pad::a, 1);
        EXPECT_EQ(w.player(0).innerPlayableIndex, 1);
        EXPECT_EQ(w.player(1).innerPlayableIndex, 0);
        EXPECT_EQ(w.count("menuSelect"), 1);

        // Both on C1, which has two skins: the second's palette differs.
        w.tap(&Pad::b, 0);  // player 0 back to browsing
        // After a choice, back undoes the choice and keeps the player in its slot; it takes a back
        // while still browsing to leave.
        EXPECT_EQ(w.player(0).innerPlayableIndex, 0);
        w.user(0).menuEntryId = 1;
        w.user(1).menuEntryId = 1;
        w.tick();
        w.tick();
        w.tap(&Pad::a, 0);
        w.tap(&Pad::a, 1);
        EXPECT_EQ(w.player(0).innerPlayableIndex, 2);
        EXPECT_EQ(w.player(1).innerPlayableIndex, 2);
        // Asserts just that the looks differ, so the test does not depend on which of the free
        // palettes the second player is given.
        EXPECT_NE(w.player(0).playablePalette, w.player(1).playablePalette);
    });
}

TEST(CharacterSelection, PaletteButtonsStepTheLookAndMovingTheCursorResetsIt)
{
    run_in_fresh_process([] {
        SelectionWorld w({2, 2});
        auto screen = w.open_and_settle();
        w.tap(&Pad::rightShoulder);
        EXPECT_EQ(w.player(0).playablePalette, 1);
        EXPECT_EQ(w.count("menu_option_change_left"), 1);
        // Two skins make palettes 0 to 2, so the two presses go from 1 to 0 and then from 0 round
        // to 2.
        w.tap(&Pad::leftShoulder);
        w.tap(&Pad::leftShoulder);
        EXPECT_EQ(w.player(0).playablePalette, 2);  // wraps below the default look
        w.tap(&Pad::dpadRight);
        // Moving the cursor sends the palette reset as a menu event of its own, which is handed
        // over in a later tick than the move; this tick leaves room for it.
        w.tick();
        EXPECT_EQ(w.user(0).menuEntryId, 1);
        EXPECT_EQ(w.player(0).playablePalette, 0);
    });
}

TEST(CharacterSelection, MovePanelConfirmsMovesAndBlocksTheLaunchUntilThen)
{
    run_in_fresh_process([] {
        SelectionWorld w({0, 0});
        auto& c0 = *w.world.root->metaGameConfig->playableCharacterArray[0];
        c0.blitz = move(0);
        c0.starMove = move(50);  // not reached with 10 points
        // Set before the character is chosen, because the select then shows these points in the
        // player's user data. 10 reaches the blitz's 0 but not the star move's 50.
        program::saveGame->set_alternative_moves_progression(0, 10);
        auto screen = w.open_and_settle();
        w.tap(&Pad::a);
        ASSERT_EQ(w.player(0).innerPlayableIndex, 1);
        EXPECT_FALSE(w.confirmed(0));
        EXPECT_TRUE(screen->is_in_alt_move_menu(0));
        EXPECT_EQ(w.user(0).altMovesProgressionForCurrentCharacter, 10);
        // The two characters hold cursor positions 0 and 1, and player 0's move entries begin
        // after them at 2. Entry first + k stands for move k: blitz at 0, neutral special at 1,
        // star move at 4. A subMenuId of -1 marks a move the character does not have.
        const int32_t first = screen->subMenuFirstId[0];
        EXPECT_EQ(first, 2);
        EXPECT_EQ(screen->entry_at(first)->subMenuId, 3);      // blitz exists
        EXPECT_EQ(screen->entry_at(first + 1)->subMenuId, -1);  // no neutral special
        EXPECT_TRUE(screen->entry_at(first + 4)->IsLocked());   // star move short of points

        w.tap(&Pad::dpadRight);  // the blitz checkbox turns on
        EXPECT_TRUE(w.user(0).alternativeBlitz);
        w.tap(&Pad::dpadDown);  // every other entry locked: the walk comes back round to blitz
        EXPECT_EQ(w.user(0).moveEntryId, first);

        EXPECT_TRUE(program::mainMenu.TopScreen() == screen);
        w.user(0).alternativeStarMove = true;  // as a peer could send it: the move is short of points
        w.tap(&Pad::a);  // confirms the moves
        EXPECT_TRUE(w.confirmed(0));
        // Confirming and launching are separate presses: the first select closes the move panel,
        // and the next one starts the game.
        EXPECT_EQ(w.mode->starts, 0);
        // The confirmation also writes the checkbox to the save game, under the character and the
        // move.
        EXPECT_TRUE(program::saveGame->get_alternative_move_selection(0, 0, AlternateMoveEnum::blitz));
        // Created after the confirmation, so the line found below must come from the launch press.
        const LogLinesSince log;
        w.tap(&Pad::a);
        EXPECT_EQ(w.mode->starts, 1);
        // By now the wishes in the user data have been checked against what is available: the
        // blitz needs 0 points and is kept, while the star move needs 50 of the 10 held and is
        // dropped with a log line instead of stopping the launch.
        EXPECT_TRUE(w.player(0).alternativeBlitz);
        EXPECT_FALSE(w.player(0).alternativeStarMove);
        const auto lines = log.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("slot 0: alternate move 4 chosen without being available") != std::string::npos;
        }));
    });
}

TEST(CharacterSelection, ASecondPlayerLeavesBeforeChoosingAndThoseAfterItMoveDown)
{
    run_in_fresh_process([] {
        SelectionWorld w({0, 0, 0, 0});
        auto screen = w.open_and_settle();
        w.tap(&Pad::a, 1);
        w.tap(&Pad::a, 2);
        ASSERT_EQ(online::get_assigned_player_count(), 3);
        // The same button again from a pad that has already joined is a select, no longer a join.
        w.tap(&Pad::a, 2);  // player 2 chooses its character
        EXPECT_EQ(w.player(2).innerPlayableIndex, w.user(2).menuEntryId + 1);
        // Kept from before the shift: both the choice and the cursor have to turn up unchanged in
        // slot 1 once player 1 has left.
        const int32_t chosen = w.player(2).innerPlayableIndex;
        const int32_t cursor = w.user(2).menuEntryId;

        // Player 1 has joined but not chosen, so its back button gives up the slot. Player 2 moves
        // from slot 2 to slot 1, which keeps the assigned slots without a gap.
        w.tap(&Pad::b, 1);
        EXPECT_EQ(online::get_assigned_player_count(), 2);
        EXPECT_EQ(w.player(1).innerPlayableIndex, chosen);
        EXPECT_EQ(w.user(1).menuEntryId, cursor);
        // The slot that was moved down is cleared; otherwise the choice would stand in two slots
        // at once.
        EXPECT_EQ(w.player(2).innerPlayableIndex, 0);
        EXPECT_EQ(program::mainMenu.TopScreen(), screen);

        w.tap(&Pad::b, 0);  // the main player cannot drop out: it leaves the screen
        EXPECT_TRUE(program::mainMenu.IsEmpty());
        // Leaving also sets the replicated menu back to the main menu, which is separate from
        // taking the screen off the stack.
        EXPECT_NE(dynamic_cast<MetaGameGlobalState::Menu::MainMenu*>(online::GlobalState()->currentMenu.get()), nullptr);
    });
}

TEST(CharacterSelection, VersusNeedsTwoPlayersAndThreeOpenTheTeamScreen)
{
    run_in_fresh_process([] {
        SelectionWorld w({0, 0, 0});
        // Uses the real versus mode in place of the counting one, because the team array filled at
        // launch belongs to it.
        auto versus = std::make_shared<GameMode::Versus>();
        online::GlobalState()->gameMode = versus;
        auto screen = w.open_and_settle();
        w.tap(&Pad::a);
        // The first tap chose the character and this one asks for the launch; the player is ready,
        // so it is the missing opponent that holds the game back.
        w.tap(&Pad::a);  // alone: never launches
        EXPECT_EQ(program::mainMenu.TopScreen(), screen);
        EXPECT_FALSE(screen->game_can_be_launched());

        w.tap(&Pad::a, 1);
        w.tap(&Pad::a, 2);
        // Both joined in the two taps before and now choose. No character here has alternate
        // moves, so choosing makes them ready.
        w.tap(&Pad::a, 1);
        w.tap(&Pad::a, 2);
        ASSERT_TRUE(screen->game_can_be_launched());
        w.tap(&Pad::a, 0);
        ASSERT_NE(MenuWorld::top<program::VersusAssignTeamScreen>(), nullptr);
        EXPECT_TRUE(program::mainMenu.TopScreen()->isPopup);
        // All four slots get a team of their own, 0 to 3, although three players take part.
        ASSERT_EQ(versus->teamArray.Length(), 4);
        for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(versus->teamArray[i], i);
        EXPECT_EQ(program::mainMenu.ScreenCount(), 2);  // character selection stays below

        // In the demo configuration three players start at once.
        program::mainMenu.remove_screen(program::mainMenu.TopScreen());
        // Set while the selection screen is already open and still obeyed, so the flag is read at
        // the launch and not when the screen is built.
        w.world.root->metaGameConfig->demoMode = true;
        w.tap(&Pad::a, 0);
        EXPECT_EQ(MenuWorld::top<program::VersusAssignTeamScreen>(), nullptr);
        // Checks just that this screen has left the stack, and leaves open what else the start of
        // a versus game may put there.
        const auto& screens = program::mainMenu.screenList;
        EXPECT_EQ(std::find(screens.begin(), screens.end(), screen), screens.end());  // left for the game
    });
}

TEST(CharacterSelection, BackAsksBeforeLeavingALobbyOnAClientOrAHostWhoseLobbyWasMadeHere)
{
    run_in_fresh_process([] {
        SelectionWorld w({0, 0});
        // `mode` is the online mode at the moment back is pressed, and `offlineWhenBuilt` says
        // whether the screen was opened offline. Of the two host rows, the one with it set asks
        // first: there the lobby came into being under this screen, and going back would end it.
        const struct {
            const char* what;
            online::GlobalModeEnum mode;
            bool offlineWhenBuilt;
            bool asks;
        } cases[] = {{"client", online::GlobalModeEnum::client, false, true},
                     {"host of a lobby made from this screen", online::GlobalModeEnum::host, true, true},
                     {"host of a running lobby session", online::GlobalModeEnum::host, false, false},
                     {"offline", online::GlobalModeEnum::offline, true, false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // Goes offline and clears the stack first, since an earlier row may have left its
            // message box and selection screen there. Each row then opens its screen under the
            // same conditions.
            online::set_GlobalMode(online::GlobalModeEnum::offline);
            program::mainMenu.remove_all_screens();
            auto screen = w.open_and_settle();
            // Sets the flag by hand, so a row can stand for a running session without one being
            // created.
            screen->offlineWhenScreenWasCreated = c.offlineWhenBuilt;
            online::set_GlobalMode(c.mode);
            w.tap(&Pad::b);
            if (c.asks) {
                ASSERT_NE(MenuWorld::top<program::MessageBoxScreen>(), nullptr);
                // Searches for the key inside the text, so the test does not depend on what
                // surrounds it.
                EXPECT_NE(gui_context::messageBoxText.str().find("QUIT_ONLINE_SESSION_PROMPT"), std::string::npos);
                // The selection stays under the box: nothing is left until the question is
                // answered.
                EXPECT_EQ(program::mainMenu.ScreenCount(), 2);
            } else {
                EXPECT_TRUE(program::mainMenu.IsEmpty());
            }
        }
    });
}

TEST(CharacterSelection, FriendlyFireTogglesInMultiplayerAndBecomesTheDefault)
{
    run_in_fresh_process([] {
        SelectionWorld w({0, 0});
        auto screen = w.open_and_settle();
        // Compares with the value found at the start, so the test holds whichever way the setting
        // begins.
        const bool before = online::GlobalState()->friendlyFireEnabled;
        w.tap(&Pad::y);  // one player: not multiplayer
        EXPECT_EQ(online::GlobalState()->friendlyFireEnabled, before);
        w.tap(&Pad::a, 1);
        w.tap(&Pad::y);
        EXPECT_EQ(online::GlobalState()->friendlyFireEnabled, !before);
        // The toggle changes the running session and the stored configuration together.
        EXPECT_EQ(program::config->defaultFriendlyFire, !before);
    });
}

TEST(CharacterSelection, PeerCursorsAndPalettesOutsideTheCharactersAreClampedWithALogLine)
{
    run_in_fresh_process([] {
        SelectionWorld w({1, 0});
        auto screen = w.open_and_settle();
        const LogLinesSince log;
        // With two characters the valid cursors are 0 and 1, so 57 becomes 1 and the choice reads
        // 1 + 1 = 2. Palette 9 falls to 0, because C1 has one look.
        w.user(0).menuEntryId = 57;
        w.player(0).playablePalette = 9;
        screen->on_menu_event(0, PlayerUserData::MenuEventEnum::select);
        EXPECT_EQ(w.player(0).innerPlayableIndex, 2);  // the last character
        EXPECT_EQ(w.player(0).playablePalette, 0);     // C1 has no skins
        const auto lines = log.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.find("slot 0: character cursor 57") != std::string::npos; }));
        // Sent with a palette event instead of a select, to show that clamping the cursor does not
        // depend on choosing.
        w.user(0).menuEntryId = -3;
        screen->on_menu_event(0, PlayerUserData::MenuEventEnum::paletteUp);
        EXPECT_EQ(w.user(0).menuEntryId, 0);
        // A replicated confirmation array of another length is made four long.
        auto* menu = dynamic_cast<MetaGameGlobalState::Menu::CharacterSelection*>(online::GlobalState()->currentMenu.get());
        menu->alternateMoveConfirmed = Array<bool>(1);
        // Takes the earlier choice back, so this select counts as choosing again, the step that
        // writes to the confirmation array. With room for one entry, that array would be too short
        // for the four slots.
        w.player(0).innerPlayableIndex = 0;
        screen->on_menu_event(0, PlayerUserData::MenuEventEnum::select);
        EXPECT_EQ(menu->alternateMoveConfirmed.Length(), 4);
    });
}

}  // namespace

namespace {

TEST(CharacterSelection, AClientFollowsTheHostsSelectionAndItsChoicesStayMenuEvents)
{
    run_in_fresh_process([] {
        SelectionWorld w({0, 0, 0});
        // Set before the menu is followed, so that the screen opened by follow_host_menu() is a
        // client's.
        online::set_GlobalMode(online::GlobalModeEnum::client);
        auto menu = std::make_shared<MetaGameGlobalState::Menu::CharacterSelection>();
        menu->alternateMoveConfirmed = Array<bool>(4);
        // Built by hand to stand for the state a host replicates; follow_host_menu() opens the
        // screen that matches it.
        online::GlobalState()->currentMenu = menu;
        w.user(1).menuEntryId = 0;  // another player's cursor rests on the first character
        program::follow_host_menu();
        auto screen = std::dynamic_pointer_cast<program::CharacterSelectionScreen>(program::mainMenu.TopScreen());
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->isClient);
        EXPECT_EQ(w.user(0).menuEntryId, 1);  // moved on to a character nobody hovers
        program::follow_host_menu();          // the same menu: the screen stays
        EXPECT_EQ(program::mainMenu.TopScreen(), screen);

        w.ticks(program::CharacterSelectionScreen::inputDelayTicks);
        w.world.pads->pads[0].a = true;
        // Runs input and menus without the hand-over that tick() does in between, so the select is
        // still waiting in the user data, where the next line can read it.
        input::update(true);
        program::mainMenu.update();
        EXPECT_EQ(w.user(0).menuEvent, PlayerUserData::MenuEventEnum::select);
        EXPECT_EQ(w.player(0).innerPlayableIndex, 0);  // only the host chooses
        EXPECT_FALSE(screen->game_can_be_launched());

        // The host's choices arrive in the replicated state; the client hears them.
        w.world.pads->pads[0].a = false;
        w.tick();
        w.world.events();
        // Writes the two changes straight into the shared state, as if they had come from the
        // host; the screen notices them by itself during the next tick.
        online::GlobalState()->friendlyFireEnabled = !online::GlobalState()->friendlyFireEnabled;
        w.player(0).innerPlayableIndex = 1;
        w.tick();
        // Read once into a local, since reading empties the record and two sounds are looked for
        // in it.
        const auto heard = w.world.events();
        const auto times = [&](const char* name) { return std::count(heard.begin(), heard.end(), name); };
        // The name depends on the new value: switching friendly fire on sounds as a step to the
        // left, switching it off as one to the right.
        EXPECT_EQ(times(online::GlobalState()->friendlyFireEnabled ? "menu_option_change_left" : "menu_option_change_right"), 1);
        EXPECT_EQ(times("gui_character_select_c0"), 1);
        w.tick();
        EXPECT_EQ(w.count("gui_character_select_c0"), 0);  // once, when it changed
    });
}

}  // namespace

namespace {

TEST(CharacterSelection, SevenCharactersInTheMainGridWidenItsLayout)
{
    run_in_fresh_process([] {
        SelectionWorld w({0, 0, 0, 0, 0, 0, 0});
        // Returned as the base pointer, because childArray mixes containers, a sprite and a quad.
        auto container = [](const char* name) {
            auto node = std::make_shared<GuiContainerData>();
            node->name = name;
            return std::static_pointer_cast<GuiNodeData>(node);
        };
        auto shadow = std::make_shared<GuiSpriteData>();
        shadow->name = "SELECTION_GRID_SHADOW";
        auto pressA = std::make_shared<GuiQuadData>();
        pressA->name = "PRESS_A_BG";
        auto layout = std::make_shared<GuiContainerData>();
        layout->name = "character_select";
        // The screen finds these nodes by name, so the names must stay as they are; only the parts
        // that the wide layout touches are built.
        layout->childArray = {container("SELECTION_GRID_0"), container("SELECTION_GRID_0_BASE"), shadow,
                              container("SELECTION_GRID_1"), container("SELECTION_GRID_2"), pressA};
        // The path and the asset are both in place before open(), so the screen has a layout to
        // build from.
        w.world.root->globals->characterSelectionScreenGui.set_Path(String("GUI/CharacterSelect"));
        test_support::put_asset("GUI/CharacterSelect", std::static_pointer_cast<GuiNodeData>(layout));
        auto screen = w.open();
        // One tick is enough: the layout does not wait for the input delay to pass.
        w.tick();
        ASSERT_NE(screen->find_gui_node("SELECTION_GRID_1"), nullptr);
        // The offsets are those of grid_side_offset(7), outwards on both sides and compared
        // exactly. The scales below use a float comparison, because 1.4 has no exact binary form.
        EXPECT_EQ(screen->find_gui_node("SELECTION_GRID_1")->_posOffset.x, -107.0f);
        EXPECT_EQ(screen->find_gui_node("SELECTION_GRID_2")->_posOffset.x, 107.0f);
        EXPECT_FLOAT_EQ(screen->find_gui_node("SELECTION_GRID_SHADOW")->_scale.x, 1.4f);
        EXPECT_FLOAT_EQ(screen->find_gui_node("PRESS_A_BG")->_scale.x, 1.4f);
    });
}

}  // namespace

namespace {

TEST(CharacterSelection, ATickOfBrowsingPlayersAndAMovePanelAllocatesNothingOnceWarm)
{
    run_in_fresh_process([] {
        SelectionWorld w({2, 2, 0, 0});
        auto& playables = w.world.root->metaGameConfig->playableCharacterArray;
        for (int32_t i = 0; i < playables.Length(); ++i) {
            // Joins the four characters in a ring: the left of 0 is (0 + 3) % 4 = 3 and the right
            // of 3 is (3 + 1) % 4 = 0. A held direction therefore finds no edge and keeps the
            // cursor moving through the whole measurement.
            playables[i]->menuLeftId = (i + 3) % 4;
            playables[i]->menuRightId = (i + 1) % 4;
        }
        for (int32_t i = 0; i < playables.Length(); ++i) {
            // Two available moves per character give the move panel two open entries to walk
            // between; with one, the walk would come back to where it was.
            playables[i]->blitz = move(0);
            playables[i]->neutralSpecial = move(0);
        }
        auto screen = w.open_and_settle();
        w.tap(&Pad::a, 1);
        w.tap(&Pad::a, 2);
        w.tap(&Pad::a, 2);  // player 2 chooses: its move panel opens
        ASSERT_TRUE(screen->is_in_alt_move_menu(2));
        w.world.pads->pads[0].dpadRight = true;  // player 0 keeps browsing, player 1 steps its palette while warming
        w.world.pads->pads[2].dpadDown = true;   // player 2 walks its move panel
        // These ticks let buffers and caches grow to their working size, so that the measured
        // ticks show the steady state.
        for (int32_t tick = 0; tick < 60; ++tick) {
            // Down on even ticks and up on odd ones, so every second tick brings a new press.
            w.world.pads->pads[1].rightShoulder = tick % 2 == 0;
            w.tick();
        }
        // Measured: player 0's repeated moves, each sending a palette reset the
        // master handles, and player 2's walk down its moves. (A palette press
        // or a checkbox flip posts "menu_option_change_left", whose name the
        // recording sound engine copies to the heap.)
        w.world.pads->pads[1].rightShoulder = false;
        const int32_t first = screen->subMenuFirstId[2];
        // Without these two flags, a menu that had stopped moving would also pass with zero
        // allocations.
        bool onFirst = false, onSecond = false;
        // Created last before the loop, so that none of the setup is counted.
        AllocationCounter counter;
        for (int32_t tick = 0; tick < 120; ++tick) {
            w.tick();
            onFirst = onFirst || w.user(2).moveEntryId == first;
            onSecond = onSecond || w.user(2).moveEntryId == first + 1;
        }
        EXPECT_EQ(counter.count(), 0u);
        EXPECT_TRUE(onFirst && onSecond);  // the walk went between its two moves
        EXPECT_TRUE(screen->is_in_alt_move_menu(2));
    });
}

}  // namespace

namespace {

TEST(CharacterSelection, TheKeyboardJoinsAsInputSourceFourAndChoosesLikeAPad)
{
    run_in_fresh_process([] {
        SelectionWorld w({0, 0});
        auto screen = w.open_and_settle();
        // The keyboard's counterpart of tap(): one tick with Enter held, and one with no key held
        // that hands the event over.
        const auto enter = [&] {
            w.world.pads->hold({KeyboardKeyEnum::Enter});
            w.tick();
            w.world.pads->hold({});
            w.tick();
        };
        enter();
        // The first Enter adds a player beside the pad's. The pads are sources 0 to 3, so the
        // keyboard follows as 4, and it is mapped to player 1.
        ASSERT_EQ(online::get_assigned_player_count(), 2);
        EXPECT_EQ(online::get_local_player_id_from_controller_id(4), 1);
        enter();
        // Compared with the cursor instead of a fixed number, because joining picks the character
        // the cursor starts on.
        EXPECT_EQ(w.player(1).innerPlayableIndex, w.user(1).menuEntryId + 1);
        EXPECT_EQ(w.player(0).innerPlayableIndex, 0);  // the pad's player is untouched
    });
}

}  // namespace

namespace {

TEST(CharacterSelection, EachPlayersPanelShowsTheLookItHoversWithSkinArrowsWhileBrowsing)
{
    run_in_fresh_process([] {
        SelectionWorld w({1, 0});
        // Changes the data that the constructor has already put in the cache, before the screen
        // opens and reads it.
        asset_cache::try_get_asset_in_cache<CharacterData>("Characters/C0")->spriteDataRef.set_Path(String("AnimatedSprites/C0"));
        w.world.root->metaGameConfig->playableCharacterArray[0]->alternateSkinArray[0]->skin.set_Path(String("AnimatedSprites/C0_Alt"));
        auto look = std::make_shared<GuiAnimatedSpriteData>();
        look->name = "SELECTED_CHARACTER";
        auto arrow = [](const char* name) {
            auto node = std::make_shared<GuiSpriteData>();
            node->name = name;
            return std::static_pointer_cast<GuiNodeData>(node);
        };
        auto panel = std::make_shared<GuiContainerData>();
        panel->name = "panel";
        panel->childArray = {std::static_pointer_cast<GuiNodeData>(look), arrow("BTN_SKIN_PREV"), arrow("BTN_SKIN_NEXT")};
        test_support::put_asset("GUI/PlayerPanel", std::static_pointer_cast<GuiNodeData>(panel));
        // The panel is not a direct child of the slot: the slot carries a spawner component, which
        // creates the panel from its own asset. The lookup below follows the same path.
        auto spawner = std::make_shared<GuiNodeSpawnerData>();
        spawner->guiNodeRef.set_Path(String("GUI/PlayerPanel"));
        auto slot = std::make_shared<GuiContainerData>();
        slot->name = "PLAYER_SLOT_0";
        slot->componentArray = {std::static_pointer_cast<GuiComponentData>(spawner)};
        auto layout = std::make_shared<GuiContainerData>();
        layout->name = "character_select";
        layout->childArray = {std::static_pointer_cast<GuiNodeData>(slot)};
        w.world.root->globals->characterSelectionScreenGui.set_Path(String("GUI/CharacterSelect"));
        test_support::put_asset("GUI/CharacterSelect", std::static_pointer_cast<GuiNodeData>(layout));

        auto screen = w.open_and_settle();
        // Goes from the slot to its spawner, to the spawned panel, to the named node, and gives
        // null if a step is missing. It searches anew on each call, so no pointer is kept across
        // ticks.
        const auto node = [&](const char* name) -> GuiNodeInstance* {
            auto* slotNode = screen->find_gui_node("PLAYER_SLOT_0");
            auto* spawned = slotNode ? slotNode->find_component<GuiNodeSpawnerInstance>() : nullptr;
            return spawned && spawned->instance ? spawned->instance->find_node_in_children(name) : nullptr;
        };
        // A missing node yields a text of its own, so a failure shows whether the node was absent
        // or had the wrong look.
        const auto shown_look = [&] {
            auto* sprite = dynamic_cast<GuiAnimatedSpriteInstance*>(node("SELECTED_CHARACTER"));
            return sprite ? std::string(sprite->_animatedSpriteDataOverride.Path().view_or_empty()) : "<no node>";
        };
        w.tick();
        EXPECT_EQ(shown_look(), "AnimatedSprites/C0");
        ASSERT_NE(node("BTN_SKIN_PREV"), nullptr);
        EXPECT_FALSE(node("BTN_SKIN_PREV")->_isHidden);
        EXPECT_FALSE(node("BTN_SKIN_NEXT")->_isHidden);
        // Palette 1 stands for the first entry of alternateSkinArray, palette 0 being the
        // character's own sprite, so the panel should switch to the skin's path.
        w.tap(&Pad::rightShoulder);
        w.tick();
        EXPECT_EQ(shown_look(), "AnimatedSprites/C0_Alt");
        w.tap(&Pad::a);  // chosen: the look stays, the arrows go
        w.tick();
        EXPECT_EQ(shown_look(), "AnimatedSprites/C0_Alt");
        EXPECT_TRUE(node("BTN_SKIN_PREV")->_isHidden);
        EXPECT_TRUE(node("BTN_SKIN_NEXT")->_isHidden);
    });
}

}  // namespace

namespace {

TEST(CharacterSelection, TheLaunchTakesTheStorySaveSlotsBelowItOffTheStack)
{
    run_in_fresh_process([] {
        SelectionWorld w({0});
        const TempFolder data;  // the slots screen looks into the data folder
        platform::set_data_folder_for_tests(data.path().string());
        auto& difficulties = w.world.root->metaGameConfig->campaignDifficultyModeArray;
        // Three difficulties with real objects behind them are in place before the slots screen is
        // built.
        difficulties = Array<std::shared_ptr<MetaGameConfigData::CampaignDifficultyMode>>(3);
        for (auto& difficulty : difficulties) difficulty = std::make_shared<MetaGameConfigData::CampaignDifficultyMode>();
        program::mainMenu.add_screen(std::make_shared<program::StorySaveSlotScreen>());
        // Has to come after the slots screen is added: set earlier, the counting mode would be
        // replaced, and `starts` would stay at 0.
        online::GlobalState()->gameMode = w.mode;  // the slots screen sets up a story of its own
        auto screen = w.open_and_settle();
        // The selection lies on top of the slots screen, so the launch has two screens to clear,
        // not just its own.
        ASSERT_EQ(program::mainMenu.ScreenCount(), 2);
        w.tap(&Pad::a);  // chosen, no moves: ready
        w.tap(&Pad::a);  // launched
        EXPECT_EQ(w.mode->starts, 1);
        EXPECT_TRUE(program::mainMenu.IsEmpty());
        // Ends the override while the temporary folder still exists; `data` is destroyed when the
        // body returns.
        platform::set_data_folder_for_tests(std::nullopt);
    });
}

}  // namespace
