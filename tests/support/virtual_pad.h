#pragma once
// VirtualPad: a game controller SDL makes up (SDL_JoystickAttachVirtualEx),
// so a test drives the program's real pad input without hardware. It is
// attached on construction (SDL's game-controller subsystem is started for
// it) and detached when the object goes; the program sees it as it sees a
// plugged-in pad, at its next look for new pads.
//
// Main thread only (SDL's joystick calls).

#include <SDL.h>

#include <array>
#include <string>

class VirtualPad {
public:
    VirtualPad();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool attached() const { return _joystick != nullptr; }
    const std::string& error() const { return _error; }  // why it is not attached
    // A button already so set is left alone: scripts set every button every
    // tick, and SDL's call takes its joystick lock each time.
    void set_button(SDL_GameControllerButton button, bool down);

private:
    SDL_Joystick* _joystick = nullptr;
    int _device = -1;
    std::string _error;
    std::array<int8_t, SDL_CONTROLLER_BUTTON_MAX> _buttons{};  // 0 up, 1 down
};
