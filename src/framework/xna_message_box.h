#pragma once
// Native message boxes, as the framework layer offers them: an information
// box with one "OK" button, and error boxes whose buttons the user chooses
// from. The show_* functions check their arguments and hand the box to a
// replaceable handler, by default an SDL message box. Where no box can be
// shown (no display) the native handlers log the box's text as a warning and
// return at once: the OK box simply returns, a button box answers "no
// choice", which each function turns into its way out (below). Calls block
// until the user closes the box.
//
// Replace a handler only while no other thread shows a box (at start-up, or
// in a test); showing a box is allowed on any thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace xna {

using MessageBoxHandler = std::function<void(const std::string& title, const std::string& message)>;
// Shows an error box with the buttons in the given order; returns the index
// of the chosen one, or -1 when the box was closed without a choice or could
// not be shown. No button is a keyboard default.
using ButtonMessageBoxHandler = std::function<int32_t(const std::string& title, const std::string& message,
                                                      const std::vector<std::string>& buttons)>;

extern MessageBoxHandler messageBoxHandler;
extern ButtonMessageBoxHandler buttonMessageBoxHandler;

// Every text of a box must be present: an empty one raises
// ArgumentNullException("null or empty string") naming the argument
// ("title", "message", "button0", "button1" or "button2") before any box.
void show_message_box_ok(const std::string& title, const std::string& message);
// "Exit" and "Retry": true when "Retry" was chosen; no choice means "Exit".
bool show_runtime_error_can_retry(const std::string& title, const std::string& message);
// Three buttons: the index (0, 1 or 2) of the chosen argument. No choice
// answers 2: callers make the last button their way out.
int32_t show_runtime_error(const std::string& title, const std::string& message, const std::string& button0,
                           const std::string& button1, const std::string& button2);

void show_native_message_box_ok(const std::string& title, const std::string& message);
int32_t show_native_error_box(const std::string& title, const std::string& message,
                              const std::vector<std::string>& buttons);

} // namespace xna
