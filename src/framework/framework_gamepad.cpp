#include "framework/framework_gamepad.h"

#include "core/exceptions.h"

#include <SDL.h>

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

}  // namespace

bool sdl_gamepad_vibration(int32_t pad, float leftMotor, float rightMotor)
{
    SDL_GameController* controller = SDL_GameControllerFromPlayerIndex(pad);
    if (controller == nullptr) return false;
    const Uint16 low = motor_strength(leftMotor);
    const Uint16 high = motor_strength(rightMotor);
    const Uint32 duration = low == 0 && high == 0 ? 0 : vibrationRefreshMilliseconds;
    if (SDL_GameControllerRumble(controller, low, high, duration) != 0) throw Exception(SDL_GetError());
    return true;
}

}  // namespace fna
