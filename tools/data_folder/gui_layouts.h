#pragma once
// The sample game's GUI layouts, each filed as a "GuiNodeData" asset and
// named by the global assets where a screen looks it up. By family
// (gui_layout_families.h):
//   front end  the title "GUI/TitleScreen" (containers, sprites, two-slice
//              sprites, quads, an animated sprite, a multiply node, a blink),
//              the main menu "GUI/MainMenu" (the logo and title over a
//              column of "GUI/MainMenuEntry" per block of entries, over the
//              button hints), character selection (a heading, the
//              grid and the four player panels), the options, extras and
//              challenge sub-menus "GUI/Menus/gui_main_sub" and the gamma
//              test picture "GUI/Menus/gui_gamma_test";
//   menus      story slots, the new game's difficulty, pause, controls,
//              keyboard, message boxes and the online game's info box;
//   results    loading, a story stage's opening, the stage summary and the
//              survival result, with one column per player, a video's
//              subtitles and the skip prompt;
//   survival   the intro, the run menu, the custom run, the unlocks, the new
//              enemies popup and the warnings over a level's start;
//   online     the lobby, its filters and the leaderboards;
//   credits    the scrolling credits and their text templates, the
//              characters' biographies (the extras' record) and their
//              viewer;
//   HUD        "GUI/gui_hud_main": one panel per player (portrait, name, life
//              bar, score, combo).
// Every list of entries draws "GUI/Menus/gui_menu_entry" unless its screen
// shows more per entry. Texts name ids of the text tables (texts.h); every
// sprite is drawn over the layouts' white texture, tinted.
//
// Needs the record model installed. Threads: any.

#include "data_folder/folder_contents.h"
#include "schema/global_assets_data.h"

namespace gui_layouts {

inline constexpr const char* titleLayoutPath = "GUI/TitleScreen";
inline constexpr const char* mainMenuLayoutPath = "GUI/MainMenu";

// The main menu's three columns of entries: the first's top-left corner,
// then one every mainMenuColumnStep to the right; entries are plates of 480
// x 56, one every 64 down.
inline constexpr float mainMenuColumnsLeft = 160;
inline constexpr float mainMenuColumnsTop = 360;
inline constexpr float mainMenuColumnStep = 560;

// The gamma test picture: a row of grey squares from black to white (the
// grey of step i is 255 * i / (gammaTestSteps - 1)), so that each step
// shows how the luminosity setting lifts its shade.
inline constexpr int32_t gammaTestSteps = 9;
inline constexpr float gammaTestStepSize = 200;
inline constexpr float gammaTestLeft = 60;
inline constexpr float gammaTestTop = 440;

// Adds the layouts, their sprites and textures, and names them in `globals`.
void add_gui_layouts(data_folder::FolderContents& contents, GlobalAssetsData& globals);

}  // namespace gui_layouts
