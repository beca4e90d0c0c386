/*
 * Picks the controller that stands for the first player, turning a slot without a controller into
 * pad 0.
 */
#include "platform/input.h"
#include "platform/main_text.h"
#include "platform/online/player_slots.h"

namespace main_ {

int32_t get_Player1ControllerId()
{
    if (input::LastPressWasKeyboard()) return input::keyboardController;
    const int32_t controller = online::get_player_slot(0)->ControllerId();
    return controller == online::noController ? 0 : controller;
}

}  // namespace main_
