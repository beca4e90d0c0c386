#pragma once
// The start-up's fatal error box: an error box (SDL's error flag, no parent
// window) with a title and a message and one "OK" button; once the player
// closes it the process ends with exit code 1 (a failed start is a failure,
// whatever the box says). The box's title and text always go to standard
// error too, and are all there is without a display. The box shows the text
// fitted to the screen (message_box_text.h) and takes the keyboard focus
// where no window manager gives it (message_box_focus.h), so Enter or Escape
// closes it.
//
// errorBoxHandler and endProcess are replaceable (tests record the box and
// turn the ending into an exception they catch). endProcess ends the
// process without waiting for other threads.
//
// Threads: any; start-up calls it on the main thread.

#include <functional>
#include <string>

namespace xna {

using ErrorBoxHandler = std::function<void(const std::string& title, const std::string& message)>;
extern ErrorBoxHandler errorBoxHandler;
extern std::function<void(int exitCode)> endProcess;

void show_native_error_box(const std::string& title, const std::string& message);

// An empty title or message raises ArgumentNullException("null or empty
// string") naming "title" or "message", before any box.
[[noreturn]] void show_runtime_error_message_box_and_exit(const std::string& title, const std::string& message);

}  // namespace xna
