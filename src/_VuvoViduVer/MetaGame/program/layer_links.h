#pragma once
// The tables through which lower layers reach the program and the layers
// between: the sprites' game and view (SpriteLinks), the loading walk's rule
// (asset_cache::makeDependencySkip), what the view reads of the program
// (ViewLinks), the GUI engine behind the view (ViewGui), the game facade's
// decor instance (the view's), the menu entries' conditions
// (MenuEntryLinks), what the GUI's components read of the program
// (GuiProgramLinks), the screens the game modes open (ModeScreenLinks) and
// where a player's menu event goes (the top screen's on_menu_event).
// Installed once by the program's start-up, on the main thread, before
// anything loads or plays.

class DecorInstance;

namespace program {

void install_layer_links();
// Menu entries' conditions and locked reasons, and the OK box that shows a
// reason (part of install_layer_links).
void install_menu_entry_links();
// The view's instance of the current decor; none without a view or decor.
DecorInstance* view_decor_instance();
// The first-play hints run: the first level of the first stage of the first
// tier of the story, until the configured condition switches them off.
bool onboarding_tutorials_enabled();

}  // namespace program
