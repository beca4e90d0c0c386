/*
 * Takes over the two global message box handlers for the object's lifetime. Plain boxes are only
 * stored, while button boxes go through answer, which uses up the labels that choose has queued.
 * One mutex guards both records and the script. Nested recorders must be destroyed in reverse
 * order of creation, since each puts back the handlers it found.
 */
#include "support/message_box_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>

MessageBoxRecorder::MessageBoxRecorder() : _previous(xna::messageBoxHandler), _previousButtons(xna::buttonMessageBoxHandler)
{
    // The handler holds a bare this pointer, so no box may still be arriving while the recorder is
    // destroyed.
    xna::messageBoxHandler = [this](const std::string& title, const std::string& message) {
        std::lock_guard guard(_lock);
        _boxes.push_back({title, message});
    };
    xna::buttonMessageBoxHandler = [this](const std::string& title, const std::string& message,
                                          const std::vector<std::string>& buttons) {
        return answer({title, message, buttons});
    };
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    xna::messageBoxHandler = _previous;
    xna::buttonMessageBoxHandler = _previousButtons;
}

void MessageBoxRecorder::choose(const std::vector<std::string>& labels)
{
    std::lock_guard guard(_lock);
    _script.insert(_script.end(), labels.begin(), labels.end());
}

int32_t MessageBoxRecorder::answer(const ButtonBox& box)
{
    std::lock_guard guard(_lock);
    _buttonBoxes.push_back(box);
    if (_script.empty()) {
        ADD_FAILURE() << "No answer scripted for the box \"" << box.title << "\"";
        return -1;
    }
    const std::string label = _script.front();
    // The label is used up even when the box turns out not to have it, so the next box goes on
    // with the next label.
    _script.pop_front();
    const auto found = std::find(box.buttons.begin(), box.buttons.end(), label);
    if (found == box.buttons.end()) {
        ADD_FAILURE() << "The box \"" << box.title << "\" has no button \"" << label << "\"";
        return -1;
    }
    // The answer is the button's zero-based position: "No" among {"Yes", "No"} gives 1. With equal
    // labels the first one wins.
    return static_cast<int32_t>(found - box.buttons.begin());
}

std::vector<MessageBoxRecorder::Box> MessageBoxRecorder::boxes() const
{
    std::lock_guard guard(_lock);
    return _boxes;
}

std::vector<MessageBoxRecorder::ButtonBox> MessageBoxRecorder::button_boxes() const
{
    std::lock_guard guard(_lock);
    return _buttonBoxes;
}
