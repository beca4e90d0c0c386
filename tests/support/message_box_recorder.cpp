#include "support/message_box_recorder.h"

MessageBoxRecorder::MessageBoxRecorder() : _previous(xna::messageBoxHandler)
{
    xna::messageBoxHandler = [this](const std::string& title, const std::string& message) {
        std::lock_guard guard(_lock);
        _boxes.push_back({title, message});
    };
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    xna::messageBoxHandler = _previous;
}

std::vector<MessageBoxRecorder::Box> MessageBoxRecorder::boxes() const
{
    std::lock_guard guard(_lock);
    return _boxes;
}
