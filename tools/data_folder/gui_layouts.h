#pragma once
// The sample game's GUI layouts, each filed as a "GuiNodeData" asset and
// named by the global assets where a screen looks it up:
//   "GUI/TitleScreen"  the title (`titleScreenGui`): containers, sprites,
//                      two-slice sprites, quads, an animated sprite, a
//                      multiply node and a few components;
//   "GUI/MainMenu"     the main menu (`mainMenuScreenGui`): a column of
//                      "GUI/MainMenuEntry" per block of entries, made by
//                      menu-entry lists;
//   "GUI/Menus/gui_main_sub" the options menu and its settings screens
//                      (`guiMainSub`): the title over a column of
//                      "GUI/Menus/gui_main_sub_entry" (text and value);
//   "GUI/Menus/gui_menu_character_select" character selection
//                      (`characterSelectionScreenGui`): a heading, the grid
//                      and the four player panels;
// and the title's sprites over the layouts' white texture.
//
// Needs the record model installed. Threads: any.

#include "data_folder/folder_contents.h"
#include "schema/global_assets_data.h"

namespace gui_layouts {

inline constexpr const char* titleLayoutPath = "GUI/TitleScreen";
inline constexpr const char* mainMenuLayoutPath = "GUI/MainMenu";

// Adds the layouts, their sprites and textures, and names them in `globals`.
void add_gui_layouts(data_folder::FolderContents& contents, GlobalAssetsData& globals);

}  // namespace gui_layouts
