#pragma once
// CreditsScreen: the credits, laid out once from the localisation table
// (credits_layout.h) into the "credits" node's multi-text component and
// scrolled up over the "MAIN_CUTSCENE" animation, whose time the screen sets:
// its first frames play during the start phase, its middle follows the scroll
// (backwards too), its last frames play during the end phase.
//
// Phases: start (`startEndDuration` x seconds), scrolling (until the offset
// passes the laid-out height), end (`startEndDuration` y seconds), after
// which the credits are finished. A zero phase length ends its phase at
// once; with nothing laid out the animation stays at the start phase's end.
// While scrolling the speed eases a quarter of the way to its target each
// tick: the scroll speed, 0 while paused (select, offline only), the minimum
// factor while down is held (offline only), the maximum while up is held.
// The offset never goes below 0.
//
// Opened from the extras menu: back or the end closes it (with `menuBack`).
// Opened at the end of the campaign (a game mode in the meta-game state):
// the master publishes the credits menu so the other machines open theirs,
// the music turns to "credits", the back label is hidden, and on the master
// option 2 or the end closes it and hands over to the game mode's `on_next`;
// any button shows the skip hint for 120 ticks there.
//
// Blocks are shown only while some part of them is on the 1080-unit screen.
// Main thread only; a scrolling tick allocates nothing.

#include "_VuvoViduVer/MetaGame/screens/extras/credits_layout.h"
#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "schema/extras_screen_data.h"

#include <memory>

class GuiNodeInstance;

namespace program {

class CreditsScreen : public GameScreen {
public:
    static constexpr float INTERLINE = creditsInterline;

    CreditsScreen();

    std::shared_ptr<GuiNodeInstance> skipGuiInstance;
    int32_t guiSkipTimer = 0;
    bool isEndGame = false;
    float credtisTotalHeight = 0;
    float creditsCurrentOffset = 0;
    float creditsCurrentSpeed = 0;
    bool paused = false;
    float startEndTimer = 0;
    int32_t part = 0;

    // The tuning record, or its defaults when the data has none.
    std::shared_ptr<ExtrasScreenData> get_ExtrasScreenData() const;
    float ScrollSpeed() const;
    float ScrollSpeedMin() const;
    float ScrollSpeedMax() const;

    void init_text_instances();
    void update_gui() override;
    void handle_input() override;
    void draw() override;
    bool is_the_right_screen_corresponding_to_global_state_menu(
        const std::shared_ptr<MetaGameGlobalState::Menu>& menu) override;

    // The cut-scene's time in seconds for the current phase, given its
    // length in frames.
    float cutscene_time(int32_t durationFrames) const;

private:
    // Advances the current phase by one tick; true once the end phase is over.
    bool advance_phase();
    void scroll();
    std::shared_ptr<ExtrasScreenData> extras;
};

}  // namespace program
