#pragma once
// The training HUD's line for one objective of a lesson's wait_objective
// command: its button hints as inline pictures, then its label.
//
// set_text_move(objective, text, rebuild, playerIndex): with `rebuild`, the
// text node's string and inline pictures are made again from the
// objective's `buttons` under the control options of controller
// `playerIndex` (pads 0 to 3, the keyboard above): "A" "X" "Y" "B" "b" "s"
// are the buttons of jump, attack, special attack, pickup/throw, back
// attack and star move; "<" ">" "^" "v" "L" the direction arrows; "a" the
// localised "TRN_AIR"; anything else stays as it is. Control options change
// some letters first (the legacy controls show "b" as jump then attack, and
// so on). Each picture is shown at a quarter of its size. A space and the
// label follow: the localised moveLabel, else "TRN_" and the upper-cased
// moveName, else the name of the move. Every call, rebuilt or not, turns
// the left, right and down-left arrows to the side the first player
// character faces.
//
// Main thread (reads the settings, the localisation and the running game).

#include "gui/gui_text_instance.h"
#include "schema/commands/objective_commands.h"

#include <cstdint>

void set_text_move(const FunctionData::wait_objective::Objective& objective, GuiTextInstance& text, bool rebuild,
                   int32_t playerIndex);
