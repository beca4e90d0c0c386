/*
 * Checks the texts of a message box and passes them to a replaceable handler, by default one that
 * shows an SDL box. The public functions turn the handler's button index into their own answer, so
 * a box that could not be shown still yields a usable choice. The native functions write the text
 * to the log when SDL fails.
 */
#include "framework/xna_message_box.h"

#include "core/exceptions.h"
#include "core/utils_log.h"
#include "framework/message_box_text.h"

#include <SDL.h>

namespace xna {

MessageBoxHandler messageBoxHandler = show_native_message_box_ok;
ButtonMessageBoxHandler buttonMessageBoxHandler = show_native_error_box;

namespace {

void require_text(const std::string& text, const char* argumentName)
{
    if (text.empty()) throw ArgumentNullException(argumentName, "null or empty string");
}

void log_unshown_box(const std::string& title, const std::string& message)
{
    // Headless or without a message system: keep the text in the log.
    utils::log_write_line("xna", "Could not show the message box \"" + title + "\": " + message + " (" + SDL_GetError() + ")",
                          utils::LogImportanceEnum::warning);
}

}  // namespace

void show_message_box_ok(const std::string& title, const std::string& message)
{
    require_text(title, "title");
    require_text(message, "message");
    messageBoxHandler(title, message);
}

bool show_runtime_error_can_retry(const std::string& title, const std::string& message)
{
    require_text(title, "title");
    require_text(message, "message");
    // Index 1 is "Retry"; any other result, including -1 from a box that failed or was closed,
    // means no retry.
    return buttonMessageBoxHandler(title, message, {"Exit", "Retry"}) == 1;
}

int32_t show_runtime_error(const std::string& title, const std::string& message, const std::string& button0,
                           const std::string& button1, const std::string& button2)
{
    require_text(title, "title");
    require_text(message, "message");
    require_text(button0, "button0");
    require_text(button1, "button1");
    require_text(button2, "button2");
    const int32_t chosen = buttonMessageBoxHandler(title, message, {button0, button1, button2});
    // An index outside the three buttons becomes the last one: 1 stays 1, but -1 turns into 2.
    return chosen >= 0 && chosen <= 2 ? chosen : 2;
}

void show_native_message_box_ok(const std::string& title, const std::string& message)
{
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), box_text(message).c_str(), nullptr) != 0)
        log_unshown_box(title, message);
}

int32_t show_native_error_box(const std::string& title, const std::string& message, const std::vector<std::string>& buttons)
{
    // Listed last to first, as the native box lays them out right to left;
    // each button's id is its index in `buttons`.
    std::vector<SDL_MessageBoxButtonData> data;
    // The test reads i before it is lowered, so three buttons give 2, 1, 0 and an empty list gives
    // none, without the unsigned index wrapping inside the loop. The entries point into `buttons`,
    // which outlives the call.
    for (size_t i = buttons.size(); i-- > 0;) data.push_back({0, static_cast<int>(i), buttons[i].c_str()});
    // Kept in a named string because the box data stores just a pointer to it, which must stay
    // valid until SDL_ShowMessageBox returns.
    const std::string text = box_text(message);
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_ERROR, nullptr, title.c_str(), text.c_str(),
                                 static_cast<int>(data.size()), data.data(), nullptr};
    // SDL also reports -1 when the box is closed without a button, so callers must expect it on
    // success too.
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        log_unshown_box(title, message);
        return -1;
    }
    return chosen;
}

} // namespace xna
