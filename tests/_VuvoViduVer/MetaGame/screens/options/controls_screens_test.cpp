// The pad and keyboard binding screens and the how-to-play pages on the
// main-menu stack with scripted pads and keys: a press bound and swapped
// with the action that had it (hidden legacy bindings included), waits that
// hold the screen open, the legacy switch and reset, the star-move rule, and
// the pages turned by select.
#include "_VuvoViduVer/MetaGame/screens/options/controls_config_screen.h"
#include "_VuvoViduVer/MetaGame/screens/how_to_play_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/keyboard_config_screen.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/screens/title_screen.h"
#include "gui/gui_node_instance.h"
#include "schema/configuration.h"
#include "schema/game_condition.h"
#include "schema/gui/gui_node_kinds.h"
#include "support/alloc_counter.h"
#include "support/fresh_process.h"
#include "support/test_save_folder.h"

#include "_VuvoViduVer/MetaGame/menu_world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Pad = platform_strict::FrameworkPadState;
using Button = GamePadButtonEnum;
using PadConfig = Configuration::GamePadConfig;

// Screen and stack share ownership of the returned object, so a test can still compare with
// screen.get() or read fields after the stack has let the screen go. The mode and bindings a test
// wants shown at opening have to be in program::config before this call.
std::shared_ptr<program::ControlsConfigScreen> open_pads(MenuWorld& world)
{
    auto screen = std::make_shared<program::ControlsConfigScreen>();
    program::mainMenu.add_screen(screen);
    world.ticks(4);  // each pad's cursor reaches its own block
    return screen;
}

// The index of the entry reading "*" + key in pad c's block.
int32_t in_block(const program::ControlsConfigScreen& screen, int32_t pad, const std::string& key)
{
    // The four pads share one flat entry list in runs of 14, so pad 2 owns indexes 28 to 41.
    // Searching inside one run matters because the same keys occur in each pad's block. The
    // leading "*" is how a key without a text in the table is shown, so the search works as long
    // as the test adds no text for that key.
    for (int32_t i = 14 * pad; i < 14 * (pad + 1); ++i)
        if (screen.entry_at(i)->text.view_or_empty() == "*" + key) return i;
    // ASSERT macros need a void function, so a miss is recorded as a non-fatal failure and the
    // caller goes on with -1 as its index.
    ADD_FAILURE() << key << " is not in pad " << pad << "'s block";
    return -1;
}

// Reads the eight entries whose content depends on legacy mode. They start at 14 * pad + 4 on the
// pad screen and at 8 on the keyboard screen, and a null text reads as empty, which lets blank
// slots compare equal to "".
std::vector<std::string> middle_texts(const program::MenuScreen& screen, int32_t start)
{
    std::vector<std::string> texts;
    for (int32_t i = start; i < start + 8; ++i) texts.emplace_back(screen.entry_at(i)->text.view_or_empty());
    return texts;
}

// Both sets fill exactly eight slots, padded with blanks, so switching modes changes what the
// entries say but not how many there are. The position of each blank is part of what is compared.
const std::vector<std::string> normalSet = {"*CTRL_PICKUP", "*CTRL_BACK_ATTACK", "*CTRL_STAR_MOVE", "",
                                            "*CTRL_BATT_W_BACK_ATT", "*CTRL_BATT_W_JMP_ATT", "*CTRL_SMOVE_W_PCK_SPE",
                                            "*CTRL_SMOVE_W_SMOVE"};
const std::vector<std::string> legacySet = {"", "", "*CTRL_PICKUP", "*CTRL_THROW", "*CTRL_BACK_ATTACK",
                                            "*CTRL_STAR_MOVE", "", ""};

// Looks the record up through program::config on each call. Tests replace the whole configuration
// or its pad array, so a reference kept from before such a replacement would no longer be the
// record the screens use.
PadConfig& pad_config(int32_t pad)
{
    return *program::config->gamePadConfigArray[pad];
}

// Each case selects an entry with A, checks that the pad is now waiting, presses one button and
// compares the bindings with a default record changed in just the places the swap should touch.
// The defaults behind the cases are jump on A, attack on X, pickup on B and star move on RB.
TEST(ControlsConfig, APressIsBoundAndTheActionThatHadItTakesTheOldButton)
{
    run_in_fresh_process([] {
        MenuWorld world;
        const struct Case {
            int32_t pad;
            bool legacy;
            const char* entry;
            // A pointer to member lets the table name the button to press while the pad it is
            // pressed on comes from the same row.
            bool Pad::*press;
            PadConfig expected;
        } cases[] = {
            // X: jump takes X, attack (which had X) takes A.
            {0, false, "CTRL_JUMP", &Pad::x, [] { PadConfig c; c.jump = Button::X_Square_Y_LeftButton; c.attack = Button::A_Cross_B_DownButton; return c; }()},
            // The cancel button binds like any other; pickup gets the old attack button.
            {1, false, "CTRL_ATTACK", &Pad::b, [] { PadConfig c; c.attack = Button::B_Circle_A_RightButton; c.pickupThrow = Button::X_Square_Y_LeftButton; return c; }()},
            // In legacy mode the hidden star-move binding takes part.
            {1, true, "CTRL_JUMP", &Pad::rightShoulder, [] { PadConfig c; c.ctrlOptionLegacyMode = true; c.jump = Button::RB_R1_R; c.starMove = Button::A_Cross_B_DownButton; return c; }()},
            // A button nobody had.
            {3, false, "CTRL_SPECIAL", &Pad::leftTrigger, [] { PadConfig c; c.specialAttack = Button::LT_L2_ZL; return c; }()},
        };
        for (const Case& c : cases) {
            // A new record per case keeps one swap from feeding the next. It is installed, and its
            // mode set, before the screen opens because the screen chooses its middle entries from
            // the mode.
            program::config = std::make_shared<Configuration>();
            pad_config(c.pad).ctrlOptionLegacyMode = c.legacy;
            auto screen = open_pads(world);
            screen->selectedEntryByController[static_cast<size_t>(c.pad)] = in_block(*screen, c.pad, c.entry);
            // The hash stands in for the whole record here. In the CTRL_ATTACK case, binding the
            // selecting press itself would put attack on A and jump on X, and the comparison after
            // the first tap would show it.
            const int32_t before = pad_config(c.pad).GetHashCode();
            tap(world, &Pad::a, c.pad);
            EXPECT_TRUE(screen->waitingForInputArray[static_cast<size_t>(c.pad)]) << c.entry;
            EXPECT_EQ(pad_config(c.pad).GetHashCode(), before) << "nothing bound by the select itself";
            // While the pad waits, this press is taken as a binding and loses its usual menu
            // meaning. That is why B in the second case moves pickup to X and leaves the screen
            // open.
            tap(world, c.press, c.pad);
            EXPECT_FALSE(screen->waitingForInputArray[static_cast<size_t>(c.pad)]);
            const PadConfig& got = pad_config(c.pad);
            // The bindings are compared one by one so that a failure names the action that went
            // wrong. For the LT case the expected record differs from the defaults in the special
            // attack alone, as there was no other owner to receive its old button.
            EXPECT_EQ(got.jump, c.expected.jump) << c.entry;
            EXPECT_EQ(got.attack, c.expected.attack) << c.entry;
            EXPECT_EQ(got.specialAttack, c.expected.specialAttack) << c.entry;
            EXPECT_EQ(got.pickupThrow, c.expected.pickupThrow) << c.entry;
            EXPECT_EQ(got.backAttack, c.expected.backAttack) << c.entry;
            EXPECT_EQ(got.starMove, c.expected.starMove) << c.entry;
            EXPECT_EQ(got.ctrlOptionLegacyMode, c.expected.ctrlOptionLegacyMode) << c.entry;
            EXPECT_EQ(MenuWorld::top<program::ControlsConfigScreen>(), screen.get()) << "the screen stays";
            program::mainMenu.remove_all_screens();
        }
    });
}

// A wait belongs to one pad but holds the screen for every pad. The test starts a wait on pad 2,
// tries to leave with pad 0, ends the wait by moving pad 2's cursor, and then leaves with pad 0.
TEST(ControlsConfig, NoPadLeavesWhileAnotherWaitsAndMovingStopsTheWait)
{
    run_in_fresh_process([] {
        TestSaveFolder saves;
        MenuWorld world;
        // With this text in place the back prompt reads "Back" when leaving is possible. During a
        // wait the prompt is null, so the two states can be told apart.
        world.root->add_texts("en", {{"BTN_BACK", "Back"}});
        auto screen = open_pads(world);
        EXPECT_EQ(screen->bMenuAction.str(), "Back");
        screen->selectedEntryByController[2] = in_block(*screen, 2, "CTRL_JUMP");
        tap(world, &Pad::a, 2);
        ASSERT_TRUE(screen->waitingForInputArray[2]);
        EXPECT_TRUE(screen->bMenuAction.is_null());
        // Pad 0 is not waiting itself, so its B would normally close the screen. The missing
        // Config.txt confirms that the refused exit did not save either.
        tap(world, &Pad::b, 0);
        EXPECT_EQ(MenuWorld::top<program::ControlsConfigScreen>(), screen.get());
        EXPECT_FALSE(std::filesystem::exists(saves.path("Config.txt")));

        // A direction is not a bindable press: it ends the wait and leaves jump on A, its default.
        tap(world, &Pad::dpadDown, 2);
        EXPECT_FALSE(screen->waitingForInputArray[2]);
        EXPECT_EQ(pad_config(2).jump, Button::A_Cross_B_DownButton);
        EXPECT_EQ(screen->bMenuAction.str(), "Back");
        // Events gathered so far are dropped, so the "menuBack" looked for below has to come from
        // the B press that really closes the screen.
        world.events();
        tap(world, &Pad::b, 0);
        EXPECT_EQ(MenuWorld::top<program::ControlsConfigScreen>(), nullptr);
        // Config.txt appears on leaving, which is the moment this screen saves.
        EXPECT_TRUE(std::filesystem::exists(saves.path("Config.txt")));
        const auto events = world.events();
        EXPECT_NE(std::find(events.begin(), events.end(), "menuBack"), events.end());
    });
}

// Switches pad 3 to legacy mode and back, checking the middle entries, the cursor's path around
// them and the bound values at each stage.
TEST(ControlsConfig, TheLegacySwitchExchangesTheMiddleEntriesWhichTheCursorThenSkips)
{
    run_in_fresh_process([] {
        MenuWorld world;
        auto screen = open_pads(world);
        // 14 * 3 + 4 = 46, so pad 3's changing slots are 46 to 53.
        const int32_t middle = 14 * 3 + 4;
        // A value other than the default, set so that the last check can tell whether the rebuilt
        // entry reads the pad's record or has fallen back to a default.
        pad_config(3).backAttack = Button::LB_L1_L;
        EXPECT_EQ(middle_texts(*screen, middle), normalSet);

        screen->selectedEntryByController[3] = in_block(*screen, 3, "CTRL_LEGACY");
        tap(world, &Pad::a, 3);
        EXPECT_TRUE(pad_config(3).ctrlOptionLegacyMode);
        EXPECT_EQ(middle_texts(*screen, middle), legacySet);
        EXPECT_EQ(middle_texts(*screen, 4), normalSet) << "pad 0 keeps its own set";
        // Four blocks of 14 make 56. The switch exchanges entries in place, since inserting or
        // removing one would shift the blocks of the pads after it.
        EXPECT_EQ(screen->entry_count(), 56);
        // From "CTRL_SPECIAL" down, the explanation is walked past to the rumble.
        screen->selectedEntryByController[3] = in_block(*screen, 3, "CTRL_SPECIAL");
        // One press crosses the whole run of explanation entries, those with a text as well as the
        // blank ones, and the press up that follows shows the skip working in both directions.
        tap(world, &Pad::dpadDown, 3);
        EXPECT_EQ(screen->selectedEntryByController[3], in_block(*screen, 3, "CTRL_RUMBLE"));
        tap(world, &Pad::dpadUp, 3);
        EXPECT_EQ(screen->selectedEntryByController[3], in_block(*screen, 3, "CTRL_SPECIAL"));

        screen->selectedEntryByController[3] = in_block(*screen, 3, "CTRL_LEGACY");
        tap(world, &Pad::a, 3);
        EXPECT_FALSE(pad_config(3).ctrlOptionLegacyMode);
        EXPECT_EQ(middle_texts(*screen, middle), normalSet);
        // Slot middle + 1 is "CTRL_BACK_ATTACK" in the normal set. Its value still has to be LB
        // after two switches, because the mode alone changes and the bindings are kept.
        EXPECT_EQ(screen->entry_at(middle + 1)->ValueIndex(), static_cast<int32_t>(Button::LB_L1_L)) << "same values";
        program::mainMenu.remove_all_screens();
    });
}

// Starts from a pad with mode, rumble, a binding and an option all changed, and expects the reset
// entry to bring back the same hash as a newly made record.
TEST(ControlsConfig, ResetRestoresEveryDefaultAndLeavesLegacyMode)
{
    run_in_fresh_process([] {
        MenuWorld world;
        program::config = std::make_shared<Configuration>();
        // This reference is read again after the reset, so the checks hold only if the reset
        // writes into the existing record instead of putting another one in the array.
        PadConfig& pad = pad_config(1);
        pad.ctrlOptionLegacyMode = true;
        pad.rumbleAmount = 30;
        pad.jump = Button::LT_L2_ZL;
        pad.ctrlOptionBackAttackWithJumpX = false;
        auto screen = open_pads(world);
        // Slots 18 to 25 belong to pad 1. Legacy mode was set before opening, so the screen has to
        // start with the legacy texts, and the reset then has to exchange them as well as change
        // the flag.
        EXPECT_EQ(middle_texts(*screen, 14 + 4), legacySet);
        screen->selectedEntryByController[1] = in_block(*screen, 1, "CTRL_RESET");
        tap(world, &Pad::a, 1);
        EXPECT_EQ(pad.GetHashCode(), PadConfig().GetHashCode());
        EXPECT_FALSE(pad.ctrlOptionLegacyMode);
        EXPECT_EQ(pad.rumbleAmount, 100);
        EXPECT_EQ(middle_texts(*screen, 14 + 4), normalSet);
        program::mainMenu.remove_all_screens();
    });
}

// A star move can be done with its own button or with pickup and special together. Turning off the
// one way still on turns the other on, and the test goes through this in both directions.
TEST(ControlsConfig, OneWayOfDoingAStarMoveStaysOn)
{
    run_in_fresh_process([] {
        MenuWorld world;
        auto screen = open_pads(world);
        PadConfig& pad = pad_config(0);
        // The starting point has exactly one way on, the button, so that selecting its entry would
        // otherwise leave none.
        pad.ctrlOptionStarMoveWithPickupSpecial = false;
        pad.ctrlOptionStarMoveButtonActive = true;
        screen->selectedEntryByController[0] = in_block(*screen, 0, "CTRL_SMOVE_W_SMOVE");
        tap(world, &Pad::a, 0);
        EXPECT_FALSE(pad.ctrlOptionStarMoveButtonActive);
        EXPECT_TRUE(pad.ctrlOptionStarMoveWithPickupSpecial);
        // Now pickup and special is the single way left, and switching it off has to bring the
        // button back.
        screen->selectedEntryByController[0] = in_block(*screen, 0, "CTRL_SMOVE_W_PCK_SPE");
        tap(world, &Pad::a, 0);
        EXPECT_FALSE(pad.ctrlOptionStarMoveWithPickupSpecial);
        EXPECT_TRUE(pad.ctrlOptionStarMoveButtonActive);
        program::mainMenu.remove_all_screens();
    });
}

// Opening the screen completes a pad list that is too short and keeps the records already there.
// The second half calls the walk over locked entries directly, with a list that offers nowhere to
// stop.
TEST(ControlsConfig, AHandEditedPadListAndAllLockedEntriesCauseNoFault)
{
    run_in_fresh_process([] {
        MenuWorld world;
        program::config = std::make_shared<Configuration>();
        auto kept = program::config->gamePadConfigArray[0];
        kept->jump = Button::Y_Triangle_X_UpButton;
        // The list now has two places, the first holding the kept record and the second null, as
        // it might be after a hand edit.
        program::config->gamePadConfigArray = Array<std::shared_ptr<PadConfig>>(2);
        program::config->gamePadConfigArray[0] = kept;
        auto screen = open_pads(world);
        // This check is fatal because pad_config(3) below would index past the end of a shorter
        // array.
        ASSERT_EQ(program::config->gamePadConfigArray.Length(), 4);
        EXPECT_EQ(pad_config(0).jump, Button::Y_Triangle_X_UpButton);
        EXPECT_EQ(pad_config(3).jump, Button::A_Cross_B_DownButton);

        // A walk over entries that are all locked leaves the cursor where it was.
        auto list = List<std::shared_ptr<MenuEntry>>::make();
        for (int32_t i = 0; i < 3; ++i) {
            auto entry = std::make_shared<MenuEntry>(String(""));
            entry->unlockCondition = std::make_shared<GameCondition::Constant>(false, String());
            list.Add(entry);
        }
        // No entry passes its condition, so the walk has to give up after going round and return
        // index 1. Searching on until something is unlocked would not end.
        EXPECT_EQ(program::controls_config::first_unlocked(list, 1, 1), 1);
        program::mainMenu.remove_all_screens();
    });
}

// --- keyboard

std::shared_ptr<program::KeyboardConfigScreen> open_keyboard(MenuWorld& world)
{
    auto screen = std::make_shared<program::KeyboardConfigScreen>();
    program::mainMenu.add_screen(screen);
    // One tick is enough here because this screen has a single cursor, selectedMenuEntryId, and no
    // separate cursors that have to travel to their blocks.
    world.tick();
    return screen;
}

// Holds exactly these keys for one tick and none for the next. The tick without keys makes a
// following strike of the same key count as a new press.
void strike(MenuWorld& world, std::initializer_list<KeyboardKeyEnum> keys)
{
    world.pads->hold(keys);
    world.tick();
    world.pads->hold({});
    world.tick();
}

// Runs through the ways a keyboard wait can end: Escape, a key struck alone, and the pad's cancel
// button. Each has its own effect on the bindings and on whether the screen stays.
TEST(KeyboardConfig, KeysBindSwapAndWaitsStopOnEscapeOrCancel)
{
    run_in_fresh_process([] {
        TestSaveFolder saves;
        MenuWorld world;
        using Key = KeyboardKeyEnum;
        auto& keyboard = *program::config->keyboardConfig;
        auto screen = open_keyboard(world);
        ASSERT_EQ(screen->entry_count(), 17);
        ASSERT_EQ(screen->entry_at(1)->text.str(), "*CTRL_UP");
        // A failed ASSERT in a lambda leaves just the lambda, so the test body would go on after
        // it with the failure recorded.
        const auto wait_on_up = [&] {
            screen->selectedMenuEntryId = 1;
            strike(world, {Key::Enter});
            ASSERT_TRUE(screen->waitingForInput);
        };

        wait_on_up();
        // Escape ends the wait without becoming the binding, so up keeps its arrow key.
        strike(world, {Key::Escape});
        EXPECT_FALSE(screen->waitingForInput);
        EXPECT_EQ(keyboard.gameplayUp, Key::Up);

        // A key struck while another is held does not bind; struck alone it does.
        screen->selectedMenuEntryId = 1;
        // Enter is held here instead of struck, so it is still down when D arrives on the next
        // tick. With two keys down the wait goes on and nothing is bound.
        world.pads->hold({Key::Enter});
        world.tick();
        ASSERT_TRUE(screen->waitingForInput);
        world.pads->hold({Key::Enter, Key::D});
        world.tick();
        EXPECT_TRUE(screen->waitingForInput);
        EXPECT_EQ(keyboard.gameplayUp, Key::Up);
        // Both keys are released first, so that D then counts as struck alone.
        world.pads->hold({});
        world.tick();
        strike(world, {Key::D});  // D is attack's key: the two swap
        EXPECT_FALSE(screen->waitingForInput);
        EXPECT_EQ(keyboard.gameplayUp, Key::D);
        EXPECT_EQ(keyboard.attack, Key::Up);

        // Cancel while waiting stops the wait only; again, it saves and leaves.
        wait_on_up();
        // A pad can drive this screen too. During a wait its B ends just the wait, which is why
        // the file must still be absent, and the second B leaves and writes it.
        tap(world, &Pad::b, 0);
        EXPECT_FALSE(screen->waitingForInput);
        EXPECT_EQ(MenuWorld::top<program::KeyboardConfigScreen>(), screen.get());
        EXPECT_FALSE(std::filesystem::exists(saves.path("Config.txt")));
        tap(world, &Pad::b, 0);
        EXPECT_EQ(MenuWorld::top<program::KeyboardConfigScreen>(), nullptr);
        EXPECT_TRUE(std::filesystem::exists(saves.path("Config.txt")));
    });
}

// In legacy mode the star move's key is no longer offered for change, yet it still takes part in
// swaps, so one key cannot end up on two actions through a hidden entry.
TEST(KeyboardConfig, LegacyModeHidesTheNormalSetWhoseKeysStillSwap)
{
    run_in_fresh_process([] {
        MenuWorld world;
        using Key = KeyboardKeyEnum;
        auto& keyboard = *program::config->keyboardConfig;
        auto screen = open_keyboard(world);
        tap(world, &Pad::a, 0);  // "CTRL_LEGACY"
        EXPECT_TRUE(keyboard.ctrlOptionLegacyMode);
        // The keyboard's changing slots are 8 to 15, between the bindings before them and the
        // reset entry at 16, which gives the 17 entries in total.
        EXPECT_EQ(middle_texts(*screen, 8), legacySet);
        screen->selectedMenuEntryId = 5;  // "CTRL_JUMP"
        strike(world, {Key::Enter});
        // Jump starts on Space and the star move on Tab. Striking Tab gives jump Tab and hands
        // Space to the star move.
        strike(world, {Key::Tab});  // the hidden star move's key
        EXPECT_EQ(keyboard.jump, Key::Tab);
        EXPECT_EQ(keyboard.starMove, Key::Space);
        screen->selectedMenuEntryId = 16;  // "CTRL_RESET"
        tap(world, &Pad::a, 0);
        EXPECT_EQ(keyboard.GetHashCode(), Configuration::KeyboardConfig().GetHashCode());
        EXPECT_EQ(middle_texts(*screen, 8), normalSet);
        program::mainMenu.remove_all_screens();
    });
}

// Holds a direction on each pad, lets each screen run until its lazily made data exists, then
// counts allocations over 120 further ticks and expects none.
TEST(ControlsScreens, ATickAllocatesNothingOnceWarm)
{
    run_in_fresh_process([] {
        MenuWorld world;
        world.root->add_texts("en", {{"BTN_BACK", "Back"}, {"BTN_SELECT", "Select"}, {"BTN_CANCEL", "Cancel"}});
        // The table holds factories, so each screen is built only after the one before it has been
        // removed.
        const std::vector<std::pair<const char*, std::function<std::shared_ptr<program::GameScreen>()>>> screens = {
            {"pads", [] { return std::make_shared<program::ControlsConfigScreen>(); }},
            {"keyboard", [] { return std::make_shared<program::KeyboardConfigScreen>(); }},
        };
        for (const auto& [name, make] : screens) {
            program::mainMenu.add_screen(make());
            // Down stays held, so the cursor keeps moving while allocations are counted and the
            // check covers more than an idle screen.
            for (int32_t pad = 0; pad < 4; ++pad) world.pads->pads[static_cast<size_t>(pad)].dpadDown = true;
            world.ticks(60);  // every entry visited, locked ones walked past, labels made
            AllocationCounter counter;
            world.ticks(120);
            EXPECT_EQ(counter.count(), 0u) << name;
            // Released before the next screen opens, so that it does not start with a direction
            // already down.
            for (int32_t pad = 0; pad < 4; ++pad) world.pads->pads[static_cast<size_t>(pad)].dpadDown = false;
            program::mainMenu.remove_all_screens();
        }
    });
}

// --- how to play

TEST(HowToPlay, FromTheMainMenuSelectTurnsToTheAdvancedPageThenCloses)
{
    // Follows the page from its main-menu entry through both its states. The first select turns to
    // the advanced page on the same screen object and the second closes it, back to the menu that
    // opened it.
    run_in_fresh_process([] {
        MenuWorld world;
        world.root->add_texts("en", {{"HOWTO_BASIC", "Basics"}, {"HOWTO_ADVANCED", "Advanced"}});
        pass_the_title(world);
        auto* menu = MenuWorld::top<program::MainMenuScreen>();
        ASSERT_NE(menu, nullptr);
        int32_t howTo = -1;
        // The entry is found by its text, so the test does not depend on its position in the main
        // menu.
        for (int32_t i = 0; i < menu->entry_count(); ++i)
            if (menu->entry_at(i)->text.view_or_empty() == "*HOW_TO_PLAY") howTo = i;
        ASSERT_GE(howTo, 0);
        menu->selectedMenuEntryId = howTo;
        tap(world, &Pad::a, 0);
        // The main menu takes some ticks to close before the page appears. The loop stops as soon
        // as it does and gives up after 12 ticks, leaving the null check below to fail.
        for (int32_t i = 0; i < 12 && !MenuWorld::top<program::HowToPlayScreen>(); ++i) world.tick();
        auto* page = MenuWorld::top<program::HowToPlayScreen>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->screenSubTitle.str(), "Basics");
        tap(world, &Pad::b, 0);
        EXPECT_EQ(MenuWorld::top<program::HowToPlayScreen>(), page) << "cancel does nothing";
        tap(world, &Pad::a, 0);
        EXPECT_TRUE(page->advanced);
        EXPECT_EQ(page->screenSubTitle.str(), "Advanced");
        tap(world, &Pad::a, 0);
        EXPECT_EQ(MenuWorld::top<program::HowToPlayScreen>(), nullptr);
        EXPECT_EQ(MenuWorld::top<program::MainMenuScreen>(), menu);
        program::mainMenu.remove_all_screens();
    });
}

// Builds a small layout from named containers and checks which of them the screen hides for player
// 1's settings, first with a changed pad and then with no pad record.
TEST(HowToPlay, ThePageFollowsPlayerOnesControlOptions)
{
    run_in_fresh_process([] {
        MenuWorld world;
        auto layout = std::make_shared<GuiContainerData>();
        const char* names[] = {"NORMAL_MODE", "LEGACY_MODE", "star_move_one_button", "star_move_two_buttons",
                               "back_attack_one_button", "back_attack_back_plus_attack"};
        layout->childArray = Array<std::shared_ptr<GuiNodeData>>(6);
        for (int32_t i = 0; i < 6; ++i) {
            auto node = std::make_shared<GuiContainerData>();
            node->name = names[i];
            layout->childArray[i] = node;
        }
        auto pages = Array<AssetRef_s<GuiNodeData>>(2);
        // Both pages refer to the same layout, so the named nodes are found whichever page is
        // showing.
        pages[0].set_Path(String("GUI/HowToPlay"));
        pages[1].set_Path(String("GUI/HowToPlay"));
        world.root->globals->guiHowToPlay = pages;
        // The asset is stored as GuiNodeData, the type the page references are declared with.
        test_support::put_asset("GUI/HowToPlay", std::static_pointer_cast<GuiNodeData>(layout));
        pad_config(0).ctrlOptionLegacyMode = true;
        pad_config(0).ctrlOptionStarMoveWithPickupSpecial = false;
        auto screen = std::make_shared<program::HowToPlayScreen>();
        program::mainMenu.add_screen(screen);
        world.tick();
        // Legacy mode hides the normal-mode node, and with pickup and special switched off the
        // one-button star move is the one shown. The test touches no back-attack setting for the
        // last pair.
        const struct {
            const char* node;
            bool hidden;
        } expected[] = {{"NORMAL_MODE", true},           {"LEGACY_MODE", false},
                        {"star_move_one_button", false}, {"star_move_two_buttons", true},
                        {"back_attack_one_button", true}, {"back_attack_back_plus_attack", false}};
        for (const auto& e : expected) {
            GuiNodeInstance* node = screen->find_gui_node(e.node);
            ASSERT_NE(node, nullptr) << e.node;
            EXPECT_EQ(node->_isHidden, e.hidden) << e.node;
        }
        program::mainMenu.remove_all_screens();

        // A settings record without pads, edited by hand: player 1 reads a default pad.
        program::config->gamePadConfigArray = Array<std::shared_ptr<PadConfig>>(0);
        auto plain = std::make_shared<program::HowToPlayScreen>();
        program::mainMenu.add_screen(plain);
        world.tick();
        // A default pad is not in legacy mode, so the normal-mode node is visible even though the
        // pad array is empty.
        EXPECT_FALSE(plain->find_gui_node("NORMAL_MODE")->_isHidden);
        program::mainMenu.remove_all_screens();
    });
}

}  // namespace
