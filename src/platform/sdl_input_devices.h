#pragma once
// The SDL2 input backend: pads through SDL's GameController API and the
// keyboard through SDL's key events.
//
// Pads: a game controller that appears takes the first free pad index (0 to
// 3) and keeps it until it is removed, which frees the index (so the input
// layer sees that pad "just disconnected"); the index is also its SDL player
// index, which the rumble backend addresses. A fifth controller waits for a
// free index. Controllers are looked for at the first refresh and after SDL
// reports a device added, removed or remapped: asking SDL about every
// joystick costs more than the rest of a game tick. A pad is read whole
// when it is opened and then kept up to date from SDL's controller events
// (asking SDL for each button and axis of four pads every tick cost a fifth
// of a game tick). Stick axes are scaled to -1..1 (y up) with no dead zone (the
// input layer shapes them); a trigger counts as pressed beyond
// triggerThreshold of its travel (XInput's usual 30 of 255).
//
// Keyboard: key events are mapped by the key's label in the current layout
// (its SDL key code) to KeyboardKeyEnum, as a player reading the keys
// expects on a binding screen; keys without a counterpart are ignored.
// Keys are reported in ascending code order.
//
// Construction starts SDL's game-controller subsystem (a failure leaves no
// pads, with an error logged). refresh() pumps SDL's events and reads them
// itself (sdl_event_pump.h: the window's next poll reads its own events from
// that pump); no window is needed. Main thread only.

#include "platform/input_devices.h"

#include <array>
#include <bitset>
#include <cstdint>

struct _SDL_GameController;

namespace platform_strict {

// The part of a trigger's travel beyond which it counts as pressed.
inline constexpr float triggerThreshold = 30.0f / 255.0f;

// The KeyboardKeyEnum value of an SDL key code, 0 when none.
int32_t keyboard_key_from_sdl(int32_t sdlKeyCode);

class SdlInputDevices final : public InputDevices {
public:
    SdlInputDevices();
    ~SdlInputDevices() override;
    SdlInputDevices(const SdlInputDevices&) = delete;
    SdlInputDevices& operator=(const SdlInputDevices&) = delete;

    void refresh() override;
    FrameworkPadState pad(int32_t index) const override;
    void append_pressed_keys(std::vector<int32_t>& keys) const override;

private:
    // What one pass over SDL's queued joystick and controller events met.
    struct JoystickEvents {
        int32_t padEvents = 0;  // controllers' axes and buttons, applied to the pads' states
        bool devicesChanged = false;  // a device came, went or was remapped
    };
    // Takes every queued joystick and controller event, applying the
    // controllers' axes and buttons to the pads' states.
    JoystickEvents read_joystick_events();
    void release_removed_pads();
    void open_new_pads();
    void read_key_events();
    void read_whole_pads();

    bool _started = false;
    bool _lookedForPads = false;
    std::array<_SDL_GameController*, 4> _pads{};
    std::array<int32_t, 4> _instanceIds{-1, -1, -1, -1};
    std::array<FrameworkPadState, 4> _states{};
    std::bitset<256> _keysDown;
};

}  // namespace platform_strict
