#pragma once
// GameScreen: the base of every front-end and in-game menu screen, kept in
// one of the program's two screen stacks (screen_manager.h). A stack updates
// the GUI of its screens from the top-most non-popup one up, gives input only
// to its top screen (none while that screen's closing transition counts
// down) and draws from the top-most non-popup screen up, so popups draw over
// what is below them.
//
// A closing transition is started by a screen setting transitionOutTimer;
// the stack counts it down and calls on_transition_out_timer_end at 0.
// Creating a screen withdraws the asset cache's permission to upload several
// textures a frame (a loading screen grants it again).
//
// The loading handshake (start_loading ... loading_next) is what gameplay
// loading screens build on: the coming game's assets load in the background
// while every machine reports having finished.
//
// The GUI reads a screen through its GuiScreen base (gui/gui_screen.h).
//
// Screens are shared (std::shared_ptr) so that a screen can remove itself
// while the stack walks it. Threads: the main thread only.

#include "gui/gui_screen.h"
#include "schema/player_user_data.h"

#include <cstdint>
#include <memory>
#include <string>

namespace program {

class ScreenManager;

enum class NavigationMode : int32_t { open = 0, simultaneousPlayers = 1, simultaneousControllers = 2 };

enum class MainMenuBackgroundEnum : int32_t { none = 0, title = 1, main = 2, option = 3, survivalBlur = 4, survivalSharp = 5, count = 6 };

class GameScreen : public GuiScreen, public std::enable_shared_from_this<GameScreen> {
public:
    GameScreen();
    virtual ~GameScreen() = default;
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    // isPopup, the titles, the debug text and the button hints (the
    // localised "BTN_SELECT" and "BTN_BACK" for a and b) are GuiScreen's.
    bool isClient = false;
    NavigationMode navigationMode = NavigationMode::open;
    MainMenuBackgroundEnum mainMenuBackground = MainMenuBackgroundEnum::none;
    int32_t transitionOutTimer = 0;
    bool loadingFinished = false;
    // This machine has loaded and waits for the others (the GUI's waiting
    // indicator); set by loading_update_gui.
    bool isLoadingWaitingForOtherPlayers = false;
    bool didDrawOneFrameOfVideo = false;

    virtual bool get_ForceNoMenuBlur() { return false; }
    virtual float get_main_animation_cursor() { return 0; }
    virtual void update_gui() {}
    virtual void handle_input() {}
    virtual void on_transition_out_timer_end() {}
    virtual void on_connection_failed() {}
    virtual void draw() {}
    virtual void on_removed_from_screen_manager() {}
    virtual void on_regain_focus() {}
    // A player's menu event that the master hands to the top screen.
    virtual void on_menu_event(int32_t /*slot*/, PlayerUserData::MenuEventEnum /*event*/) {}

    // The program's current stack, whichever stack holds this screen.
    ScreenManager& get_ScreenManager();
    void add_screen(std::shared_ptr<GameScreen> screen);
    void remove_self();

    // Loading handshake.
    void start_loading();
    // True on the master once this machine and everyone else have loaded.
    bool loading_handle_inputs();
    bool has_everyone_finished_loading() const;
    void loading_next();
    void loading_update_gui();
};

}  // namespace program
