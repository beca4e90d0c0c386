/*
 * Recognises the program's key combinations: the modifier only has to be down, while the main key
 * must be struck in this tick. Pressing the modifier after the main key therefore does nothing.
 */
#include "platform/input.h"

#include "platform/input_state.h"

namespace input {

namespace {

using detail::is_key_down;
using detail::is_key_struck;
using detail::key_func;

bool key_down(KeyboardKeyEnum key)
{
    return is_key_down(detail::state().currentPressedKeyList, key);
}

bool control_down()
{
    return key_down(KeyboardKeyEnum::LeftControl) || key_down(KeyboardKeyEnum::RightControl);
}

}  // namespace

bool is_switch_full_screen_just_pressed()
{
    if (detail::state().isApple) return false;
    return (key_down(KeyboardKeyEnum::LeftAlt) || key_down(KeyboardKeyEnum::RightAlt)) &&
           is_key_struck(KeyboardKeyEnum::Enter);
}

bool is_create_game_dump_just_pressed()
{
    // Control with F8, or with the digit 8 on Apple platforms.
    return control_down() && is_key_struck(key_func(8));
}

bool is_show_console_just_pressed()
{
    return control_down() && is_key_struck(key_func(6));
}

}  // namespace input
