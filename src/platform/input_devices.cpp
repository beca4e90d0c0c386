/*
 * Owns the single input backend and turns its reports into the program's pad state and key list.
 * Both reads go through input_devices(), which creates the SDL backend if none is installed yet.
 */
#include "platform/input_devices.h"

#include "core/exceptions.h"
#include "platform/sdl_input_devices.h"

namespace platform_strict {

namespace {

std::unique_ptr<InputDevices>& installed()
{
    static std::unique_ptr<InputDevices> devices;
    return devices;
}

}  // namespace

InputDevices& input_devices()
{
    auto& devices = installed();
    if (!devices) devices = std::make_unique<SdlInputDevices>();
    return *devices;
}

// Replacing the backend destroys the old one, so references from input_devices() must not be kept
// across this call.
void install_input_devices(std::unique_ptr<InputDevices> devices)
{
    if (!devices) throw ArgumentNullException("devices");
    installed() = std::move(devices);
}

void get_game_pad_state(int32_t index, GamePadState_s& state)
{
    const FrameworkPadState pad = input_devices().pad(index);
    state.isConnected = pad.isConnected;
    state.stickX = pad.leftStickX;
    state.stickY = pad.leftStickY;
    state.a = pad.a;
    state.b = pad.b;
    state.x = pad.x;
    state.y = pad.y;
    state.lb = pad.leftShoulder;
    state.rb = pad.rightShoulder;
    state.lt = pad.leftTrigger;
    state.rt = pad.rightTrigger;
    state.start = pad.start;
    state.back = pad.back;
    // Only the pressed axis is overridden: stick (0.5, 0.3) with d-pad right becomes (1, 0.3).
    if (pad.dpadRight) state.stickX = 1.0f;
    if (pad.dpadLeft) state.stickX = -1.0f;
    if (pad.dpadUp) state.stickY = 1.0f;
    if (pad.dpadDown) state.stickY = -1.0f;
}

void get_pressed_keyboard_keys(std::vector<int32_t>& list)
{
    // Needed because backends only append; old keys would otherwise stay in the list.
    list.clear();
    input_devices().append_pressed_keys(list);
}

}  // namespace platform_strict
