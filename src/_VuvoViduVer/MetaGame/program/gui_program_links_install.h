#pragma once
// The program's answers to what the GUI asks of it (gui/gui_program_links.h):
// the current stack's top screen and first character selection screen, the
// top screens of the main-menu and pause stacks, the pause, the demo
// configuration's two-player cap, the lobby list's refresh, the stage
// summary's displayed payload and the survival result on screen (the first
// survival result or run history screen of the main-menu stack). Part of
// install_layer_links; main thread.
//
// survival_result_bonus_ids: what the view's bonus lists show of that
// result, installed at start-up as com_to_drawing's handler: a player's
// bonus ids, none without a result or for a player it does not hold.

#include "schema/save_game.h"

#include <cstdint>
#include <memory>
#include <optional>

class GuiScreen;
class StageSummaryPayload;

namespace program {

GuiScreen* gui_top_screen();
GuiScreen* gui_character_selection_screen();
GuiScreen* gui_top_menu_stack_screen();
GuiScreen* gui_top_pause_stack_screen();
bool gui_paused();
bool gui_demo_forces_two_players();
bool gui_refreshing_lobby_list();
std::shared_ptr<SurvivalResult> gui_survival_screen_result();
std::optional<Array<uint8_t>> survival_result_bonus_ids(int32_t playerIndex);
void install_gui_program_links();

}  // namespace program
