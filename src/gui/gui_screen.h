#pragma once
// GuiScreen: what the GUI reads of the screen whose GUI it updates or draws.
// Screens live in the program layer above the GUI; program::GameScreen
// derives from this base, and menu screens answer the menu queries (a
// screen that is no menu screen has no entries). The kinds of screen the
// value resolvers single out (stage summary, pack unlock, stage select,
// character selection, input configuration, leaderboard) answer their own
// queries; every other screen gives the neutral answers below. A screen
// that ends is forgotten by the binding context (gui_context.h). Main
// thread only.

#include "core/list.h"
#include "core/string.h"
#include "gui/menu_entry.h"
#include "schema/action_enum.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class GuiScreen {
public:
    virtual ~GuiScreen();

    // What the screen's layout shows: a popup lets the screens below show;
    // the texts are none until the screen sets them.
    bool isPopup = false;
    String debugText;
    String screenTitle;
    String screenSubTitle;
    String screenTip;
    String aMenuAction;
    String bMenuAction;
    String xMenuAction;
    String yMenuAction;

    // A menu screen: one with an entry list and per-player selections.
    virtual bool is_menu_screen() const { return false; }
    // The entries of a menu screen; none for other screens.
    virtual const List<std::shared_ptr<MenuEntry>>* menuEntryList() const { return nullptr; }
    // The entry a player has selected (-1 for none).
    virtual int32_t get_selected_menu_entry_id(int32_t /*playerId*/) const { return -1; }
    // The players who selected `entry` (and validated it, when asked).
    virtual std::vector<int32_t> get_player_ids_for_menu_entry(int32_t /*entry*/, bool /*validatedOnly*/) const
    {
        return {};
    }
    // Whether the entry is locked, and whether a player validated the entry
    // he has selected (menu screens that have locks and validations say so).
    virtual bool is_menu_entry_locked(int32_t /*menuEntryId*/) { return false; }
    virtual bool is_current_menu_entry_validated(int32_t /*playerId*/) const { return false; }
    // Several controllers navigate the menu at once (false: one cursor for all).
    virtual bool NavigationIsSimultaneous() const { return false; }
    // Updates left of the closing transition (above 0 while the screen
    // closes) and the action that started it.
    virtual int32_t TransitionOutTimer() const { return 0; }
    virtual ActionEnum TransitionOutAction() const { return ActionEnum::none; }
    // The character selection: whether the player browses the alternative moves.
    virtual bool is_in_alt_move_menu(int32_t /*playerId*/) const { return false; }

    // The background the main menu draws behind the screen
    // (MainMenuBackgroundEnum: 0 none, 1 title, 2 main, 3 option, 4 and 5
    // the survival ones).
    virtual int32_t MainMenuBackgroundId() const { return 0; }
    // A stage summary's current step (0 intro and time ... 11 finished).
    virtual std::optional<int32_t> StageSummaryStep() const { return std::nullopt; }
    // The unlockable pack a pack-unlock screen announces.
    virtual std::optional<float> AnnouncedPackId() const { return std::nullopt; }
    virtual bool is_stage_select_screen() const { return false; }
    // A character selection screen, whether every joined player is ready to
    // start, and whether it offers to create a lobby.
    virtual bool is_character_selection_screen() const { return false; }
    virtual bool game_can_be_launched() const { return false; }
    virtual bool offers_lobby_creation() const { return false; }
    // An input configuration screen waiting for the new button or key of
    // `entry` (at `menuEntryId`) from the player; the screen checks that the
    // entry is one of its own button or key selectors.
    virtual bool is_waiting_for_input(int32_t /*playerId*/, const MenuEntry* /*entry*/, int32_t /*menuEntryId*/) const
    {
        return false;
    }
    // A leaderboard screen (its entries tagged by subMenuId: 0 local best,
    // 1 around the user, 2 global, 3 friends), and whether it is refreshing
    // its boards.
    virtual bool is_leaderboard_screen() const { return false; }
    virtual bool IsRefreshingLeaderboards() const { return false; }
};
