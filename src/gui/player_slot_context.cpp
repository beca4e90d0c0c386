/*
 * Fills one record with what a player's slot shows. The screen supplies the selected entry and who
 * validated it, the configuration turns the entry into a character, and the slot tells whose
 * machine it is on. Which fields are written depends on the network role.
 */
#include "gui/player_slot_context.h"

#include "gui/gui_screen.h"
#include "platform/main_text.h"
#include "platform/online/player_slots.h"
#include "platform/store_services.h"
#include "schema/character_data.h"
#include "schema/main_root_content.h"

#include <algorithm>
#include <string>

namespace {

// The playable character at a menu entry, none outside the list.
std::shared_ptr<MetaGameConfigData::PlayableCharacter> playable_at(int32_t entry)
{
    const auto config = main_::get_MetaGameConfig();
    if (!config) return nullptr;
    const auto& playables = config->playableCharacterArray;
    if (playables.is_null() || entry < 0 || entry >= playables.Length()) return nullptr;
    return playables[entry];
}

}  // namespace

void PlayerSlotContext::fill(const GuiScreen& screen, int32_t playerId)
{
    currentPlayerId = playerId;
    const std::shared_ptr<online::PlayerSlot> slot = online::get_player_slot(playerId, true);
    if (!slot) {
        characterName = "";
        characterBigPortrait = {};
    } else {
        const int32_t entry = screen.get_selected_menu_entry_id(playerId);
        const std::vector<int32_t> ids = screen.get_player_ids_for_menu_entry(entry, true);
        // True when this player is among those the screen returns for its own entry.
        characterSelected = std::find(ids.begin(), ids.end(), playerId) != ids.end();
        const auto show_character = [&] {
            const auto playable = playable_at(entry);
            // A playable whose character reference gives nothing still shows its portrait, with an
            // empty name.
            const auto character = playable ? playable->characterRef.get() : nullptr;
            characterName = character ? character->displayName : String("");
            characterBigPortrait = playable ? playable->portraitBigRef : AssetRef_s<SpriteData>();
        };
        // Outside client mode the slot's own type tells local from distant; a client compares
        // machine ids instead.
        if (online::GlobalMode() != online::GlobalModeEnum::client) {
            if (slot->is_assigned_local_to_master()) {
                show_character();
                isOnlinePlayer = false;
                isAssignedOnlinePlayer = false;
                controllerId = slot->ControllerId();
            } else if (slot->SlotType() == online::PlayerSlotTypeEnum::distantToMaster) {
                // An unassigned distant slot keeps the name and portrait already in the record;
                // controllerId is not written in this branch.
                if (slot->IsAssigned()) show_character();
                isOnlinePlayer = true;
                isAssignedOnlinePlayer = slot->IsAssigned();
            }
        } else {
            show_character();
            isOnlinePlayer = !(slot->MachineId() == platform::LocalMachine());
            isAssignedOnlinePlayer = isOnlinePlayer && slot->IsAssigned();
            controllerId = slot->ControllerId();
        }
    }
    // playerId counts from 0, so player 0 gets the key "P1", even without a slot.
    playerNumber = main_::get_string(String("P" + std::to_string(playerId + 1)));
}

void PlayerSlotContext::reset()
{
    characterSelected = false;
    isOnlinePlayer = false;
    isAssignedOnlinePlayer = false;
}
