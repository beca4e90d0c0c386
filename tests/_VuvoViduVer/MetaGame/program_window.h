#pragma once
// The real program started in-process on a data folder, in a window (under
// Xvfb), stepped frame by frame as its own loop would: the start-up the
// program's entry runs, and what a test reads back from the window.
// Call start_program_window inside run_in_fresh_process (the program's state
// is process-wide); end with program::shutdown() and xna::destroy().

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/menus/screen_manager.h"
#include "core/framework_math.h"
#include "core/vec3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class GameDrawer;

namespace program_window {

// The window's picture as the back buffer holds it, rows top first.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<fna::Color> pixels;

    const fna::Color& at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// A box of pixels (empty: maxX < 0).
struct Box {
    int32_t minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};
// The box of the main menu's lit plate: the highlight's gold pixels.
Box gold_box(const Picture& picture);

// The program's start-up over `dataFolder`, with a fresh save game, run
// until its last start-up step is done (false when 2,000 frames, 20,000
// headless, did not do);
// headless, it draws on the recording device, as "-headless" does.
bool start_program_window(const std::string& dataFolder, bool headless = false);
// start_program_window as the sample game's window tests start it, so each
// run repeats the last: the videos' clock stands at 0 (the intro shows its
// first picture until a press skips it) and every game's seed is 4242.
bool start_sample_window(const std::string& dataFolder, bool headless = false);
// Draws one frame of the program and reads the window back; in a game, after
// the frames of the stage's fade-in a player would have seen.
Picture draw_and_read();
// The back buffer as it is now.
Picture read_back_buffer();
// The largest difference of one colour channel between two pictures of one
// size, and where.
struct Difference {
    int32_t most = 0;
    int32_t x = 0, y = 0;
};
Difference largest_difference(const Picture& a, const Picture& b);
// Where a world point of the gameplay plane shows in the window, in the view's last drawn frame.
std::pair<int32_t, int32_t> window_point(const GameDrawer& view, Vec3 p);
// The main-menu stack's top screen when it is an S, else none.
template <class S>
S* top_screen()
{
    const auto& screens = program::get_ScreenManager().screenList;
    return screens.empty() ? nullptr : dynamic_cast<S*>(screens.back().get());
}

// The current stack's top screen when it is a menu (the pause stack's in a game).
inline const program::MenuScreen* top_menu()
{
    return top_screen<const program::MenuScreen>();
}

// Whether the top menu's cursor is on the entry that shows the text of `key`.
bool cursor_on(const char* key);

// Whether the main menu is on top with its cursor on the entry that opens `submenu`.
inline bool main_menu_on(program::MenuScreen::SubmenuEnum submenu)
{
    const program::MainMenuScreen* menu = top_screen<program::MainMenuScreen>();
    return menu && menu->submenu_of_entry(menu->get_selected_menu_entry_id(0)) == submenu;
}

}  // namespace program_window
