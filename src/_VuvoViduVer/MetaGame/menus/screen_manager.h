#pragma once
// ScreenManager: a stack of GameScreens, bottom first (game_screen.h).
//
// update: nothing when empty; the top screen gets handle_input when its
// transitionOutTimer is below 1, else the timer counts down and reaching 0
// calls on_transition_out_timer_end; then update_gui of every screen from
// FirstScreenToDrawId to the top, the size read again at each step (a screen
// pushed during the pass is updated in it).
//
// draw: one sprite batch on the shared batch (global_content), deferred,
// alpha blending, linear clamped sampling, no depth test, no culling and an
// identity transform, around the draw of every screen from
// FirstScreenToDrawId to the top.
//
// FirstScreenToDrawId: scanning down from the top, the index of the first
// screen that is no popup, never below 0 (an all-popup or empty stack gives
// 0). TopNonPopupScreen: the screen there, none when empty.
//
// A screen popped or removed is no longer the GUI's screen
// (gui_context::forget_screen), even while something else still holds it.
//
// Threads: the main thread only.

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"

#include <memory>
#include <vector>

namespace fna {
class SpriteBatch;
}

namespace program {

class ScreenManager {
public:
    std::vector<std::shared_ptr<GameScreen>> screenList;

    bool IsEmpty() const { return screenList.empty(); }
    int32_t ScreenCount() const { return static_cast<int32_t>(screenList.size()); }
    std::shared_ptr<GameScreen> TopScreen() const;
    int32_t FirstScreenToDrawId() const;
    std::shared_ptr<GameScreen> TopNonPopupScreen() const;

    // Pushes the screen, then its first GUI update.
    void add_screen(std::shared_ptr<GameScreen> screen);
    // The top screen goes without on_removed_from_screen_manager; the new top
    // regains the focus.
    void pop_screen();
    void remove_screen(const std::shared_ptr<GameScreen>& screen);
    void remove_all_screens();

    void update();
    // Draws the screens from the first one shown, in one GUI batch.
    void draw();
    // Begins the shared GUI sprite batch as the screens draw in it and
    // points the GUI context at it; the caller ends it.
    static fna::SpriteBatch& begin_gui_batch();

private:
    void regain_focus_of_top();
};

}  // namespace program
