/*
 * Carries a popup from construction to its answer's callback. The constructor sets the labels and
 * the closing length; handle_input turns a press into start_closing, which only arms
 * transitionOutTimer and transitionOutAction. ScreenManager::update then counts the timer down and
 * calls on_transition_out_timer_end, which picks the callback from transitionOutAction and takes
 * the box off the stack.
 */
#include "_VuvoViduVer/MetaGame/menus/message_box_screen.h"

#include "_VuvoViduVer/MetaGame/menus/menu_feedback.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "gui/gui_context.h"
#include "platform/input.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"

#include <algorithm>

namespace program {

namespace {

String answer_label(const char* key)
{
    return String("[0] " + std::string(shell().get_string(String(key)).view_or_empty()));
}

}  // namespace

MessageBoxScreen::MessageBoxScreen(const String& text, ButtonsEnum buttons_)
    : MenuScreen(String(""), String()), buttons(buttons_)
{
    isPopup = true;
    // Without loaded root content there is no layout to fetch, so guiDataRef keeps its default and
    // the box can still be built.
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->messageBoxScreenGui;
    transitionOutDuration = closingTicks;
    switch (buttons) {
    case ButtonsEnum::ok:
        aMenuAction = answer_label("BTN_OK");
        // A null label goes with handle_input, which ignores cancel for this kind.
        bMenuAction = String();
        break;
    case ButtonsEnum::okCancel:
        aMenuAction = answer_label("BTN_OK");
        bMenuAction = answer_label("BTN_CANCEL");
        break;
    case ButtonsEnum::yesNo:
        aMenuAction = answer_label("BTN_YES");
        bMenuAction = answer_label("BTN_NO");
        break;
    }
    gui_context::messageBoxText = text;
}

void MessageBoxScreen::handle_input()
{
    if (CanNotExit) return;
    if (input::is_just_pressed_on_any_controller(ActionEnum::select))
        start_closing(ActionEnum::select);
    else if (buttons != ButtonsEnum::ok && input::is_just_pressed_on_any_controller(ActionEnum::cancel))
        start_closing(ActionEnum::cancel);
}

void MessageBoxScreen::start_closing(ActionEnum answer)
{
    // While the timer is above zero the manager skips handle_input, so a second press cannot
    // change the answer.
    transitionOutTimer = transitionOutDuration;
    transitionOutAction = answer;
}

void MessageBoxScreen::on_transition_out_timer_end()
{
    const std::shared_ptr<GameScreen> self = shared_from_this();  // kept while it leaves the stack
    if (transitionOutAction == ActionEnum::select) {
        if (Accepted) Accepted();
        play_menu_feedback(&GlobalAssetsData::menuSelect);
    } else if (transitionOutAction == ActionEnum::cancel) {
        if (Cancelled) Cancelled();
        play_menu_feedback(&GlobalAssetsData::menuBack);
    }
    // An answer may have reset the stacks already (leaving the lobby does).
    const auto& screens = get_ScreenManager().screenList;
    // remove_screen runs the removal hook and refocuses the top even for an absent screen, hence
    // the search first.
    if (std::find(screens.begin(), screens.end(), self) != screens.end()) get_ScreenManager().remove_screen(self);
}

}  // namespace program
