#pragma once
// Text tests the command kinds share.

#include "core/string.h"

namespace scripting {

// Missing, empty or only blanks.
inline bool is_blank(const String& text)
{
    for (const char c : text.view_or_empty())
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

}  // namespace scripting
