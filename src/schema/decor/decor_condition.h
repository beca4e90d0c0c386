#pragma once
// DecorCondition: a test of the level's progress that switches decor
// sprites, modifiers and the decor-condition command on and off: the decor
// state step (step -1 accepts any) and the value of a named level tag
// (tagValues lists the accepted values, separated by commas), optionally
// reversed. Data, read with the decor or the command that holds it;
// _tagValueArray (tagValues split and trimmed) is built on first use and
// never stored, copied or compared.

#include "core/array.h"
#include "core/string.h"
#include "core/record.h"

#include <cstdint>

class DecorCondition {
public:
    String tagName;
    String tagValues;
    Array<String> _tagValueArray;
    int32_t step = -1;
    bool reverse = false;
};
KEX_CLASS(DecorCondition,
    KEX_FIELD(2, tagName),
    KEX_FIELD(3, tagValues),
    KEX_FIELD(1, step),
    KEX_FIELD(4, reverse))
