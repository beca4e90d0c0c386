// The menu framework on the real main-menu stack with scripted pads: key
// repeat, cursor moves and wrapping, locked entries, the delayed select, the
// cancel override, the select label per entry kind, the demo rule and the
// navigation modes; and the entries and value selectors its builders make.
// Each test runs in a fresh process (the sound engine and the session are
// process-wide).
#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"
#include "_VuvoViduVer/MetaGame/menus/message_box_screen.h"
#include "core/exceptions.h"
#include "gui/gui_context.h"
#include "schema/configuration.h"
#include "schema/game_condition.h"
#include "support/fresh_process.h"
#include "support/log_capture.h"

#include "_VuvoViduVer/MetaGame/menu_world.h"

#include <gtest/gtest.h>

namespace {

using program::MenuScreen;
using program::NavigationMode;

// A vertical list of entries E0, E1 and so on, which share one optional selection counter. The
// entries keep the raw pointer, so the counter must live as long as the screen can be selected;
// with null a select runs and counts nothing.
class ListScreen : public MenuScreen {
public:
    explicit ListScreen(int32_t count, int32_t* selections = nullptr)
    {
        for (int32_t i = 0; i < count; ++i)
            add_menu_entry(String("E" + std::to_string(i)), [selections](int32_t) {
                if (selections) ++*selections;
            }, 0);
    }
};

// The stack and the caller share the screen, so a test can still inspect it after a cancel has
// removed it from the stack.
std::shared_ptr<ListScreen> push_list(int32_t count, int32_t* selections = nullptr)
{
    auto screen = std::make_shared<ListScreen>(count, selections);
    program::mainMenu.add_screen(screen);
    return screen;
}

// Takes the list by value of one events() read. As each read moves the world's mark forward, two
// counts in a row cover separate stretches of time.
int count_of(const std::vector<std::string>& events, const std::string& name)
{
    return static_cast<int>(std::count(events.begin(), events.end(), name));
}

// A press moves at once, the first repeat comes 21 ticks later and the next ones at 6 tick
// intervals: ticks 0, 21, 27, 33 and 39 within the 40 ticks, hence five sounds.
TEST(MenuScreen, AHeldDirectionRepeatsAfter21TicksThenEvery6AndTwoHeldDirectionsCountTwice)
{
    run_in_fresh_process([] {
        MenuWorld world;
        // Fifty entries keep the cursor from wrapping, so each move shows as a changed id.
        auto screen = push_list(50);
        std::vector<int> moves;
        world.pads->pads[0].dpadDown = true;
        for (int tick = 0; tick < 40; ++tick) {
            const int32_t before = screen->selectedMenuEntryId;
            world.tick();
            if (screen->selectedMenuEntryId != before) moves.push_back(tick);
        }
        EXPECT_EQ(moves, (std::vector<int>{0, 21, 27, 33, 39}));
        EXPECT_EQ(count_of(world.events(), "menuChange"), 5);

        // Down and right held on one source (the keyboard): the counter runs
        // twice as fast, so down fires at 11, 14, 17 (counts 21, 27, 33) and
        // right, the last direction tested, wins the press tick but never repeats.
        world.pads->pads[0].dpadDown = false;
        // One tick with nothing held ends the pad's repeat, so the keyboard starts from a new
        // press.
        world.tick();
        screen->selectedMenuEntryId = 0;
        moves.clear();
        world.pads->hold({KeyboardKeyEnum::Down, KeyboardKeyEnum::Right});
        for (int tick = 0; tick < 18; ++tick) {
            const int32_t before = screen->selectedMenuEntryId;
            world.tick();
            if (screen->selectedMenuEntryId != before) moves.push_back(tick);
        }
        // At tick n the down test sees count 2n - 1, so tick 11 sees 21, tick 14 sees 27 and tick
        // 17 sees 33. Right is tested on the even counts in between and never meets these odd
        // ones. Tick 0 is missing because right wins the press, and right does not move a vertical
        // list.
        EXPECT_EQ(moves, (std::vector<int>{11, 14, 17}));
    });
}

// Moves are applied directly to a local id, without pads or ticks, so each row checks only the
// rule that turns an action and a start entry into the next entry.
TEST(MenuScreen, CursorMovesWrapAndAHorizontalMenuFollowsOnlyExplicitVerticalNeighbours)
{
    run_in_fresh_process([] {
        MenuWorld world;
        auto screen = push_list(4);
        struct Case {
            bool horizontal;
            int32_t from;
            ActionEnum action;
            int32_t expected;
        };
        // With four entries, up from 0 wraps to 3 and down from 3 wraps to 0. The sideways pair of
        // actions does this in a horizontal menu, while the actions across the menu's direction
        // leave the id as it was.
        const Case cases[] = {
            {false, 0, ActionEnum::menuUp, 3},    {false, 3, ActionEnum::menuDown, 0},
            {false, 1, ActionEnum::menuLeft, 1},  {true, 0, ActionEnum::menuUp, 0},
            {true, 2, ActionEnum::menuDown, 2},   {true, 0, ActionEnum::menuLeft, 3},
            {true, 3, ActionEnum::menuRight, 0},  {true, 1, ActionEnum::menuRight, 2},
        };
        for (const Case& c : cases) {
            screen->useLefRight = c.horizontal;
            int32_t id = c.from;
            screen->apply_action(c.action, id);
            EXPECT_EQ(id, c.expected) << c.horizontal << " " << c.from << " " << static_cast<int>(c.action);
        }
        // An explicit neighbour wins, even in a horizontal menu; one beyond the list wraps to 0.
        screen->entry_at(0)->menuUpId = 2;
        // The last row of the table left the menu horizontal, so these vertical moves can only
        // come from the explicit neighbours. Id 9 lies beyond the four entries.
        screen->entry_at(1)->menuDownId = 9;
        int32_t id = 0;
        screen->apply_action(ActionEnum::menuUp, id);
        EXPECT_EQ(id, 2);
        id = 1;
        screen->apply_action(ActionEnum::menuDown, id);
        EXPECT_EQ(id, 0);
    });
}

// On a value selector, left goes to the entry instead of the cursor, and the entry posts its own
// sound in place of the menu's.
TEST(MenuScreen, LeftOnASelectorOfAVerticalMenuStepsItsValueWithItsOwnSoundAndLeavesTheCursor)
{
    run_in_fresh_process([] {
        MenuWorld world;
        auto settings = std::make_shared<Configuration>();
        // A start value of 2 in the range 0 to 3 leaves room for a step to the left.
        settings->stageSelectDifficultyId = 2;
        auto screen = std::make_shared<MenuScreen>();
        auto& selector = screen->add_menu_entry_int(String("N"), settings, "stageSelectDifficultyId", 0, 3, 0);
        // A second entry gives the cursor somewhere to go, so a wrong cursor move would show.
        screen->add_menu_entry(String("Plain"), [](int32_t) {}, 0);
        program::mainMenu.add_screen(screen);
        // Reading the events here discards those posted while the screen was set up.
        world.events();
        world.pads->pads[0].dpadLeft = true;
        world.tick();
        world.pads->pads[0].dpadLeft = false;
        world.tick();
        EXPECT_EQ(settings->stageSelectDifficultyId, 1);
        EXPECT_EQ(screen->selectedMenuEntryId, 0);
        EXPECT_EQ(world.events(), (std::vector<std::string>{"menu_option_change_left"}));  // no menuChange

        // With this flag the selector neither steps nor sounds, and the unused press does not fall
        // through to the cursor either.
        selector.noLeftRightSelection = true;
        world.pads->pads[0].dpadLeft = true;
        world.tick();
        EXPECT_EQ(settings->stageSelectDifficultyId, 1);
        EXPECT_EQ(screen->selectedMenuEntryId, 0);
        EXPECT_TRUE(world.events().empty());
    });
}

// Each pad's press is applied on its own within a tick, so two pads take the cursor from 0 over 1
// to 2 and post two sounds.
TEST(MenuScreen, TwoPadsMovingInOneTickMoveTwiceAndSkippingLockedEntriesGivesUpAfter16Moves)
{
    run_in_fresh_process([] {
        MenuWorld world;
        auto screen = push_list(6);
        world.pads->pads[0].dpadDown = true;
        world.pads->pads[1].dpadDown = true;
        world.tick();
        EXPECT_EQ(screen->selectedMenuEntryId, 2);
        EXPECT_EQ(count_of(world.events(), "menuChange"), 2);

        world.pads->pads[0].dpadDown = false;
        world.pads->pads[1].dpadDown = false;
        world.tick();
        screen->selectedMenuEntryId = 0;
        screen->skipLockedEntries = true;
        // Only entry 0 stays unlocked. A step down then passes the five locked entries and comes
        // back to where it began.
        for (int32_t i = 1; i < 6; ++i) screen->entry_at(i)->unlockCondition = std::make_shared<GameCondition::Constant>(false, String());
        world.pads->pads[0].dpadDown = true;
        world.tick();
        EXPECT_EQ(screen->selectedMenuEntryId, 0);
        // Without a way back to an unlocked entry (all 16 moves locked) the cursor stays too.
        screen->entry_at(0)->unlockCondition = std::make_shared<GameCondition::Constant>(false, String());
        world.pads->pads[0].dpadDown = false;
        world.tick();
        world.pads->pads[0].dpadDown = true;
        world.tick();
        // Sixteen steps through six entries would end on entry 4, as 16 mod 6 is 4. Staying on 0
        // shows that the start position is restored when the search gives up.
        EXPECT_EQ(screen->selectedMenuEntryId, 0);
        // The events were last read before the locking, so this covers both fruitless searches: a
        // move that ends where it began makes no sound.
        EXPECT_EQ(count_of(world.events(), "menuChange"), 0);

        // Unlocking entry 3 lets the cursor skip to it.
        screen->entry_at(3)->unlockCondition = nullptr;
        // The direction must be up for a tick before it is pressed again, otherwise the next tick
        // would count as holding it.
        world.pads->pads[0].dpadDown = false;
        world.tick();
        world.pads->pads[0].dpadDown = true;
        world.tick();
        // Entries 1 and 2 are still locked, so one press carries the cursor three places.
        EXPECT_EQ(screen->selectedMenuEntryId, 3);
    });
}

// The press tick only posts the sound and starts the countdown. The nine ticks after it run
// nothing, and the tenth calls the entry's action.
TEST(MenuScreen, ADelayedSelectSoundsAtThePressActs10TicksLaterAndTakesNoInputMeanwhile)
{
    run_in_fresh_process([] {
        MenuWorld world;
        int32_t selections = 0;
        auto screen = push_list(3, &selections);
        screen->transitionOutDuration = 10;
        world.pads->pads[0].a = true;
        world.tick();
        EXPECT_EQ(world.events(), (std::vector<std::string>{"menuSelect"}));
        EXPECT_EQ(selections, 0);
        world.pads->pads[0].a = false;
        // Down is held for the whole delay to show that the countdown shuts out the cursor as well
        // as further selects.
        world.pads->pads[0].dpadDown = true;
        world.ticks(9);
        EXPECT_EQ(selections, 0);
        world.tick();
        EXPECT_EQ(selections, 1);
        EXPECT_EQ(screen->selectedMenuEntryId, 0);  // the held direction reached no input turn
        // The sound belongs to the press, which was read above, so the delayed action must not
        // post it again.
        EXPECT_EQ(count_of(world.events(), "menuSelect"), 0);
    });
}

// The same button press is tried twice on one screen, first with the cancel taken over by the
// screen and then without.
TEST(MenuScreen, CancelRemovesTheScreenWithItsSoundUnlessTheScreenHandlesIt)
{
    run_in_fresh_process([] {
        MenuWorld world;
        // A second screen underneath shows that a cancel removes just the top one.
        auto below = push_list(1);
        auto screen = push_list(2);
        screen->overrideCancelButton = true;
        world.pads->pads[0].b = true;
        world.tick();
        EXPECT_EQ(program::mainMenu.TopScreen(), screen);
        world.pads->pads[0].b = false;
        world.tick();
        // The flag is read at the time of the press, so a screen can change it while it is open.
        screen->overrideCancelButton = false;
        world.pads->pads[0].b = true;
        world.tick();
        EXPECT_EQ(program::mainMenu.TopScreen(), below);
        // The events are read only here, after both presses. A single menuBack therefore also
        // shows that the overridden cancel was silent.
        EXPECT_EQ(count_of(world.events(), "menuBack"), 1);
    });
}

// The label depends on the kind of the entry under the cursor: the entries that change a bound
// value in place read "Modify". The picker is bound to a field too, but selecting it only runs an
// action, so it reads "Select" like a plain entry.
TEST(MenuScreen, TheSelectLabelReadsModifyOnValueSelectorsAndSelectElsewhere)
{
    run_in_fresh_process([] {
        MenuWorld world;
        auto settings = std::make_shared<Configuration>();
        auto screen = std::make_shared<MenuScreen>();
        screen->add_menu_entry_percentage(String("Music"), settings, "musicVolume", 10, 0, 100, 0);
        screen->add_menu_entry_checkbox(String("VSync"), settings, "vSync", 0);
        screen->add_menu_entry_int(String("Difficulty"), settings, "stageSelectDifficultyId", 0, 3, 0);
        screen->add_menu_entry_string(String("Language"), settings, "currentLanguage", Array<String>{String("en"), String("fr")}, 0);
        screen->add_menu_entry_enum<Configuration::GraphicsQualityEnum>(String("Quality"), settings, "graphicsQuality", 0, nullptr);
        screen->add_menu_entry_array_index(String("Index"), settings, "ambianceFactor", Array<int32_t>{4, 5}, 0);
        screen->add_menu_entry(String("Plain"), [](int32_t) {}, 0);
        screen->add_menu_entry_picker(String("Pick"), settings, "effectsVolume", List<int32_t>{7, 8}, [](int32_t) {}, 0);
        program::mainMenu.add_screen(screen);
        // Same order as the entries were added above; a new entry must be put at the same place in
        // both.
        const char* expected[] = {"Modify", "Modify", "Modify", "Modify", "Modify", "Modify", "Select", "Select"};
        for (int32_t entry = 0; entry < 8; ++entry) {
            screen->selectedMenuEntryId = entry;
            // The label is worked out during the update, so the tick has to follow the change of
            // the cursor.
            world.tick();
            EXPECT_EQ(screen->aMenuAction, String(expected[entry])) << entry;
        }
    });
}

// The ordinary move takes the cursor from 0 to 1, and five further moves in search of a selectable
// entry take it to 6, where it stays although that entry cannot be selected either. Ten entries
// keep the walk from wrapping, which would hide the count.
TEST(MenuScreen, TheDemoRuleMovesAtMostFiveTimesMoreLookingForASelectableEntry)
{
    run_in_fresh_process([] {
        MenuWorld world;
        world.root->metaGameConfig->demoMode = true;
        class NothingSelectable : public ListScreen {
        public:
            NothingSelectable() : ListScreen(10) {}
            // Refusing every entry makes the search run to its limit.
            bool menu_entry_can_be_selected(int32_t, int32_t) override { return false; }
        };
        auto screen = std::make_shared<NothingSelectable>();
        program::mainMenu.add_screen(screen);
        world.pads->pads[0].dpadDown = true;
        world.tick();
        EXPECT_EQ(screen->selectedMenuEntryId, 6);
    });
}

// A screen with a cursor per player, as the character selection keeps.
class PerPlayerScreen : public ListScreen {
public:
    // In this mode the base class does not keep the cursors, so the two overrides below are
    // required along with it.
    PerPlayerScreen() : ListScreen(5) { navigationMode = NavigationMode::simultaneousPlayers; }
    // Value-initialised, so all four players start on entry 0. The accessors index it directly and
    // need a player from 0 to 3.
    std::array<int32_t, 4> cursors{};
    int32_t get_selected_menu_entry_id(int32_t player) const override { return cursors[static_cast<size_t>(player)]; }
    void set_menu_entry_selected(int32_t entry, int32_t player) override { cursors[static_cast<size_t>(player)] = entry; }
};

// MenuWorld has already given pad 0 to player 0, and the test adds pad 1 as player 1. That leaves
// pad 2 without a slot, and its input falls to player 0.
TEST(MenuScreen, InSimultaneousPlayersModeAPadNoSlotUsesDrivesPlayer0AndSelectBecomesTheSlotsMenuEvent)
{
    run_in_fresh_process([] {
        MenuWorld world;
        online::assign_controller_to_new_local_player(1);
        auto screen = std::make_shared<PerPlayerScreen>();
        program::mainMenu.add_screen(screen);
        world.pads->pads[2].dpadDown = true;  // no slot uses pad 2
        world.pads->pads[1].dpadDown = true;  // player 1's pad
        world.tick();
        EXPECT_EQ(screen->cursors[0], 1);
        EXPECT_EQ(screen->cursors[1], 1);
        // Down is still held on both pads, but the first repeat is many ticks away, so the cursors
        // stay on entry 1 during this tick.
        world.pads->pads[1].a = true;
        world.tick();
        // Select is left as an event in the slot's user data, for the pressing player only.
        EXPECT_EQ(online::get_user_data(1)->menuEvent, PlayerUserData::MenuEventEnum::select);
        EXPECT_EQ(online::get_user_data(0)->menuEvent, PlayerUserData::MenuEventEnum::none);
        // Both cursors stand on entry 1, so the entry lists both players in ascending order.
        EXPECT_EQ(screen->get_player_ids_for_menu_entry(1, false), (std::vector<int32_t>{0, 1}));
    });
}

// A player id is a position among the active players, so it can change when somebody leaves and
// should not be kept across such a change.
TEST(MenuScreen, PlayerIdsNumberTheActivePlayersWithoutGapsAndOtherModesMustKeepTheirOwnCursor)
{
    run_in_fresh_process([] {
        MenuWorld world;
        online::assign_controller_to_new_local_player(3);
        EXPECT_EQ(MenuScreen::get_player_id(MachineId_s{}, 0), 0);
        // Only 0 and 3 are in use, so 3 is the second active player and gets id 1, while the
        // unused 2 gets -1.
        EXPECT_EQ(MenuScreen::get_player_id(MachineId_s{}, 3), 1);
        EXPECT_EQ(MenuScreen::get_player_id(MachineId_s{}, 2), -1);
        online::unassign_local_controller(0);
        // With 0 gone, the remaining player moves up from id 1 to id 0.
        EXPECT_EQ(MenuScreen::get_player_id(MachineId_s{}, 3), 0);

        MenuScreen screen;
        screen.navigationMode = NavigationMode::simultaneousControllers;
        // The base class throws rather than sharing one cursor between controllers. A screen that
        // uses such a mode has to override both accessors, as PerPlayerScreen does.
        EXPECT_THROW(screen.get_selected_menu_entry_id(0), NotImplementedException);
        EXPECT_THROW(screen.set_menu_entry_selected(0, 0), NotImplementedException);
    });
}

// An index that has become invalid during the delay must not reach the entry list when the
// countdown ends.
TEST(MenuScreen, ASelectWithTheCursorOutsideTheListDoesNothingButLog)
{
    run_in_fresh_process([] {
        MenuWorld world;
        int32_t selections = 0;
        auto screen = push_list(2, &selections);
        // Starts after the list is pushed, so lines logged during the setup do not count.
        LogLinesSince log;
        screen->selectedMenuEntryId = 5;
        // Duration and timer are set by hand to a select with one tick left, which lets the test
        // put the cursor at 5 in a list of two without a press.
        screen->transitionOutDuration = 1;
        screen->transitionOutTimer = 1;
        world.tick();  // the delayed select fires with the cursor outside
        EXPECT_EQ(selections, 0);
        const std::vector<std::string> lines = log.lines();
        // Stops the test unless there is exactly one line, as the next check reads lines[0].
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("outside the list"), std::string::npos) << lines[0];
    });
}

// ---- entries and value selectors ----

TEST(MenuEntries, SelectorsStepStopAtTheEndsCycleOnSelectAndTellTheirListener)
{
    run_in_fresh_process([] {
        MenuWorld world;
        auto settings = std::make_shared<Configuration>();
        MenuScreen screen;

        settings->vSync = true;
        auto& checkbox = screen.add_menu_entry_checkbox(String("VSync"), settings, "vSync", 0);
        // The options run from On to Off, so right turns the value off and a second right stays at
        // that end. Select goes round instead and returns to On.
        checkbox.on_right();
        EXPECT_FALSE(settings->vSync);
        checkbox.on_right();
        EXPECT_FALSE(settings->vSync);
        checkbox.select(0);
        EXPECT_TRUE(settings->vSync);
        EXPECT_EQ(checkbox.OptionText(), String("On"));

        settings->stageSelectDifficultyId = 4;
        auto& integer = screen.add_menu_entry_int(String("N"), settings, "stageSelectDifficultyId", 1, 4, 0);
        int heard = 0;
        integer.valueChangedDelegate = [&heard](const int32_t&) { ++heard; };
        world.events();
        // The value is already at its upper end of 4, yet the listener is told and the sound is
        // posted. A listener must not take a call as proof that the value changed.
        integer.on_right();
        EXPECT_EQ(settings->stageSelectDifficultyId, 4);
        EXPECT_EQ(heard, 1);
        EXPECT_EQ(world.events(), (std::vector<std::string>{"menu_option_change_right"}));
        // Select steps past the end and wraps from 4 to the lowest value, 1.
        integer.select(0);
        EXPECT_EQ(settings->stageSelectDifficultyId, 1);

        // A value outside the options settles on the first, telling the listener once.
        PercentageSelectorMenuEntry percentage(10, 0, 100);
        settings->musicVolume = 55;
        percentage.bind(box(settings), nullptr, "musicVolume");
        int settled = 0;
        // The listener is attached before end_init() because that call settles the value and
        // reports it.
        percentage.valueChangedDelegate = [&settled](const int32_t&) { ++settled; };
        percentage.end_init();
        // The options are 0, 10, 20 and so on up to 100, eleven in all. 55 is not among them and
        // becomes the first option, not the nearest.
        EXPECT_EQ(settings->musicVolume, 0);
        EXPECT_EQ(settled, 1);
        EXPECT_EQ(percentage.OptionCount(), 11);

        percentage.text = String("Music");
        // Written straight to the settings after the entry was set up; the text still shows it, so
        // the entry reads the field again on each use.
        settings->musicVolume = 50;
        EXPECT_EQ(percentage.DebugText(), String("Music: 50%"));

        int picked = 0;
        auto& picker = screen.add_menu_entry_picker(String("Pick"), settings, "effectsVolume", List<int32_t>{7, 8},
                                                    [&picked](int32_t) { ++picked; }, 0);
        world.events();
        // Taken after the picker is built, so the comparison covers only the left and right steps.
        const int32_t before = settings->effectsVolume;
        picker.on_left();
        picker.on_right();
        EXPECT_EQ(settings->effectsVolume, before);
        EXPECT_TRUE(world.events().empty());
        picker.select(2);
        EXPECT_EQ(picked, 1);
    });
}

// The filter decides which enumeration values are offered, and a value it excludes is treated like
// any other that is not an option.
TEST(MenuEntries, EnumerationsOfferTheFilteredValuesWithTheirKeysAndBindingsAreCheckedWhenBuilt)
{
    run_in_fresh_process([] {
        MenuWorld world;
        using Quality = Configuration::GraphicsQualityEnum;
        auto settings = std::make_shared<Configuration>();
        // High is one of the two filtered values, so building the entry moves the setting to
        // medium, the first one left.
        settings->graphicsQuality = Quality::high;
        MenuScreen screen;
        auto& quality = screen.add_menu_entry_enum<Quality>(String("Quality"), settings, "graphicsQuality", 0,
                                                             [](Quality q) { return q != Quality::high && q != Quality::low; });
        EXPECT_EQ(quality.optionList, (std::vector<Quality>{Quality::medium, Quality::ultra, Quality::custom}));
        EXPECT_EQ(settings->graphicsQuality, Quality::medium);
        EXPECT_EQ(MenuScreen::enum_key(type_of<Quality>(), 2), String("GRAPHICSQUALITYENUM_HIGH"));

        // An enumeration bound as Int32 reads and writes its number.
        auto& number = screen.add_menu_entry_int(String("Q"), settings, "graphicsQuality", 0, 4, 0);
        // Medium is number 1 and high is number 2, so one step right makes the setting high,
        // although the filtered selector above does not offer it.
        number.on_right();
        EXPECT_EQ(settings->graphicsQuality, Quality::high);

        // Refused when built, naming the type and the field.
        for (const char* field : {"noSuchField", "musicVolume"}) {
            // One name does not exist and the other is a field that is no boolean. Both must fail
            // while the menu is being built rather than at the first use, and a call that returns
            // is reported as a failure.
            try {
                screen.add_menu_entry_checkbox(String("X"), settings, field, 0);
                ADD_FAILURE() << field << " was bound";
            } catch (const ArgumentException& error) {
                const std::string what = error.what();
                EXPECT_NE(what.find("Configuration"), std::string::npos) << what;
                EXPECT_NE(what.find(field), std::string::npos) << what;
            }
        }
        // The field suits an integer entry; what is refused is the empty range, whose minimum 5 is
        // above its maximum 4.
        EXPECT_THROW(screen.add_menu_entry_int(String("X"), settings, "musicVolume", 5, 4, 0), ArgumentException);
    });
}

// Both entries are locked and share one counter, so a single check shows that neither action ran.
// They differ only in the reason text, which decides whether a box opens.
TEST(MenuEntries, ALockedEntryShowsItsReasonInAnOkBoxAndRunsNothing)
{
    run_in_fresh_process([] {
        MenuWorld world;
        auto screen = std::make_shared<MenuScreen>();
        program::mainMenu.add_screen(screen);
        int ran = 0;
        auto& withReason = screen->add_menu_entry(String("A"), 0, std::make_shared<GameCondition::Constant>(false, String("Finish the story")),
                                                  [&ran](int32_t) { ++ran; });
        auto& silent = screen->add_menu_entry(String("B"), 0, std::make_shared<GameCondition::Constant>(false, String()),
                                              [&ran](int32_t) { ++ran; });
        // Selected first, while the stack holds just this screen: an empty reason must leave the
        // count at 1.
        silent.select(0);
        EXPECT_EQ(program::mainMenu.ScreenCount(), 1);
        withReason.select(0);
        EXPECT_EQ(ran, 0);
        // The box has to be on top before the later lines read its label through the same pointer.
        ASSERT_NE(MenuWorld::top<program::MessageBoxScreen>(), nullptr);
        EXPECT_EQ(gui_context::messageBoxText, String("Finish the story"));
        EXPECT_EQ(MenuWorld::top<program::MessageBoxScreen>()->aMenuAction, String("[0] OK"));
    });
}

}  // namespace
