#pragma once
// The program's answers to what the GUI's components ask of it
// (gui/gui_program_links.h): the current stack's top screen and first
// character selection screen, the pause stack and the demo configuration's
// two-player cap. Part of install_layer_links; main thread.

class GuiScreen;

namespace program {

GuiScreen* gui_top_screen();
GuiScreen* gui_character_selection_screen();
bool gui_paused();
bool gui_demo_forces_two_players();
void install_gui_program_links();

}  // namespace program
