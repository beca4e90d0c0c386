#pragma once
// The program's answers to what the GUI asks of it (gui/gui_program_links.h):
// the current stack's top screen and first character selection screen, the
// top screens of the main-menu and pause stacks, the pause, the demo
// configuration's two-player cap, the lobby list's refresh, the stage
// summary's displayed payload and the survival result on screen. Part of
// install_layer_links; main thread.

#include "schema/save_game.h"

#include <memory>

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
void install_gui_program_links();

}  // namespace program
