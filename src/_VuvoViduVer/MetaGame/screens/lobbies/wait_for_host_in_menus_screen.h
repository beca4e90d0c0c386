#pragma once
// WaitForHostInMenusScreen: what a client machine shows while the lobby host
// is in the main menu or one of its set-up screens. The shell puts it in
// place of the client's menus whenever the replicated menu is a main-menu
// record, and it stays while the host moves among those screens. Its message
// names the host and describes the host's screen and choice (difficulty,
// stage, challenge, lesson or arena under the host's cursor). Cancel leaves
// the lobby and returns to the main menu; select does nothing.
//
// Bad input: everything described comes from the host. Indices into the
// configuration are clamped, a mode of another kind than the screen implies
// or a missing menu shows the host line alone, so nothing a peer sends can
// raise here.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/message_box_screen.h"

namespace program {

class WaitForHostInMenusScreen : public MessageBoxScreen {
public:
    WaitForHostInMenusScreen();

    void update_gui() override;
    void handle_input() override;
    bool is_the_right_screen_corresponding_to_global_state_menu(
        const std::shared_ptr<MetaGameGlobalState::Menu>& menu) override;

    // The message for a host named `hostName` showing `menu` with `mode`.
    static std::string message(const std::string& hostName, const MetaGameGlobalState::Menu* menu, const GameMode* mode);
};

}  // namespace program
