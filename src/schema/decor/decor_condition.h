#pragma once
// DecorCondition: a test of the level's progress that switches decor
// sprites, modifiers and the decor-condition command on and off: the decor
// state step (step -1 accepts any) and the value of a named level tag
// (tagValues lists the accepted values, separated by commas), optionally
// reversed. Data, read with the decor or the command that holds it;
// _tagValueArray (tagValues split and trimmed) is never stored, copied or
// compared.
//
// The accepted values are split when the holding asset is loaded
// (build_tag_values), before the asset cache hands the record out: the
// simulation's copy stepped on another thread evaluates the same record, so
// nothing is built lazily while several threads may read it.
//
// is_true(levelProgress): the test against the game's progress; none (no
// game state) makes every condition true. The game's side lives in
// gameplay (decor_condition_extensions::evaluate). Allocates nothing once
// the values are built.

#include "core/array.h"
#include "core/dictionary.h"
#include "core/string.h"
#include "core/record.h"

#include <cstdint>

// What a condition reads of the running game.
struct DecorLevelProgress {
    int32_t decorStateStep = 0;
    // The top level's tags; none without a level.
    const Dictionary<String, String>* tagValueByName = nullptr;
};

class DecorCondition {
public:
    String tagName;
    String tagValues;
    Array<String> _tagValueArray;
    int32_t step = -1;
    bool reverse = false;

    // Splits tagValues into _tagValueArray (kept once built).
    void build_tag_values();
    bool is_true(const DecorLevelProgress* progress);
};
KEX_CLASS(DecorCondition,
    KEX_FIELD(2, tagName),
    KEX_FIELD(3, tagValues),
    KEX_FIELD(1, step),
    KEX_FIELD(4, reverse))

// A condition that may be missing: a missing one is true.
inline bool decor_condition_is_true(DecorCondition* condition, const DecorLevelProgress* progress)
{
    return condition == nullptr || condition->is_true(progress);
}
