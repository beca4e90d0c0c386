#include "framework/xna_fatal_box.h"

#include "core/exceptions.h"
#include "framework/message_box_focus.h"
#include "framework/message_box_text.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace xna {

ErrorBoxHandler errorBoxHandler = show_native_error_box;

std::function<void(int)> endProcess = [](int exitCode) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
};

void show_native_error_box(const std::string& title, const std::string& message)
{
    // Printed first and always: whoever started the game from a terminal (or
    // a launcher's log) sees why it did not start, with or without a box.
    std::fprintf(stderr, "%s\n%s\n", title.c_str(), message.c_str());
    std::fflush(stderr);
    focus_box_when_shown(title);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), box_text(message).c_str(), nullptr);
}

void show_runtime_error_message_box_and_exit(const std::string& title, const std::string& message)
{
    if (title.empty()) throw ArgumentNullException("title", "null or empty string");
    if (message.empty()) throw ArgumentNullException("message", "null or empty string");
    errorBoxHandler(title, message);
    endProcess(1);
    std::_Exit(1);
}

}  // namespace xna
