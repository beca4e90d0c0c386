#pragma once
// Test double of the native message boxes: while alive it replaces
// xna::messageBoxHandler and xna::buttonMessageBoxHandler, records every box
// shown (from any thread) instead of showing it, and puts the previous
// handlers back when destroyed. Button boxes answer from a script of button
// labels, one per box in order; a box shown when the script is used up, or
// one without the scripted label, fails the test and answers "no choice".

#include "framework/xna_message_box.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

class MessageBoxRecorder {
public:
    struct Box {
        std::string title;
        std::string message;
        bool operator==(const Box&) const = default;
    };
    struct ButtonBox {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
        bool operator==(const ButtonBox&) const = default;
    };

    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // The labels the next button boxes are answered with, in order.
    void choose(const std::vector<std::string>& labels);

    std::vector<Box> boxes() const;
    std::vector<ButtonBox> button_boxes() const;

private:
    int32_t answer(const ButtonBox& box);

    xna::MessageBoxHandler _previous;
    xna::ButtonMessageBoxHandler _previousButtons;
    mutable std::mutex _lock;
    std::vector<Box> _boxes;
    std::vector<ButtonBox> _buttonBoxes;
    std::deque<std::string> _script;
};
