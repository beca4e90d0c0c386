#pragma once
// The program's side of menu entries: whether an unlock condition holds,
// the reason shown for one that does not, and the OK box that shows it.
// The GUI layer sits below the program, so the program installs these at
// start-up; until then every condition holds and nothing is shown.
//
// Set at start-up only; read on the main thread.

#include "core/string.h"

#include <memory>

class GameCondition;

struct MenuEntryLinks {
    bool (*condition_holds)(const std::shared_ptr<GameCondition>& condition) = [](const std::shared_ptr<GameCondition>&) {
        return true;
    };
    String (*locked_reason)(const GameCondition& condition) = [](const GameCondition&) { return String(); };
    void (*show_locked_reason)(const String& reason) = [](const String&) {};
};

extern MenuEntryLinks menuEntryLinks;
