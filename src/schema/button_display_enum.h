#pragma once
// Which glyph set a button face shows: the current device's, or always the
// keyboard's or the pad's. Persisted as a varint of the value; exactly the
// three declared values are written and read.

#include "core/record.h"

#include <cstdint>

enum class ButtonDisplayEnum : int32_t { normal, forceKeyboard, forceButton };
KEX_ENUM(ButtonDisplayEnum, normal, forceKeyboard, forceButton)
