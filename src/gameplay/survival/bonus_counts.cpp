/*
 * Adds copies to an id's entry by linear search, in the inline array first and in the vector once
 * that has overflowed.
 */
#include "gameplay/survival/bonus_counts.h"

#include <algorithm>

namespace survival {

void BonusCounts::add(int32_t id, int32_t copies)
{
    if (_spilled.empty()) {
        Entry* const end = _inline.data() + _count;
        Entry* const found = std::find_if(_inline.data(), end, [id](const Entry& e) { return e.id == id; });
        if (found != end) {
            found->copies += copies;
            return;
        }
        if (_count < inlineRoom) {
            *end = Entry{id, copies};
            ++_count;
            return;
        }
        // The seventeenth distinct id moves all sixteen entries over, because entries() reads the
        // vector alone once it is non-empty.
        _spilled.assign(_inline.begin(), _inline.end());
    }
    const auto found = std::find_if(_spilled.begin(), _spilled.end(), [id](const Entry& e) { return e.id == id; });
    if (found != _spilled.end()) found->copies += copies;
    else _spilled.push_back(Entry{id, copies});
}

}  // namespace survival
