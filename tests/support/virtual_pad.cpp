/*
 * Attaches a virtual controller to SDL, keeps its joystick open and passes button changes on to
 * it. If starting the subsystem, attaching or opening fails, the joystick stays null, SDL's error
 * text is kept and set_button does nothing.
 */
#include "support/virtual_pad.h"

VirtualPad::VirtualPad()
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        _error = SDL_GetError();
        return;
    }
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    _device = SDL_JoystickAttachVirtualEx(&desc);
    if (_device >= 0) _joystick = SDL_JoystickOpen(_device);
    if (!_joystick) _error = SDL_GetError();
}

VirtualPad::~VirtualPad()
{
    if (_joystick) SDL_JoystickClose(_joystick);
    if (_device >= 0) SDL_JoystickDetachVirtual(_device);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void VirtualPad::set_button(SDL_GameControllerButton button, bool down)
{
    if (!_joystick || button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return;
    int8_t& current = _buttons[static_cast<size_t>(button)];
    if (current == (down ? 1 : 0)) return;
    // The remembered state changes only once SDL accepts the call, so a failed change is tried
    // again next time.
    if (SDL_JoystickSetVirtualButton(_joystick, button, down ? 1 : 0) == 0) current = down ? 1 : 0;
}
