#pragma once
// What the options screens share: their localised texts, the common look of
// a settings sub-screen (the sub-menu layout over the options background),
// and the panels hidden while a picture setting is adjusted during a game, so
// that the game shows through.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "core/string.h"

namespace program {

class MenuScreen;

// The text of a key of the localisation tables.
String option_text(const char* key);
// The global assets' sub-menu layout and the options background.
void use_options_look(GameScreen& screen);
// Whether the pause stack holds a screen: the options were opened during a game.
bool opened_during_game();
// Hides "SUB_MENU", "MAIN_MENU" and "BG_GRADIENT" and shows "BG_GRADIENT_BIDI"
// when `gameShowsThrough`, the other way round otherwise; a node the layout
// lacks is skipped.
void show_game_through_menu(const GameScreen& screen, bool gameShowsThrough);
// Whether the entry under the cursor reads `text`.
bool cursor_on(const MenuScreen& screen, const String& text);

}  // namespace program
