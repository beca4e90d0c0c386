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
// The GUI reads a screen through its GuiScreen base (gui/gui_screen.h). The
// base update_gui makes the screen the binding context's screen and updates
// its tree from `guiDataRef` (the global assets' `defaultMenuGui` unless the
// screen sets another); the base draw draws that tree inside the stack's
// batch. Before the root configuration is loaded (tools, the stacks' own
// tests) a screen has no layout and shows nothing.
//
// The input queries is_pressed / is_just_pressed look at the sources the
// screen accepts (has_control: all five in the base screen).
//
// wait_for_audio_to_draw_first_frame_of_video: once per screen, runs the
// sound engine until the music's sync entry arrives or one second of the
// performance counter has passed, so a video starts with its music.
//
// Screens are shared (std::shared_ptr) so that a screen can remove itself
// while the stack walks it. Threads: the main thread only.

#include "_VuvoViduVer/MetaGame/menus/message_box_buttons.h"
#include "gui/gui_screen.h"
#include "persistence/asset_ref.h"
#include "schema/action_enum.h"
#include "schema/meta_game_global_state.h"
#include "schema/player_user_data.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class GuiNodeData;
class GuiNodeInstance;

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
    bool didDrawOneFrameOfVideo = false;
    // Which action started the closing transition, for screens that have several.
    ActionEnum transitionOutAction = ActionEnum::none;
    AssetRef_s<GuiNodeData> guiDataRef;
    std::shared_ptr<GuiNodeInstance> guiInstance;

    // What the GUI reads of the navigation and the closing transition.
    bool NavigationIsSimultaneous() const override { return navigationMode != NavigationMode::open; }
    int32_t TransitionOutTimer() const override { return transitionOutTimer; }
    ActionEnum TransitionOutAction() const override { return transitionOutAction; }
    int32_t MainMenuBackgroundId() const override { return static_cast<int32_t>(mainMenuBackground); }

    virtual bool get_ForceNoMenuBlur() { return false; }
    virtual float get_main_animation_cursor() { return 0; }
    virtual void update_gui();
    virtual void handle_input() {}
    virtual void on_transition_out_timer_end() {}
    virtual void on_connection_failed() {}
    virtual void draw();
    virtual void on_removed_from_screen_manager() {}
    // A client's screen that already shows the host's replicated menu.
    virtual bool is_the_right_screen_corresponding_to_global_state_menu(
        const std::shared_ptr<MetaGameGlobalState::Menu>& /*menu*/)
    {
        return false;
    }
    virtual void on_regain_focus() {}
    // A player's menu event that the master hands to the top screen.
    virtual void on_menu_event(int32_t /*slot*/, PlayerUserData::MenuEventEnum /*event*/) {}

    // The program's current stack, whichever stack holds this screen.
    ScreenManager& get_ScreenManager();
    void add_screen(std::shared_ptr<GameScreen> screen);
    void remove_self();

    virtual bool has_control(int32_t /*controllerId*/) const { return true; }
    bool is_pressed(ActionEnum action) const;
    bool is_just_pressed(ActionEnum action) const;

    // An OK box, or one with those buttons whose acceptance runs `accepted`.
    void add_message_box_screen(const String& text);
    void add_message_box_screen(const String& text, std::function<void()> accepted, MessageBoxButtonsEnum buttons);

    void wait_for_audio_to_draw_first_frame_of_video();

    // The node of that name in the screen's tree; none without a tree or node.
    GuiNodeInstance* find_gui_node(std::string_view name) const;
    // Shows `text` in the text node of that name; nothing without one.
    void set_gui_text(std::string_view name, const String& text) const;

    // Whether the root configuration, and with it the global assets, is loaded.
    static bool root_content_loaded();

    // Loading handshake.
    void start_loading();
    // True on the master once this machine and everyone else have loaded.
    bool loading_handle_inputs();
    bool has_everyone_finished_loading() const;
    void loading_next();
    // The GUI's waiting indicator (gui_context::isLoadingWaitingForOtherPlayers):
    // this machine has loaded and waits for the others.
    void loading_update_gui();
};

}  // namespace program
