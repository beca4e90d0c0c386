#pragma once
// SurvivalScreen: the survival menu. Its entries: a random run, the run of
// the current challenge week with the time left (absent before the first
// week), a custom run once a best level of 11 is reached, the history of
// past runs (when there are any) and the unlocked moves. It shows the best
// level, the next reward, a hint for the highlighted entry and the rules;
// `option1` on the first two entries opens the random and weekly boards.
//
// A run entry stores a new survival mode (seed, week) and opens character
// selection; a weekly run keeps the week fixed when the entries were built,
// and its seed is the same on every machine for that week. The survival mode
// rebuilds the entries through reset_seed_and_menu_entries.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

#include <chrono>
#include <vector>

namespace program {

class SurvivalScreen : public MenuScreen {
public:
    SurvivalScreen();

    std::vector<String> hintTitleList;
    std::vector<String> hintTextList;
    String hintGeneralRules;
    int32_t hiScoreMax = 0;

    void reset_seed_and_menu_entries();
    void update_gui() override;
    void handle_input() override;
    void on_regain_focus() override;

    // The weekly entry's text for the time left in the week.
    static String weekly_entry_text(std::chrono::system_clock::duration left);

private:
    void fill_debug_texts() const;
};

}  // namespace program
