#pragma once
// The families of the sample game's layouts, one file each; gui_layouts.cpp
// calls them in turn. Each adds its layouts (and the sprites they draw) to
// the folder and names them in the global assets where the screens look
// them up.
//
// Needs the record model installed. Threads: any.

#include "data_folder/folder_contents.h"
#include "schema/global_assets_data.h"

namespace gui_layouts {

// Title, main menu, the options and extras sub-menus.
void add_front_end_layouts(data_folder::FolderContents& contents, GlobalAssetsData& globals);
// Character selection: the fighters' grid, the player slots' panels, the prompts.
void add_character_select_layouts(data_folder::FolderContents& contents, GlobalAssetsData& globals);
// Story slots and difficulty, pause, game over and story retry, battle's
// arenas, controls, keyboard, message boxes, the online game's info box.
void add_menu_layouts(data_folder::FolderContents& contents, GlobalAssetsData& globals);
// Loading, a story stage's opening, stage summary, survival result.
void add_result_layouts(data_folder::FolderContents& contents, GlobalAssetsData& globals);
// Survival's intro, run menu, custom run, unlocks, new enemies and the
// warnings over a level's start.
void add_survival_layouts(data_folder::FolderContents& contents, GlobalAssetsData& globals);
// Lobby, lobby filters, leaderboards.
void add_online_layouts(data_folder::FolderContents& contents, GlobalAssetsData& globals);
// The extras: credits, the characters' biographies and their viewer.
void add_credits_layout(data_folder::FolderContents& contents, GlobalAssetsData& globals);
// The set-up screens (default menu, stage select, arcade difficulty,
// training, battle's teams, training's enemy choice, player count), the
// language and food options, the artwork viewer, how to play, the demo's end.
void add_set_up_layouts(data_folder::FolderContents& contents, GlobalAssetsData& globals);
// The notices over other screens (loading, connecting, frame rate, a stage's
// start, an objective's completion), the extras' loading text and the menus'
// background.
void add_overlay_layouts(data_folder::FolderContents& contents, GlobalAssetsData& globals);
// The in-game HUD for up to four players.
void add_hud_layouts(data_folder::FolderContents& contents, GlobalAssetsData& globals);

// The enemies a survival run met, one card each (portrait, how many fell, a
// mark for the new ones), in a grid of `columns` at `position`, seen through
// a window of `rows` rows the list scrolls behind: the survival result and
// the new enemies popup show it.
std::shared_ptr<GuiNodeData> survival_encounters(Vec2 position, int32_t columns, int32_t rows);
// The width and height of one card of that grid, the gap between cards included.
inline constexpr Vec2 survivalEncounterPitch{372, 162};

// The entry every list of ours draws: the entry's text, its value on the
// right, and a plate lit while the entry is selected.
inline constexpr const char* menuEntryLayoutPath = "GUI/Menus/gui_menu_entry";
// The same entry as a row of a scrolling list, as high as the entry and
// the gap to the next row (a scrolling list adds no spacing of its own).
inline constexpr const char* menuEntryRowLayoutPath = "GUI/Menus/gui_menu_entry_row";
inline constexpr Vec2 menuEntryRowSize{1000, 64};

}  // namespace gui_layouts
