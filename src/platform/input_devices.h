#pragma once
// The input devices as the framework reports them, and the two raw reads of
// the input layer (platform_strict). A backend (InputDevices) reports pads 0
// to 3 and the keyboard's pressed keys; the SDL one (sdl_input_devices.h) is
// installed on first use, tests install a scripted one. The reads apply what
// every backend shares: the d-pad overrides the stick.
//
// refresh() is called once per polled tick, before the reads of that tick.
// Main thread only; backends are installed at start-up or by tests.

#include "platform/game_pad_state.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform_strict {

// One pad as the framework reports it: the left stick in -1..1 with y up and
// no dead zone, the buttons (triggers already judged pressed or not) and
// the d-pad.
struct FrameworkPadState {
    bool isConnected = false;
    float leftStickX = 0.0f;
    float leftStickY = 0.0f;
    bool a = false, b = false, x = false, y = false;
    bool leftShoulder = false, rightShoulder = false;
    bool leftTrigger = false, rightTrigger = false;
    bool start = false, back = false;
    bool dpadUp = false, dpadDown = false, dpadLeft = false, dpadRight = false;
};

class InputDevices {
public:
    virtual ~InputDevices() = default;
    // Takes in what the devices did since the last call.
    virtual void refresh() = 0;
    // Pad 0 to 3; a pad without a device is not connected.
    virtual FrameworkPadState pad(int32_t index) const = 0;
    // Appends the key codes (KeyboardKeyEnum values) held down now.
    virtual void append_pressed_keys(std::vector<int32_t>& keys) const = 0;
};

// The installed backend (the SDL one unless another was installed).
InputDevices& input_devices();
void install_input_devices(std::unique_ptr<InputDevices> devices);

// The pad's state with its stick raw, then the d-pad's override: right sets
// x to 1, left to -1 (left wins); up sets y to 1, down to -1 (down wins).
void get_game_pad_state(int32_t index, GamePadState_s& state);
// Empties the list, then adds the codes of the keys held down.
void get_pressed_keyboard_keys(std::vector<int32_t>& list);

}  // namespace platform_strict
