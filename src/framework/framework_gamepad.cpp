#include "framework/framework_gamepad.h"

#include "core/exceptions.h"

#include <SDL.h>

#include <array>
#include <string>

namespace fna {

GamePadVibrationBackend gamePadVibrationBackend = sdl_gamepad_vibration;

namespace {

Uint16 motor_strength(float force)
{
    // NaN and negative forces stop the motor.
    if (!(force > 0.0f)) return 0;
    if (force >= 1.0f) return 0xFFFF;
    return static_cast<Uint16>(force * 65535.0f);
}

// Per pad: the last call stopped its motors, and whether the pad answered.
struct Stop {
    bool stopped = false;
    bool connected = false;
};
std::array<Stop, 4> lastStops{};

}  // namespace

bool sdl_gamepad_vibration(int32_t pad, float leftMotor, float rightMotor)
{
    const Uint16 low = motor_strength(leftMotor);
    const Uint16 high = motor_strength(rightMotor);
    const bool stop = low == 0 && high == 0;
    Stop* last = pad >= 0 && pad < static_cast<int32_t>(lastStops.size()) ? &lastStops[static_cast<size_t>(pad)] : nullptr;
    // The mixer stops every idle pad every tick; SDL's look-up and lock cost
    // more than the rest of the tick's rumble, and stopped motors stay still.
    if (stop && last && last->stopped) return last->connected;
    if (last) last->stopped = false;
    SDL_GameController* controller = SDL_GameControllerFromPlayerIndex(pad);
    if (controller == nullptr) {
        // A pad that comes later starts still.
        if (last) *last = {stop, false};
        return false;
    }
    const Uint32 duration = stop ? 0 : vibrationRefreshMilliseconds;
    if (SDL_GameControllerRumble(controller, low, high, duration) != 0) throw Exception(SDL_GetError());
    if (last) *last = {stop, true};
    return true;
}

}  // namespace fna
