#pragma once
// KeyboardConfigScreen: the keyboard's ten gameplay keys (four directions,
// six actions) and its control options, one block of 17 entries with one
// cursor. Selecting a key entry waits for a key: the first key pressed with
// no key held the tick before is bound, and the entry that had it takes the
// old key (the hidden normal set in legacy mode included); `Escape` or
// cancel stop the wait without binding. Cancel while not waiting saves
// "Config.txt" and leaves.
//
// Locked entries are walked past in the direction held, bounded by the list.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/screens/options/controls_config_block.h"
#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"
#include "schema/keyboard_key_enum.h"

#include <memory>
#include <vector>

namespace program {

class KeyboardConfigScreen : public MenuScreen {
public:
    static constexpr int32_t middleStart = 8;

    KeyboardConfigScreen();

    bool waitingForInput = false;
    Array<String> legacyModeButtonArray;
    std::shared_ptr<LegacyButtonChoice> legacyChoice = std::make_shared<LegacyButtonChoice>();
    std::vector<std::shared_ptr<MenuEntry>> unusedEntryList;

    MenuEntry& add_entry(const char* labelKey, const char* fieldName, std::shared_ptr<GameCondition> condition,
                         const std::vector<ActionEnum>& pictures, std::function<void(int32_t)> action);
    // The legacy switch: the two middle sets change places.
    void swap_entries(int32_t unused);
    // Every keyboard default back, legacy mode included.
    void reset(int32_t unused);

    void handle_input() override;
    bool is_waiting_for_input(int32_t playerId, const MenuEntry* entry, int32_t menuEntryId) const override;

private:
    void rebind(SelectorMenuEntry<KeyboardKeyEnum>& edited, KeyboardKeyEnum pressed);
};

}  // namespace program
