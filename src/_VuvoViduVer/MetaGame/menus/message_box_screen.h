#pragma once
// MessageBoxScreen: a popup with one message and one or two answers (OK; OK
// and Cancel; Yes and No) over the current screen. It has no entries and
// answers select and cancel from any of the five sources, whatever the
// navigation mode of the screens below; a box with only OK cannot be
// cancelled. An answer starts a 10-tick closing transition (no input in
// between); then `Accepted` or `Cancelled` runs, `menuSelect` or `menuBack`
// plays, and the box leaves the stack (a screen the action pushed stays).
// A select and a cancel in the same tick answer select.
//
// The message is not kept in the box: the constructor puts it into the
// binding context's `messageBoxText`, so the box made last sets the text
// every box layout shows. With `CanNotExit` the box ignores all input until
// code removes it or clears the flag.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"
#include "_VuvoViduVer/MetaGame/menus/message_box_buttons.h"

#include <functional>

namespace program {

class MessageBoxScreen : public MenuScreen {
public:
    using ButtonsEnum = MessageBoxButtonsEnum;
    static constexpr int32_t closingTicks = 10;

    MessageBoxScreen(const String& text, ButtonsEnum buttons);

    bool CanNotExit = false;
    std::function<void()> Accepted;
    std::function<void()> Cancelled;
    ButtonsEnum buttons = ButtonsEnum::ok;

    void handle_input() override;
    void on_transition_out_timer_end() override;

protected:
    void start_closing(ActionEnum answer);
};

}  // namespace program
