/*
 * Tests level progress for decor conditions: the accepted tag values are split once at load, and
 * each test then checks the state step first and the named tag second.
 */
#include "schema/decor/decor_condition.h"

#include "core/utils_text.h"

void DecorCondition::build_tag_values()
{
    if (!_tagValueArray.is_null()) return;
    const Array<std::string> pieces = utils::split_and_trim(tagValues.view_or_empty(), ',');
    Array<String> values(pieces.Length());
    for (int32_t i = 0; i < pieces.Length(); ++i) values[i] = String(pieces[i]);
    _tagValueArray = values;
}

bool DecorCondition::is_true(const DecorLevelProgress* progress)
{
    if (progress == nullptr) return true;
    // The value of reverse is the answer of a failed test: with step 2, progress at 3 and reverse
    // set, the condition is true.
    if (step != -1 && step != progress->decorStateStep) return reverse;
    if (utils::is_null_or_whitespace(tagName.is_null() ? std::nullopt : std::optional(tagName.view_or_empty())) ||
        utils::is_null_or_whitespace(tagValues.is_null() ? std::nullopt : std::optional(tagValues.view_or_empty())))
        return !reverse;
    build_tag_values();
    // A tag the level does not carry counts as a mismatch.
    const String* value = progress->tagValueByName != nullptr && !progress->tagValueByName->is_null()
                              ? progress->tagValueByName->find_value(tagName)
                              : nullptr;
    if (value != nullptr && !value->is_null())
        for (const String& accepted : _tagValueArray)
            if (accepted == *value) return !reverse;
    return reverse;
}
