#pragma once
// LobbyEntryData: one lobby of the lobby browser, which the browser attaches
// to the lobby's menu entry (MenuEntry::userData) and the row's layout shows
// through the lobby_* values: the mode, stage and difficulty texts as the
// lobby's metadata gives them, and its used and open slots.
//
// Plain values; main thread only.

#include "core/string.h"

#include <cstdint>

class LobbyEntryData {
public:
    String mode;
    String stage;
    String difficulty;
    int32_t usedSlots = 0;
    int32_t openSlots = 0;
};
