#include "platform/sdl_input_devices.h"

#include "core/utils_log.h"
#include "framework/sdl_event_pump.h"
#include "schema/keyboard_key_enum.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace platform_strict {

namespace {

using K = KeyboardKeyEnum;

int32_t code(K key)
{
    return static_cast<int32_t>(key);
}

float stick_axis(int16_t value)
{
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

bool trigger_pressed(int16_t value)
{
    return static_cast<float>(value) / 32767.0f > triggerThreshold;
}

// Sets the part of `state` that an axis of SDL's controller layout drives.
void apply_axis(FrameworkPadState& state, int32_t axis, int16_t value)
{
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: state.leftStickX = stick_axis(value); break;
    case SDL_CONTROLLER_AXIS_LEFTY: state.leftStickY = -stick_axis(value); break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: state.leftTrigger = trigger_pressed(value); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: state.rightTrigger = trigger_pressed(value); break;
    default: break;
    }
}

// The same for a button; buttons the game does not read are ignored.
void apply_button(FrameworkPadState& state, int32_t button, bool down)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: state.a = down; break;
    case SDL_CONTROLLER_BUTTON_B: state.b = down; break;
    case SDL_CONTROLLER_BUTTON_X: state.x = down; break;
    case SDL_CONTROLLER_BUTTON_Y: state.y = down; break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: state.leftShoulder = down; break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: state.rightShoulder = down; break;
    case SDL_CONTROLLER_BUTTON_START: state.start = down; break;
    case SDL_CONTROLLER_BUTTON_BACK: state.back = down; break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: state.dpadUp = down; break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: state.dpadDown = down; break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: state.dpadLeft = down; break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: state.dpadRight = down; break;
    default: break;
    }
}

// A controller's axis or button event applied to the state of the pad
// holding that controller; events of controllers not open are ignored.
void apply_pad_event(const SDL_Event& event, const std::array<int32_t, 4>& instanceIds,
                     std::array<FrameworkPadState, 4>& states)
{
    const SDL_JoystickID instance = event.type == SDL_CONTROLLERAXISMOTION ? event.caxis.which : event.cbutton.which;
    const auto found = std::find(instanceIds.begin(), instanceIds.end(), instance);
    if (found == instanceIds.end()) return;
    FrameworkPadState& state = states[static_cast<size_t>(found - instanceIds.begin())];
    if (event.type == SDL_CONTROLLERAXISMOTION) apply_axis(state, event.caxis.axis, event.caxis.value);
    else apply_button(state, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
}

// Everything SDL holds of an open controller now.
FrameworkPadState read_whole_pad(SDL_GameController* controller)
{
    FrameworkPadState state;
    state.isConnected = true;
    for (int32_t axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis)
        apply_axis(state, axis, SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(axis)));
    for (int32_t button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
        apply_button(state, button,
                     SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button)) != 0);
    return state;
}

// More controller events than a run of refreshes a frame apart ever meets:
// refreshes stopped for a while (an inactive window), and the event queue
// may have dropped some, so the pads are read whole again.
constexpr int32_t backlogEvents = 1024;

}  // namespace

int32_t keyboard_key_from_sdl(int32_t sdlKeyCode)
{
    if (sdlKeyCode >= SDLK_a && sdlKeyCode <= SDLK_z) return code(K::A) + (sdlKeyCode - SDLK_a);
    if (sdlKeyCode >= SDLK_0 && sdlKeyCode <= SDLK_9) return code(K::D0) + (sdlKeyCode - SDLK_0);
    if (sdlKeyCode >= SDLK_F1 && sdlKeyCode <= SDLK_F12) return code(K::F1) + (sdlKeyCode - SDLK_F1);
    if (sdlKeyCode >= SDLK_F13 && sdlKeyCode <= SDLK_F24) return code(K::F13) + (sdlKeyCode - SDLK_F13);
    if (sdlKeyCode >= SDLK_KP_1 && sdlKeyCode <= SDLK_KP_9) return code(K::NumPad1) + (sdlKeyCode - SDLK_KP_1);
    switch (sdlKeyCode) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return code(K::Enter);
    case SDLK_ESCAPE: return code(K::Escape);
    case SDLK_BACKSPACE: return code(K::Back);
    case SDLK_TAB: return code(K::Tab);
    case SDLK_SPACE: return code(K::Space);
    case SDLK_UP: return code(K::Up);
    case SDLK_DOWN: return code(K::Down);
    case SDLK_LEFT: return code(K::Left);
    case SDLK_RIGHT: return code(K::Right);
    case SDLK_LSHIFT: return code(K::LeftShift);
    case SDLK_RSHIFT: return code(K::RightShift);
    case SDLK_LCTRL: return code(K::LeftControl);
    case SDLK_RCTRL: return code(K::RightControl);
    case SDLK_LALT: return code(K::LeftAlt);
    case SDLK_RALT: return code(K::RightAlt);
    case SDLK_LGUI: return code(K::LeftWindows);
    case SDLK_RGUI: return code(K::RightWindows);
    case SDLK_APPLICATION: return code(K::Apps);
    case SDLK_INSERT: return code(K::Insert);
    case SDLK_DELETE: return code(K::Delete);
    case SDLK_HOME: return code(K::Home);
    case SDLK_END: return code(K::End);
    case SDLK_PAGEUP: return code(K::PageUp);
    case SDLK_PAGEDOWN: return code(K::PageDown);
    case SDLK_PAUSE: return code(K::Pause);
    case SDLK_CAPSLOCK: return code(K::CapsLock);
    case SDLK_NUMLOCKCLEAR: return code(K::NumLock);
    case SDLK_SCROLLLOCK: return code(K::Scroll);
    case SDLK_PRINTSCREEN: return code(K::PrintScreen);
    case SDLK_KP_0: return code(K::NumPad0);
    case SDLK_KP_MULTIPLY: return code(K::Multiply);
    case SDLK_KP_PLUS: return code(K::Add);
    case SDLK_KP_MINUS: return code(K::Subtract);
    case SDLK_KP_PERIOD: return code(K::Decimal);
    case SDLK_KP_DIVIDE: return code(K::Divide);
    case SDLK_SEMICOLON: return code(K::OemSemicolon);
    case SDLK_EQUALS: return code(K::OemPlus);
    case SDLK_COMMA: return code(K::OemComma);
    case SDLK_MINUS: return code(K::OemMinus);
    case SDLK_PERIOD: return code(K::OemPeriod);
    case SDLK_SLASH: return code(K::OemQuestion);
    case SDLK_BACKQUOTE: return code(K::OemTilde);
    case SDLK_LEFTBRACKET: return code(K::OemOpenBrackets);
    case SDLK_BACKSLASH: return code(K::OemPipe);
    case SDLK_RIGHTBRACKET: return code(K::OemCloseBrackets);
    case SDLK_QUOTE: return code(K::OemQuotes);
    default: return 0;
    }
}

SdlInputDevices::SdlInputDevices()
{
    _started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_started)
        utils::log_write_line("input", std::string("Could not start SDL's game controllers: ") + SDL_GetError(),
                   utils::LogImportanceEnum::error);
}

SdlInputDevices::~SdlInputDevices()
{
    for (SDL_GameController* controller : _pads)
        if (controller) SDL_GameControllerClose(controller);
    if (_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInputDevices::refresh()
{
    if (!_started) return;
    // Pumping also brings SDL's controllers up to date and queues their
    // changes (and the window's events, which its next poll reads).
    sdl_event_pump::pump();
    // The events of a pad being removed are applied before its state is
    // cleared, and those of a pad not yet opened are ignored: either way the
    // states end as when the devices were dealt with first.
    const JoystickEvents events = read_joystick_events();
    release_removed_pads();
    // A removal may free an index for a waiting controller.
    const bool lookForPads = events.devicesChanged || !_lookedForPads;
    if (lookForPads) {
        open_new_pads();
        // The pads opened now; the changes this queues are read at the next
        // refresh, after the whole pads read below, and so apply in order.
        SDL_GameControllerUpdate();
    }
    _lookedForPads = true;
    if (events.padEvents >= backlogEvents || lookForPads) read_whole_pads();
    read_key_events();
}

SdlInputDevices::JoystickEvents SdlInputDevices::read_joystick_events()
{
    // One pass over the queue's whole joystick and controller range (one
    // lock and walk of SDL's queue per batch): the joysticks' own events and
    // the controllers' touch pads, sensors and batteries would only pile up.
    SDL_Event events[32];
    JoystickEvents seen;
    int read = 0;
    while ((read = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE)) > 0) {
        for (int i = 0; i < read; ++i) {
            const SDL_Event& event = events[i];
            switch (event.type) {
            case SDL_JOYDEVICEADDED:
            case SDL_JOYDEVICEREMOVED:
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERDEVICEREMAPPED: seen.devicesChanged = true; break;
            case SDL_CONTROLLERAXISMOTION:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                ++seen.padEvents;
                apply_pad_event(event, _instanceIds, _states);
                break;
            default: break;
            }
        }
    }
    return seen;
}

void SdlInputDevices::read_whole_pads()
{
    for (size_t i = 0; i < _pads.size(); ++i) _states[i] = _pads[i] ? read_whole_pad(_pads[i]) : FrameworkPadState{};
}

void SdlInputDevices::release_removed_pads()
{
    for (size_t i = 0; i < _pads.size(); ++i) {
        if (_pads[i] && !SDL_GameControllerGetAttached(_pads[i])) {
            SDL_GameControllerClose(_pads[i]);
            _pads[i] = nullptr;
            _instanceIds[i] = -1;
            _states[i] = {};
        }
    }
}

void SdlInputDevices::open_new_pads()
{
    const int count = SDL_NumJoysticks();
    for (int device = 0; device < count; ++device) {
        if (!SDL_IsGameController(device)) continue;
        const int32_t instance = SDL_JoystickGetDeviceInstanceID(device);
        if (std::find(_instanceIds.begin(), _instanceIds.end(), instance) != _instanceIds.end()) continue;
        const auto free = std::find(_pads.begin(), _pads.end(), nullptr);
        if (free == _pads.end()) return;
        SDL_GameController* controller = SDL_GameControllerOpen(device);
        if (!controller) continue;
        const auto index = static_cast<size_t>(free - _pads.begin());
        _pads[index] = controller;
        _instanceIds[index] = instance;
        SDL_GameControllerSetPlayerIndex(controller, static_cast<int>(index));
    }
}

void SdlInputDevices::read_key_events()
{
    SDL_Event events[16];
    int read = 0;
    while ((read = SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYUP)) > 0) {
        for (int i = 0; i < read; ++i) {
            const int32_t key = keyboard_key_from_sdl(events[i].key.keysym.sym);
            if (key != 0) _keysDown[static_cast<size_t>(key)] = events[i].type == SDL_KEYDOWN;
        }
    }
    // Text entry is not read; its events would only pile up.
    SDL_FlushEvents(SDL_TEXTEDITING, SDL_TEXTINPUT);
}

FrameworkPadState SdlInputDevices::pad(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(_states.size())) return {};
    return _states[static_cast<size_t>(index)];
}

void SdlInputDevices::append_pressed_keys(std::vector<int32_t>& keys) const
{
    if (_keysDown.none()) return;
    for (size_t key = 1; key < _keysDown.size(); ++key)
        if (_keysDown[key]) keys.push_back(static_cast<int32_t>(key));
}

}  // namespace platform_strict
