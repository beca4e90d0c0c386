/*
 * Keeps the current and previous device states in one shared InputState and answers the raw
 * questions, those that do not go through an action's binding. Each update first ages the current
 * state into the previous one, then reads pads and keyboard if polling. "Just pressed" is always
 * the comparison of the two states, so the answers hold steady until the next update. The pad
 * check installed by the constructor reads the same state.
 */
#include "platform/input.h"

#include "platform/input_devices.h"
#include "platform/input_state.h"
#include "platform/stick_shaping.h"
#include "platform/store_lobbies.h"

#include <SDL.h>

#include <algorithm>
#include <string_view>

namespace input {

namespace detail {

namespace {

// Room for every key held at once, so reading keys never allocates.
constexpr size_t keyListCapacity = 256;

bool is_apple_platform()
{
    const std::string_view name = SDL_GetPlatform();
    return name == "Mac OS X" || name == "iOS" || name == "tvOS";
}

}  // namespace

// Reserves the key lists, fills the hot key table and installs the pad connection check. It must
// not call state() itself, because the static object there is still being constructed; the lambda
// only does so when it is called later.
InputState::InputState() : isApple(is_apple_platform())
{
    previousPressedKeyList.reserve(keyListCapacity);
    currentPressedKeyList.reserve(keyListCapacity);
    tempKeyIdList.reserve(keyListCapacity);
    // Apple platforms use the digit row in place of the function keys: slot 0 is D1 or F1, slot 8
    // is D9 or F9. The loop relies on the nine enum values being consecutive.
    const auto first = isApple ? KeyboardKeyEnum::D1 : KeyboardKeyEnum::F1;
    for (int32_t i = 0; i < 9; ++i)
        keyFunc[static_cast<size_t>(i)] = static_cast<KeyboardKeyEnum>(static_cast<int32_t>(first) + i);
    platform::padIsConnected = [](int32_t pad) {
        return pad >= 0 && pad <= 3 && state().currentGamePadStateArray[static_cast<size_t>(pad)].isConnected;
    };
}

// The state is built on the first call, so platform::padIsConnected is set only from then on.
InputState& state()
{
    static InputState instance;
    return instance;
}

bool is_key_down(const std::vector<KeyboardKeyEnum>& list, KeyboardKeyEnum key)
{
    return std::find(list.begin(), list.end(), key) != list.end();
}

bool is_key_struck(KeyboardKeyEnum key)
{
    const InputState& s = state();
    return is_key_down(s.currentPressedKeyList, key) && !is_key_down(s.previousPressedKeyList, key);
}

// Numbers count from 1 to 9 and are not checked: key_func(5) reads slot 4, which is F5, or D5 on
// Apple platforms.
KeyboardKeyEnum key_func(int32_t number)
{
    return state().keyFunc[static_cast<size_t>(number - 1)];
}

}  // namespace detail

using detail::state;

void update(bool poll)
{
    detail::InputState& s = state();
    // The ageing must come before the reads, or the previous state would already hold the new
    // input and no press would look new. It also runs without polling, which makes both states
    // equal.
    s.previousGamePadStateArray = s.currentGamePadStateArray;
    s.previousHeld = s.currentHeld;
    if (poll) {
        platform_strict::input_devices().refresh();
        platform::update_game_pad_state_array(s.currentGamePadStateArray);
        for (size_t pad = 0; pad < s.currentGamePadStateArray.size(); ++pad) {
            // Caches whether the pad has anything pressed, so that action queries can skip an idle
            // pad with one test.
            s.currentHeld[pad] = s.currentGamePadStateArray[pad].is_any_pressed();
            if (s.currentHeld[pad]) s.lastPressWasKeyboard = false;
        }
    }
    s.previousPressedKeyList = s.currentPressedKeyList;
    if (poll) {
        platform_strict::get_pressed_keyboard_keys(s.tempKeyIdList);
        s.currentPressedKeyList.clear();
        // Zero codes are dropped before the emptiness test below, so they cannot make the keyboard
        // count as held.
        for (int32_t code : s.tempKeyIdList)
            if (code != 0) s.currentPressedKeyList.push_back(static_cast<KeyboardKeyEnum>(code));
        s.currentHeld[keyboardController] = !s.currentPressedKeyList.empty();
        // Runs after the pads, so the keyboard wins when both are held in one tick. With nothing
        // held the flag keeps its last value.
        if (s.currentHeld[keyboardController]) s.lastPressWasKeyboard = true;
    }
}

bool is_controller_connected(int32_t controller)
{
    if (controller == keyboardController) return true;
    // An index outside 0 to 3 is clamped to the nearest pad: 7 reads pad 3.
    return state().currentGamePadStateArray[static_cast<size_t>(std::clamp(controller, 0, 3))].isConnected;
}

bool is_controller_just_disconnected(int32_t controller)
{
    if (controller == keyboardController) return false;
    const size_t pad = static_cast<size_t>(std::clamp(controller, 0, 3));
    return !state().currentGamePadStateArray[pad].isConnected && state().previousGamePadStateArray[pad].isConnected;
}

bool is_raw_button_just_pressed(int32_t pad, GamePadButtonEnum button)
{
    if (pad < 0 || pad > 3) return false;
    const size_t index = static_cast<size_t>(pad);
    return state().currentGamePadStateArray[index].is_pressed(button) &&
           !state().previousGamePadStateArray[index].is_pressed(button);
}

KeyboardKeyEnum get_raw_keyboard_key_just_pressed()
{
    const detail::InputState& s = state();
    // One key still held from the previous tick blocks the answer, even when another key has just
    // gone down.
    if (!s.previousPressedKeyList.empty() || s.currentPressedKeyList.empty()) return KeyboardKeyEnum::None;
    return s.currentPressedKeyList.front();
}

bool is_keyboard_key_just_pressed(KeyboardKeyEnum key)
{
    return detail::is_key_struck(key);
}

bool is_any_button_just_pressed(bool restricted)
{
    const detail::InputState& s = state();
    for (size_t pad = 0; pad < 4; ++pad) {
        // The loop also covers the stick directions, so a stick leaving the centre counts as a
        // press in the unrestricted case.
        for (int32_t value = 0; value < static_cast<int32_t>(GamePadButtonEnum::count); ++value) {
            const auto button = static_cast<GamePadButtonEnum>(value);
            if (!s.currentGamePadStateArray[pad].is_pressed(button) || s.previousGamePadStateArray[pad].is_pressed(button))
                continue;
            if (!restricted) return true;
            switch (button) {
            case GamePadButtonEnum::A_Cross_B_DownButton:
            case GamePadButtonEnum::B_Circle_A_RightButton:
            case GamePadButtonEnum::X_Square_Y_LeftButton:
            case GamePadButtonEnum::Y_Triangle_X_UpButton:
            case GamePadButtonEnum::Menu_Options_Plus:
            case GamePadButtonEnum::ChangeView_TouchPad_Minus: return true;
            default: return false;
            }
        }
    }
    if (!restricted) return !s.currentPressedKeyList.empty() && s.previousPressedKeyList.empty();
    using detail::is_key_struck;
    const bool struck = is_key_struck(KeyboardKeyEnum::Enter) || is_key_struck(KeyboardKeyEnum::Space) ||
                        is_key_struck(KeyboardKeyEnum::Escape) || is_key_struck(KeyboardKeyEnum::Back);
    // Alt+Enter switches the screen mode, so its Enter must not also count as a press here.
    return struck && !is_switch_full_screen_just_pressed();
}

void reset_just_pressed(int32_t pad)
{
    if (pad < 0 || pad > 3) return;
    // Clearing both states makes the buttons neither pressed nor just pressed until the next
    // update. The stick stays, as do the directions read from it.
    state().previousGamePadStateArray[static_cast<size_t>(pad)].reset_buttons(false);
    state().currentGamePadStateArray[static_cast<size_t>(pad)].reset_buttons(false);
}

bool LastPressWasKeyboard()
{
    return state().lastPressWasKeyboard;
}

}  // namespace input
