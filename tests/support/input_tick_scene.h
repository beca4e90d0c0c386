#pragma once
// InputTickScene: the steady input and session work of one logic tick,
// shared by the allocation test and the benchmark: four pads and the
// keyboard polled through a scripted backend, the records of four local
// players (pads 0 to 2 and the keyboard), twenty slot-view queries without a
// change of machine, and the comparison of two equal meta-game states with
// filled player entries and a menu. Construction installs everything
// (settings, scripted devices, an offline session) and runs one tick.

#include "platform/online/local_players.h"
#include "schema/configuration.h"
#include "schema/meta_game_global_state.h"
#include "support/scripted_input_devices.h"

#include <cstdint>
#include <memory>

class InputTickScene {
public:
    InputTickScene();
    ~InputTickScene();

    // One tick; returns a figure of what it saw, so nothing is optimised away.
    int32_t tick();

private:
    std::shared_ptr<Configuration> _savedConfig;
    ScriptedInputDevices* _devices = nullptr;
    online::LocalFrameInputs _inputs{};
    MetaGameGlobalState _state;
    MetaGameGlobalState _sameState;
    int32_t _tick = 0;
};
