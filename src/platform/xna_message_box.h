#pragma once
// A native information message box with one "OK" button, as the framework
// layer offers it. show_message_box_ok checks its arguments and hands the box
// to the replaceable `messageBoxHandler`, by default show_native_message_box_ok
// (an SDL message box). Where no box can be shown (no display) the native
// handler logs the box's text as a warning instead and returns; it never
// fails. The call blocks until the user closes the box.
//
// Replace the handler only while no other thread shows a box (at start-up, or
// in a test); showing a box is allowed on any thread.

#include <functional>
#include <string>

namespace xna {

using MessageBoxHandler = std::function<void(const std::string& title, const std::string& message)>;

extern MessageBoxHandler messageBoxHandler;

// An empty title or message raises ArgumentNullException("null or empty
// string") naming "title" or "message".
void show_message_box_ok(const std::string& title, const std::string& message);

void show_native_message_box_ok(const std::string& title, const std::string& message);

} // namespace xna
