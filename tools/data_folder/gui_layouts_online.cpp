// The lobby, its filters and the leaderboards: lists of what the store
// answers.

#include "data_folder/gui_layout_families.h"
#include "data_folder/gui_nodes.h"

namespace gui_layouts {
namespace {

using namespace gui_nodes;

constexpr const char* lobbyEntryLayoutPath = "GUI/Menus/gui_lobby_entry";
constexpr const char* leaderboardRowLayoutPath = "GUI/Menus/gui_leaderboard_row";

constexpr const char* lobbyFilterEntryLayoutPath = "GUI/Menus/gui_lobby_filter_entry";

// One lobby of the join list: its name, mode, difficulty and open slots, on
// a plate lit under the cursor.
Node lobby_entry_layout()
{
    auto entry = container("lobby", {value_text("name", GuiValueEnum::menuEntryText, {220, 28}, {400, 48}),
                                     value_text("mode", GuiValueEnum::lobby_mode, {560, 28}, {260, 48}),
                                     value_text("difficulty", GuiValueEnum::lobby_difficulty, {800, 28}, {220, 48}),
                                     value_text("slots", GuiValueEnum::lobby_openSlots, {1000, 28}, {160, 48}),
                                     lit_plate("plate", {1100, 56})});
    entry->localSize = {1100, 56};
    return entry;
}

// One filter beside the join list: its name over the value it holds, as
// wide as the panel right of the list.
Node lobby_filter_entry_layout()
{
    auto entry = container("filter", {value_text("entry_text", GuiValueEnum::menuEntryText, {250, 26}, {460, 44}),
                                      value_text("entry_option", GuiValueEnum::menuEntryOption, {250, 74}, {460, 44}),
                                      lit_plate("entry_plate", {500, 100})});
    entry->localSize = {500, 100};
    return entry;
}

// The join list (sub-menu 0), its filters (1) and the line shown when no
// lobby answered (2).
Node lobby_layout()
{
    return screen("lobby", {value_text("heading", GuiValueEnum::menuTitle, {960, 120}, {1200, 100}),
                            entry_list("LOBBIES", lobbyEntryLayoutPath, 0, {160, 240}),
                            entry_list("EMPTY", menuEntryLayoutPath, 2, {160, 240}),
                            entry_list("FILTERS", lobbyFilterEntryLayoutPath, 1, {1380, 240})});
}

Node lobby_filters_layout()
{
    // The creation and the filter pop-ups share it: each is headed by its own title.
    return popup("lobby_filters", {1100, 520}, {value_text("heading", GuiValueEnum::menuTitle, {960, 340}, {1000, 80}),
                                                entry_list("ENTRIES", menuEntryLayoutPath, 0, {460, 420})});
}

// One row of a leaderboard: position, player and score.
Node leaderboard_row_layout()
{
    auto row = container("row", {value_text("position", GuiValueEnum::leaderboards_position, {80, 24}, {140, 44}),
                                 value_text("user", GuiValueEnum::leaderboards_user, {460, 24}, {600, 44}),
                                 value_text("score", GuiValueEnum::leaderboards_score, {940, 24}, {300, 44}),
                                 quad("plate", {0, 0}, {1100, 48}, plateBlue)});
    row->localSize = {1100, 48};
    return row;
}

// The board's name over its rows; "LB_UNAVAILABLE" until the store answers.
Node leaderboards_layout()
{
    return screen("leaderboards", {text("LB_UNAVAILABLE", "LEADERBOARD_UNAVAILABLE", {960, 540}, {1200, 64}),
                                   value_text("heading", GuiValueEnum::currentLeaderboardDisplayName, {960, 120}, {1200, 100}),
                                   entry_list("ROWS", leaderboardRowLayoutPath, 0, {410, 220}, 4)});
}

}  // namespace

void add_online_layouts(data_folder::FolderContents& contents, GlobalAssetsData& globals)
{
    contents.add<GuiNodeData>(globals.guiLobby.Path().str(), lobby_layout());
    contents.add<GuiNodeData>(lobbyEntryLayoutPath, lobby_entry_layout());
    contents.add<GuiNodeData>(lobbyFilterEntryLayoutPath, lobby_filter_entry_layout());
    contents.add<GuiNodeData>(globals.guiLobbyFilter.Path().str(), lobby_filters_layout());
    contents.add<GuiNodeData>(globals.guiLeaderboards.Path().str(), leaderboards_layout());
    contents.add<GuiNodeData>(leaderboardRowLayoutPath, leaderboard_row_layout());
}

}  // namespace gui_layouts
