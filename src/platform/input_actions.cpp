/*
 * Turns raw pad and keyboard states into actions. Every action query goes through pressed_in,
 * which picks the current or previous state and hands it to the pad or the keyboard rules. Menu
 * actions have fixed inputs there, while gameplay actions are looked up in the configuration. The
 * gameplay stick is read separately and only from the current state.
 */
#include "platform/input.h"

#include "platform/input_state.h"
#include "schema/configuration.h"

#include <cmath>

namespace input {

namespace {

using detail::InputState;
using detail::is_gameplay_action;
using detail::is_key_down;
using detail::key_func;
using detail::state;
using KeyList = std::vector<KeyboardKeyEnum>;

// The cosine of 45 degrees: a unit vector's component above this lies within 45 degrees of that
// axis.
constexpr float menuStickThreshold = 0.70710677f;

// Yields none when the array is null, too short or has no entry for this pad; is_pressed answers
// false for none, so an unconfigured pad triggers no gameplay action.
GamePadButtonEnum pad_binding(int32_t pad, ActionEnum action)
{
    const auto& configs = program::config->gamePadConfigArray;
    if (configs.is_null() || pad >= configs.Length() || !configs[pad]) return GamePadButtonEnum::none;
    return detail::action_binding(*configs[pad], action, GamePadButtonEnum::none);
}

// Without a keyboard configuration every action is bound to None.
KeyboardKeyEnum key_binding(ActionEnum action)
{
    const auto& config = program::config->keyboardConfig;
    return config ? detail::action_binding(*config, action, KeyboardKeyEnum::None) : KeyboardKeyEnum::None;
}

// Enter without an Alt key of the current tick (Alt+Enter switches the
// screen mode), also when the previous tick's list is asked.
bool enter_without_alt(const KeyList& keys)
{
    const KeyList& current = state().currentPressedKeyList;
    return is_key_down(keys, KeyboardKeyEnum::Enter) && !is_key_down(current, KeyboardKeyEnum::LeftAlt) &&
           !is_key_down(current, KeyboardKeyEnum::RightAlt);
}

// The stick's direction as a unit vector (none at rest): a menu direction is
// pressed when the stick points within 45 degrees of it.
Vec2 stick_direction(const GamePadState_s& pad)
{
    const float length = std::sqrt(pad.stickX * pad.stickX + pad.stickY * pad.stickY);
    // A resting stick has no direction, and dividing by its zero length would give NaN.
    if (length == 0.0f) return {};
    return {pad.stickX / length, pad.stickY / length};
}

// Each action reads only what it needs: the menus ask some forty of these a tick.
bool pad_pressed(const GamePadState_s& pad, int32_t index, ActionEnum action)
{
    switch (action) {
    // The sign test is cheap and spares the square root when the stick points the other way.
    // Example: (0.3, 0.6) has length 0.67 and direction (0.45, 0.89), so menuUp is pressed and
    // menuRight is not, however lightly the stick is pushed.
    case ActionEnum::menuUp: return pad.stickY > 0.0f && stick_direction(pad).y > menuStickThreshold;
    case ActionEnum::menuDown: return pad.stickY < 0.0f && stick_direction(pad).y < -menuStickThreshold;
    case ActionEnum::menuLeft: return pad.stickX < 0.0f && stick_direction(pad).x < -menuStickThreshold;
    case ActionEnum::menuRight: return pad.stickX > 0.0f && stick_direction(pad).x > menuStickThreshold;
    // The Japanese style swaps select and cancel; get_displayed_icon makes the same swap, and the
    // two must agree or prompts would show the wrong button.
    case ActionEnum::select: return Configuration::JapaneseStyleMenuButtons() ? pad.b : pad.a;
    case ActionEnum::cancel: return Configuration::JapaneseStyleMenuButtons() ? pad.a : pad.b;
    case ActionEnum::pause: return pad.start;
    case ActionEnum::changeView: return pad.back;
    case ActionEnum::option1: return pad.x;
    case ActionEnum::option2: return pad.y;
    case ActionEnum::tabLeft: return pad.lb || pad.lt;
    case ActionEnum::tabRight: return pad.rb || pad.rt;
    // Only gameplay actions have a configured button; any other action left over is not pressed.
    default: return is_gameplay_action(action) && pad.is_pressed(pad_binding(index, action));
    }
}

bool keyboard_pressed(const KeyList& keys, ActionEnum action)
{
    switch (action) {
    case ActionEnum::menuUp: return is_key_down(keys, KeyboardKeyEnum::Up);
    case ActionEnum::menuDown: return is_key_down(keys, KeyboardKeyEnum::Down);
    case ActionEnum::menuLeft: return is_key_down(keys, KeyboardKeyEnum::Left);
    case ActionEnum::menuRight: return is_key_down(keys, KeyboardKeyEnum::Right);
    // Keys may serve two actions: Enter is both select and pause, Escape both cancel and pause. A
    // screen that asks for both sees both in the same tick.
    case ActionEnum::select: return enter_without_alt(keys);
    case ActionEnum::cancel: return is_key_down(keys, KeyboardKeyEnum::Back) || is_key_down(keys, KeyboardKeyEnum::Escape);
    case ActionEnum::pause: return enter_without_alt(keys) || is_key_down(keys, KeyboardKeyEnum::Escape);
    // The numbered keys must match those get_displayed_icon shows: 1 and 2 for the options, 3 and
    // 4 for the tabs.
    case ActionEnum::changeView: return is_key_down(keys, key_func(5));
    case ActionEnum::option1: return is_key_down(keys, key_func(1));
    case ActionEnum::option2: return is_key_down(keys, key_func(2));
    case ActionEnum::tabLeft: return is_key_down(keys, key_func(3));
    case ActionEnum::tabRight: return is_key_down(keys, key_func(4));
    default: return is_gameplay_action(action) && is_key_down(keys, key_binding(action));
    }
}

// Judges one controller in the current or the previous state. Bindings come from the present
// configuration in both cases, so after a rebinding the previous state is read with the new
// binding.
bool pressed_in(bool previous, int32_t controller, ActionEnum action)
{
    const InputState& s = state();
    // Must precede the array access below, which has no check of its own.
    if (controller < 0 || controller > keyboardController) return false;
    // A controller with nothing held cannot have an action pressed, so the usual idle case ends
    // here without any binding lookup.
    if (!(previous ? s.previousHeld : s.currentHeld)[static_cast<size_t>(controller)]) return false;
    if (controller == keyboardController)
        return keyboard_pressed(previous ? s.previousPressedKeyList : s.currentPressedKeyList, action);
    if (controller < 0 || controller > 3) return false;
    const auto& pads = previous ? s.previousGamePadStateArray : s.currentGamePadStateArray;
    return pad_pressed(pads[static_cast<size_t>(controller)], controller, action);
}

}  // namespace

bool is_pressed(int32_t controller, ActionEnum action)
{
    return pressed_in(false, controller, action);
}

bool was_pressed(int32_t controller, ActionEnum action)
{
    return pressed_in(true, controller, action);
}

bool is_just_pressed(int32_t controller, ActionEnum action)
{
    // Compares the action, not the single button: with LB already held, adding LT does not make
    // tabLeft just pressed again.
    return is_pressed(controller, action) && !was_pressed(controller, action);
}

bool is_pressed_on_any_controller(ActionEnum action)
{
    for (int32_t controller = 0; controller < platform::MaxControllers; ++controller)
        if (is_pressed(controller, action)) return true;
    return false;
}

bool is_just_pressed_on_any_controller(ActionEnum action)
{
    // Each controller is compared with its own past, so an action held on one does not hide a
    // fresh press on another.
    for (int32_t controller = 0; controller < platform::MaxControllers; ++controller)
        if (is_just_pressed(controller, action)) return true;
    return false;
}

Vec2 get_gameplay_stick(int32_t controller)
{
    const InputState& s = state();
    if (controller >= 0 && controller <= 3) {
        const GamePadState_s& pad = s.currentGamePadStateArray[static_cast<size_t>(controller)];
        return {pad.stickX, pad.stickY};
    }
    // Unknown controllers, and the keyboard without a configuration, give a default Vec2.
    if (controller != keyboardController || !program::config->keyboardConfig) return {};
    const auto& config = *program::config->keyboardConfig;
    const KeyList& keys = s.currentPressedKeyList;
    Vec2 stick;
    // The order decides opposite keys, since the later assignment overwrites the earlier one. Up
    // with right gives (1, 1), of length 1.41; get_current_gameplay_inputs normalises it before
    // encoding the angle.
    if (is_key_down(keys, config.gameplayUp)) stick.y = 1.0f;
    if (is_key_down(keys, config.gameplayDown)) stick.y = -1.0f;
    if (is_key_down(keys, config.gameplayLeft)) stick.x = -1.0f;
    if (is_key_down(keys, config.gameplayRight)) stick.x = 1.0f;
    return stick;
}

}  // namespace input
