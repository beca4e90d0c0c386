#pragma once
// The line of one tutorial objective in a HUD text node: the button and
// stick prompts of the objective's `buttons` as the controller's options
// show them, a space, then the move's label. Rebuilt only when asked (the
// text's string and its prompts from index 0 on; prompts past the ones
// written keep what they held); on every call the left, right and
// down-left arrows are mirrored to the way the first player character
// faces, so back and forward point the right way.
//
// Characters of `buttons`: "A", "X", "Y", "B", "b", "s" are the buttons of
// jump, attack, special, pickup, back attack and star move; "<", ">", "^",
// "v", "L" the arrows left, right, up, down and down-left; "a" the localised
// "TRN_AIR"; anything else is copied. The options rewrite some first:
// legacy controls show "b" as "AX", "s" as "XY", "B" as "X" and a ">"
// right before a "B" as "A"; otherwise "s" shows as "BY" unless the
// star-move button is active, and "b" as "<X" with the back attack on
// back + attack, else "AX" with it on jump + attack.
//
// Main thread only (it reads program::config and the current game).

#include "gui/gui_text_instance.h"
#include "schema/commands/objective_commands.h"

#include <cstdint>

// Controller 0 to 3 is a pad, 4 the keyboard.
void set_text_move(const FunctionData::wait_objective::Objective& objective, GuiTextInstance& text, bool rebuild,
                   int32_t controller);

// The first character of the current game that belongs to a player has its sprite flipped.
bool first_player_character_flipped();
