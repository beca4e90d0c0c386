#pragma once
// ControlsConfigScreen: the four pads remap their six gameplay buttons and
// choose their control options at the same time, each in its own block of
// 14 entries (pad c's block starts at 14 c) with its own cursor. Selecting a
// button entry makes that pad wait; the next of the eight assignable buttons
// it presses is bound, and the action that had that button takes the old
// one (the hidden normal set of a pad in legacy mode included), so two
// actions never share a button. Moving up or down stops a wait.
//
// Settings are edited in place in program::config; "Config.txt" is saved
// when the screen is left with cancel, which no pad can do while any pad
// waits (so a pad binding the cancel button keeps the screen open).
//
// Locked entries (the legacy explanation, the empty line) are walked past in
// the direction held, bounded by the list, so the cursor stays put when
// nothing is selectable. A settings record whose pad array is not four
// records is completed with default pads first.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/screens/options/controls_config_block.h"
#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"
#include "schema/game_pad_enums.h"

#include <array>
#include <memory>
#include <vector>

namespace program {

class ControlsConfigScreen : public MenuScreen {
public:
    static constexpr int32_t CONTROLLER_COUNT = 4;
    static constexpr int32_t blockLength = 14;
    static constexpr std::array<GamePadButtonEnum, 8> buttonArray = {
        GamePadButtonEnum::A_Cross_B_DownButton, GamePadButtonEnum::B_Circle_A_RightButton,
        GamePadButtonEnum::X_Square_Y_LeftButton, GamePadButtonEnum::Y_Triangle_X_UpButton, GamePadButtonEnum::RB_R1_R,
        GamePadButtonEnum::RT_R2_ZR, GamePadButtonEnum::LB_L1_L, GamePadButtonEnum::LT_L2_ZL};

    ControlsConfigScreen();

    std::array<bool, CONTROLLER_COUNT> waitingForInputArray{};
    std::array<int32_t, CONTROLLER_COUNT> selectedEntryByController{};
    Array<String> legacyModeButtonArray;
    std::shared_ptr<LegacyButtonChoice> legacyChoice = std::make_shared<LegacyButtonChoice>();
    std::array<std::vector<std::shared_ptr<MenuEntry>>, CONTROLLER_COUNT> unusedEntryListArray;

    MenuEntry& add_entry(int32_t controllerId, const char* labelKey, const char* fieldName,
                         std::shared_ptr<GameCondition> condition, const std::vector<ActionEnum>& pictures,
                         std::function<void(int32_t)> action);
    // The legacy switch of pad c: its two middle sets change places.
    void swap_entries(int32_t controllerId);
    // Every default of pad c back, legacy mode and rumble included.
    void reset(int32_t controllerId);

    int32_t get_selected_menu_entry_id(int32_t controllerId) const override;
    void set_menu_entry_selected(int32_t menuEntryId, int32_t controllerId) override;
    void handle_input() override;
    void update_gui() override;

    // Pad `playerId` waits on `entry`, a button entry under its cursor.
    bool is_waiting_for_input(int32_t playerId, const MenuEntry* entry, int32_t menuEntryId) const override;

private:
    void handle_pad(int32_t controllerId);
    void rebind(int32_t controllerId, SelectorMenuEntry<GamePadButtonEnum>& edited);
};

}  // namespace program
