#pragma once
// OptionsScreen: the options menu that the main menu and the pause menu open.
// Its entries open the sub-screens of the settings (controls, keyboard,
// sound, video, language, HUD, food); in the demo configuration it edits the
// demo's own values and offers the gamma test instead. The controls entries
// are offered only offline, the language only outside a game.
//
// Every sub-screen writes the settings record in place; this screen saves
// "Config.txt" when it is left (cancel). It rebuilds its list whenever it
// regains focus, so the entries follow the online state and the session
// mode; the cursor is kept (the framework clamps it at the next move).
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

namespace program {

class OptionsScreen : public MenuScreen {
public:
    OptionsScreen();

    void fill_menu_entries();
    void on_cancel() override;
    void on_regain_focus() override { fill_menu_entries(); }
};

}  // namespace program
