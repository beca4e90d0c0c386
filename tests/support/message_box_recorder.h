#pragma once
// Test double of the native message box: while alive it replaces
// xna::messageBoxHandler, records every box shown (from any thread) instead of
// showing it, and puts the previous handler back when destroyed.

#include "platform/xna_message_box.h"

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

    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    std::vector<Box> boxes() const;

private:
    xna::MessageBoxHandler _previous;
    mutable std::mutex _lock;
    std::vector<Box> _boxes;
};
