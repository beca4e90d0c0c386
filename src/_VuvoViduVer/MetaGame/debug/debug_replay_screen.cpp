/*
 * Builds a paged menu from the replay paths that the constructor reads once. Turning a page
 * changes the index and rebuilds the entries from that same list, without reading the folder
 * again. Choosing an entry hands its full path to start_replay.
 */
#include "_VuvoViduVer/MetaGame/debug/debug_replay_screen.h"

#include "_VuvoViduVer/MetaGame/debug/debug_file_list.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "framework/data_folders.h"
#include "schema/game_condition.h"

#include <filesystem>

namespace program {

DebugReplayScreen::DebugReplayScreen() : MenuScreen(String("DEBUG_REPLAY"), String())
{
    if (const auto files = try_list_files(platform::get_save_file_path("Replays"), ".ReplayData")) {
        pathArray = Array<String>(static_cast<int32_t>(files->size()));
        for (size_t i = 0; i < files->size(); ++i) pathArray[static_cast<int32_t>(i)] = String((*files)[i].string());
    }
    create_menu_entries();
}

int32_t DebugReplayScreen::get_PageCount() const
{
    const int32_t files = pathArray.is_null() ? 0 : pathArray.Length();
    // Rounds up: 19 files give 37 / 19 = 1 page, 20 give 38 / 19 = 2, and none give 0.
    return (files + replaysPerPage - 1) / replaysPerPage;
}

void DebugReplayScreen::create_menu_entries()
{
    entryList.Clear();
    set_menu_entry_selected(0, 0);
    if (pathArray.is_null()) {
        add_menu_entry(String("No replay available."), 0, std::make_shared<GameCondition::Constant>(false, String()), nullptr);
        return;
    }
    // The second condition ends the last page early: with 20 files, page 1 starts at index 19 and
    // gets one entry.
    for (int32_t i = 0; i < replaysPerPage && page * replaysPerPage + i < pathArray.Length(); ++i) {
        const String path = pathArray[page * replaysPerPage + i];
        add_menu_entry(String(std::filesystem::path(path.str()).stem().string()),
                       [path](int32_t) { start_replay(path.str()); }, 0);
    }
}

void DebugReplayScreen::handle_input()
{
    if (is_just_pressed(ActionEnum::tabLeft) && page > 0) {
        --page;
        create_menu_entries();
    }
    // Without files the right side is -1, so page stays 0.
    if (is_just_pressed(ActionEnum::tabRight) && page < get_PageCount() - 1) {
        ++page;
        create_menu_entries();
    }
    MenuScreen::handle_input();
}

}  // namespace program
