#pragma once
// input: the program's input layer. Once per logic tick update() polls the
// four pads and the keyboard (controller 4) and keeps the current and the
// previous state of each; the questions below read those two states: is an
// action pressed or just pressed, where the gameplay stick points, which
// face a prompt shows, which hot keys were struck. It also packs one
// controller into the 2-byte per-frame input record.
//
// Controllers: 0 to 3 are pads, 4 the keyboard; any other index answers
// false (or none). The raw reads go through platform_strict
// (input_devices.h); the pad sticks are shaped by
// platform::update_game_pad_state_array (stick_shaping.h).
//
// Steady state allocates nothing. Main thread only.

#include "core/vec2.h"
#include "persistence/asset_ref.h"
#include "schema/action_enum.h"
#include "schema/button_display_enum.h"
#include "schema/game_pad_enums.h"
#include "schema/keyboard_key_enum.h"
#include "schema/player_frame_inputs.h"

#include <cstdint>

class SpriteData;

namespace platform {
inline constexpr int32_t MaxControllers = 5;
}  // namespace platform

namespace input {

inline constexpr int32_t keyboardController = 4;

// A prompt's face: a pad button or a key; none in a member means none.
struct DisplayedButtonIcon_s {
    GamePadButtonEnum button = GamePadButtonEnum::none;
    KeyboardKeyEnum key = KeyboardKeyEnum::None;
    friend bool operator==(const DisplayedButtonIcon_s&, const DisplayedButtonIcon_s&) = default;
};

// Ages the states; with poll, reads the devices (poll: the window is active).
// Without polling nothing counts as just pressed.
void update(bool poll);

bool is_pressed(int32_t controller, ActionEnum action);
bool was_pressed(int32_t controller, ActionEnum action);
bool is_just_pressed(int32_t controller, ActionEnum action);
bool is_pressed_on_any_controller(ActionEnum action);
bool is_just_pressed_on_any_controller(ActionEnum action);

bool is_controller_connected(int32_t controller);
bool is_controller_just_disconnected(int32_t controller);

// A pad's shaped stick; for the keyboard the bound direction keys (down and
// right win; a diagonal is not normalised).
Vec2 get_gameplay_stick(int32_t controller);

// For the binding screens.
bool is_raw_button_just_pressed(int32_t pad, GamePadButtonEnum button);
// None while any key is held from the previous tick or none is down;
// otherwise the first key down.
KeyboardKeyEnum get_raw_keyboard_key_just_pressed();
bool is_keyboard_key_just_pressed(KeyboardKeyEnum key);
// Restricted (videos and credits): only face, start and back buttons and
// Enter, Space, Escape, Backspace count.
bool is_any_button_just_pressed(bool restricted);
// Clears every button of the pad's current and previous state.
void reset_just_pressed(int32_t pad);
bool LastPressWasKeyboard();

// Prompts. A negative controller is the main local player's controller.
DisplayedButtonIcon_s get_displayed_icon(int32_t controller, ActionEnum action, ButtonDisplayEnum display);
// The face of a button in the chosen display type; empty for back, the
// d-pad values and none.
AssetRef_s<SpriteData> get_button_sprite(GamePadButtonEnum button);

// Hot keys (a key struck: down now and not in the previous tick).
bool is_switch_full_screen_just_pressed();
bool is_create_game_dump_just_pressed();
bool is_show_console_just_pressed();

// Merges one controller into a record the caller cleared: stick bits and
// angle, and the six gameplay buttons; never clears a bit.
void get_current_gameplay_inputs(int32_t controller, com_to_meta_game::PlayerFrameInputs_s& record);
// The stick angle byte of a unit direction (right 128, up 192, down 64, left 0).
uint8_t encode_stick_angle(float x, float y);

}  // namespace input
