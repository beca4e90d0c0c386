#pragma once
// PlayerUserData: one player's menu state (a pending menu event, menu
// progress, control options and the alternative moves chosen). Each machine
// sends it for its own players; the master reads it for everybody and hands
// pending events to its top screen. Each public slot view owns one.
//
// A record received from a peer is checked before use
// (online::check_received_user_data); its entry numbers index a menu only
// through the checked accessors. Main thread only.

#include "core/record.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class PlayerUserData {
public:
    enum class MenuEventEnum : int32_t {
        none = 0,
        select = 1,
        cancel = 2,
        paletteUp = 3,
        paletteDown = 4,
        paletteReset = 5,
        paletteValidate = 6,
    };

    MenuEventEnum menuEvent = MenuEventEnum::none;
    bool ctrlOptionLegacyMode = false;
    bool ctrlOptionBackAttackWithBackX = true;
    bool ctrlOptionBackAttackWithJumpX = true;
    bool ctrlOptionStarMoveWithPickupSpecial = true;
    bool ctrlOptionStarMoveButtonActive = false;
    int32_t menuIdFinished = 0;  // the meta-game state's menuId the player has finished
    int32_t menuEntryId = 0;     // the player's current entry of the character selection
    int32_t moveEntryId = 0;     // the player's current alternative-move entry
    bool alternativeBlitz = false;
    bool alternativeNeutralSpecial = false;
    bool alternativeForwardSpecial = false;
    bool alternativeAirSpecial = false;
    bool alternativeStarMove = false;
    int32_t altMovesProgressionForCurrentCharacter = 0;

    // Hands a pending event to the top screen of the current screen stack
    // (menuEventHandler, which the program installs; nothing without one).
    void execute_events(int32_t slotIndex) const;
    void clear_events() { menuEvent = MenuEventEnum::none; }

    // menuEntryId, moveEntryId within 0..count-1, else -1.
    int32_t checked_menu_entry(int32_t count) const { return menuEntryId >= 0 && menuEntryId < count ? menuEntryId : -1; }
    int32_t checked_move_entry(int32_t count) const { return moveEntryId >= 0 && moveEntryId < count ? moveEntryId : -1; }

    // The program's way to the current top screen: (slot index, event).
    // Installed at start-up; empty in the lower layers' tests.
    static std::function<void(int32_t, MenuEventEnum)> menuEventHandler;
};

KEX_ENUM(PlayerUserData::MenuEventEnum, none, select, cancel, paletteUp, paletteDown, paletteReset, paletteValidate)
KEX_CLASS(PlayerUserData,
    KEX_FIELD(1, menuEvent),
    KEX_FIELD(2, ctrlOptionLegacyMode),
    KEX_FIELD(3, ctrlOptionBackAttackWithBackX),
    KEX_FIELD(4, ctrlOptionBackAttackWithJumpX),
    KEX_FIELD(5, ctrlOptionStarMoveWithPickupSpecial),
    KEX_FIELD(6, menuIdFinished),
    KEX_FIELD(7, menuEntryId),
    KEX_FIELD(8, ctrlOptionStarMoveButtonActive),
    KEX_FIELD(9, moveEntryId),
    KEX_FIELD(10, alternativeBlitz),
    KEX_FIELD(11, alternativeNeutralSpecial),
    KEX_FIELD(12, alternativeForwardSpecial),
    KEX_FIELD(13, alternativeAirSpecial),
    KEX_FIELD(14, alternativeStarMove),
    KEX_FIELD(16, altMovesProgressionForCurrentCharacter))
