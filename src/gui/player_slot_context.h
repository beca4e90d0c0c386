#pragma once
// PlayerSlotContext: what the GUI shows of one player slot, filled for one
// player at a time by the player-node and slot-context components (one
// record serves every slot in turn; a field a case leaves alone keeps the
// previous player's value).
//
// fill: for the playerId-th active slot (local slots with a controller and
// every slot of another machine): whether the player validated its entry,
// the character of that entry in the playable list (its display-name key
// and big portrait) and whose machine and controller the slot is; no slot
// clears name and portrait only. The entry index may come from another
// machine: outside the playable list it shows no character. playerNumber is
// always the localised "P1".."P4".
//
// reset: selected, online and assigned back to false. Main thread only.

#include "core/string.h"
#include "persistence/asset_ref.h"
#include "schema/sprite_data.h"

#include <cstdint>

class GuiScreen;

class PlayerSlotContext {
public:
    int32_t currentPlayerId = 0;
    String characterName;
    AssetRef_s<SpriteData> characterBigPortrait;
    String playerNumber;
    bool characterSelected = false;
    bool isOnlinePlayer = false;
    bool isAssignedOnlinePlayer = false;
    int32_t controllerId = 0;

    void fill(const GuiScreen& screen, int32_t playerId);
    void reset();
};
