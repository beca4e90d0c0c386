#pragma once
// Game-pad vibration of our framework layer. GamePad::SetVibration hands the
// two motor forces of pad 0 to 3 (left: the low-frequency motor, right: the
// high-frequency one, each 0 to 1) to the installed backend, by default the
// SDL one:
//
// sdl_gamepad_vibration drives SDL_GameControllerRumble on the game
// controller whose SDL player index is the pad (the input layer gives each
// controller it opens its pad index). A non-zero force lasts
// vibrationRefreshMilliseconds and is renewed by every call, so a program
// that stops calling (stalled, crashed) does not leave pads shaking; zero
// forces stop the motors at once, and a stop after a stop of pad 0 to 3 is
// not sent again (the motors are still; a pad that comes later starts still),
// answering as the first stop did. A pad without a controller is no error:
// the call returns false. A controller that refuses to rumble raises
// Exception with SDL's reason.
//
// Threads: main thread only (as with the framework); the backend is replaced
// only at start-up or by tests.

#include <cstdint>
#include <functional>

namespace fna {

using GamePadVibrationBackend = std::function<bool(int32_t pad, float leftMotor, float rightMotor)>;
extern GamePadVibrationBackend gamePadVibrationBackend;

inline constexpr uint32_t vibrationRefreshMilliseconds = 100;

bool sdl_gamepad_vibration(int32_t pad, float leftMotor, float rightMotor);

class GamePad {
public:
    // false when the pad is not connected.
    static bool SetVibration(int32_t pad, float leftMotor, float rightMotor)
    {
        return gamePadVibrationBackend(pad, leftMotor, rightMotor);
    }
};

}  // namespace fna
