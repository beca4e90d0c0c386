#pragma once
// What the menu benchmarks' scenes set up before their screen: a fresh save
// game, the online layer offline with one local player on pad 0, an empty
// meta-game state, and four scripted pads connected and settled.

#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "schema/save_game.h"
#include "support/scripted_input_devices.h"

#include <memory>

inline ScriptedInputDevices& start_menu_session()
{
    program::saveGame = std::make_shared<SaveGame>();
    online::initialize();
    online::assign_controller_to_new_local_player(0);
    online::set_GlobalState(std::make_shared<MetaGameGlobalState>());
    ScriptedInputDevices& pads = install_scripted_input();
    for (int32_t pad = 0; pad < 4; ++pad) pads.connect(pad);
    settle_input();
    return pads;
}
