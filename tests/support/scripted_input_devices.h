#pragma once
// ScriptedInputDevices: an input backend that tests fill tick by tick: the
// pads' framework states and the keys held. install_scripted_input()
// installs one for the input layer and returns it (the layer owns it; it
// lives until the next install). settle_input() polls twice with nothing
// held, so no earlier test's state counts as held or just pressed.

#include "platform/input_devices.h"
#include "schema/keyboard_key_enum.h"

#include <array>
#include <initializer_list>
#include <vector>

class ScriptedInputDevices final : public platform_strict::InputDevices {
public:
    std::array<platform_strict::FrameworkPadState, 4> pads{};
    std::vector<KeyboardKeyEnum> keys;
    int refreshCount = 0;

    void refresh() override { ++refreshCount; }
    platform_strict::FrameworkPadState pad(int32_t index) const override { return pads[static_cast<size_t>(index)]; }
    void append_pressed_keys(std::vector<int32_t>& out) const override
    {
        for (KeyboardKeyEnum key : keys) out.push_back(static_cast<int32_t>(key));
    }

    void hold(std::initializer_list<KeyboardKeyEnum> held) { keys.assign(held); }
    // A connected pad at rest.
    platform_strict::FrameworkPadState& connect(int32_t index)
    {
        auto& pad = pads[static_cast<size_t>(index)];
        pad = {};
        pad.isConnected = true;
        return pad;
    }
};

ScriptedInputDevices& install_scripted_input();
void settle_input();
