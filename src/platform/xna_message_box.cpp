/*
 * Checks a message's title and text, then passes them to a swappable handler whose default shows
 * an SDL box and falls back to the log.
 */
#include "platform/xna_message_box.h"

#include "core/exceptions.h"
#include "core/utils_log.h"

#include <SDL.h>

namespace xna {

MessageBoxHandler messageBoxHandler = show_native_message_box_ok;

void show_message_box_ok(const std::string& title, const std::string& message)
{
    if (title.empty()) throw ArgumentNullException("title", "null or empty string");
    if (message.empty()) throw ArgumentNullException("message", "null or empty string");
    // The handler must hold a callable: an empty std::function throws std::bad_function_call here.
    messageBoxHandler(title, message);
}

void show_native_message_box_ok(const std::string& title, const std::string& message)
{
    // SDL returns 0 on success; the null window leaves the box without a parent.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), nullptr) != 0) {
        // Headless or without a message system: keep the text in the log.
        utils::log_write_line("xna", "Could not show the message box \"" + title + "\": " + message + " (" + SDL_GetError() + ")",
                              utils::LogImportanceEnum::warning);
    }
}

} // namespace xna
