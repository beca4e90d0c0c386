#pragma once
// The pad calls of the platform layer that the rumble mixer (rumble.h) and
// the GUI use.
//
// platform_strict::set_gamepad_vibration sends one pad's two motor forces to
// the framework (GamePad::SetVibration; fat on the left, low-frequency motor);
// pads outside 0 to 3 are ignored. The first failure of the framework call in
// the life of the process gives the error text "GamePad.SetVibration threw an
// Exception {0} {1}" (the failure's type and message); later failures are
// ignored without a text, so a broken pad never floods the log.
// platform::set_gamepad_vibration does the same and logs a returned text with
// the empty category at error level.
//
// Threads: main thread only.

#include "core/color.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform_strict {

void set_gamepad_vibration(int32_t pad, float left, float right, std::optional<std::string>& error);
// Pads show no player colours on this platform: nothing to do.
inline void set_gamepad_info(int32_t /*pad*/, int32_t /*playerId*/, uint8_t /*r*/, uint8_t /*g*/, uint8_t /*b*/) {}

}  // namespace platform_strict

namespace platform {

void set_gamepad_vibration(int32_t pad, float left, float right);
// Every pad is of the one common kind.
inline int32_t get_rumble_pad_type(int32_t /*pad*/) { return 0; }
inline void set_gamepad_info(int32_t /*pad*/, int32_t /*playerId*/, Color_s /*color*/) {}

}  // namespace platform
