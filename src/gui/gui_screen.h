#pragma once
// GuiScreen: what the GUI reads of the screen whose GUI it updates or draws.
// Screens live in the program layer above the GUI; program::GameScreen
// derives from this base, and menu screens answer the menu queries (a
// screen that is no menu screen has no entries). Main thread only.

#include "core/list.h"
#include "core/string.h"
#include "gui/menu_entry.h"

#include <cstdint>
#include <memory>
#include <vector>

class GuiScreen {
public:
    virtual ~GuiScreen() = default;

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
};
