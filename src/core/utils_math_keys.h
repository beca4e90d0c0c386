#pragma once
// Keyed interpolation of math: finds the two keys around a time in an array
// of keyframes (sorted or not) and turns the position between them into a
// cursor eased by the earlier key's curve. The Fix form runs inside the
// simulation (robot part animations) and is deterministic; the float form
// serves GUI cut-scenes and level timelines.
//
// KeyRef is any pointer-like reference to a key (T*, std::shared_ptr<T>)
// whose target implements math::IKeyframe; an empty KeyRef is a missing key.
// The optional kind keeps only keys whose exact run-time type is kind (a key
// of a derived type does not match).
//
// Cost: one pass over the keys, no allocation (get_sorted allocates the new
// array). A missing array or a missing key raises NullReferenceException.
// Stateless; any thread, as long as nobody changes the keys meanwhile.

#include "core/array.h"
#include "core/easings.h"
#include "core/exceptions.h"
#include "core/fix.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>

namespace math {

class IKeyframe {
public:
    virtual ~IKeyframe() = default;
    // The easing of the segment that starts at this key.
    virtual CurveKeyTypeEnum CurveKeyType() const = 0;
    virtual int32_t Time() const = 0;
};

namespace keys_detail {

inline int32_t wrapping_difference(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

template <class KeyRef>
const IKeyframe& key_at(const Array<KeyRef>& keys, int32_t index)
{
    const KeyRef& key = keys[index];
    if (!key) throw NullReferenceException();
    return *key;
}

}  // namespace keys_detail

// A new array of the same keys in ascending Time; equal times keep their order.
template <class KeyRef>
Array<KeyRef> get_sorted(const Array<KeyRef>& keys)
{
    if (keys.is_null()) throw NullReferenceException();
    Array<KeyRef> sorted = keys.clone();
    for (int32_t i = 0; i < sorted.Length(); ++i) keys_detail::key_at(sorted, i);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const KeyRef& a, const KeyRef& b) { return a->Time() < b->Time(); });
    return sorted;
}

// prev: the latest key at or before time; next: the earliest key after it, or
// the key exactly at time for both. Of equal times the later key in the array
// wins. Before every key prev is the first key (result false); at or after
// every key next is the last one. With no key considered both are empty.
// Returns true when some considered key lies at or before time.
template <class KeyRef>
bool get_keys(const Array<KeyRef>& keys, int32_t time, KeyRef& prev, KeyRef& next,
              const std::type_info* kind = nullptr)
{
    int32_t prevIndex = -1;
    int32_t nextIndex = -1;
    for (int32_t i = 0; i < keys.Length(); ++i) {
        const IKeyframe& key = keys_detail::key_at(keys, i);
        if (kind != nullptr && typeid(key) != *kind) continue;
        const int32_t keyTime = key.Time();
        if (keyTime > time) {
            if (nextIndex == -1 || keyTime <= keys[nextIndex]->Time()) nextIndex = i;
        } else if (keyTime == time) {
            prevIndex = i;
            nextIndex = i;
        } else if (prevIndex == -1 || keyTime >= keys[prevIndex]->Time()) {
            prevIndex = i;
        }
    }
    const bool found = prevIndex != -1;
    if (prevIndex == -1) prevIndex = nextIndex;
    if (nextIndex == -1) nextIndex = prevIndex;
    prev = prevIndex == -1 ? KeyRef() : keys[prevIndex];
    next = nextIndex == -1 ? KeyRef() : keys[nextIndex];
    return found;
}

// The cursor is (time - prev) / (next - prev) rounded to the nearest 1/65536
// (halves up), 0 on a key or past the last, then eased by prev's curve. When
// no key lies at or before time the cursor is 0 and the result false.
template <class KeyRef>
bool interpolate(const Array<KeyRef>& keys, int32_t time, KeyRef& prev, KeyRef& next, Fix& cursor,
                 const std::type_info* kind = nullptr)
{
    if (!get_keys(keys, time, prev, next, kind)) {
        cursor = Fix::Zero;
        return false;
    }
    const int32_t span = keys_detail::wrapping_difference(next->Time(), prev->Time());
    int32_t raw = 0;
    if (span > 0) {
        const int64_t elapsed = keys_detail::wrapping_difference(time, prev->Time());
        raw = static_cast<int32_t>((elapsed * 131072 / span + 1) >> 1);
    }
    cursor = easings::interpolate(Fix(raw), prev->CurveKeyType());
    return true;
}

// The same in single precision, except that before the first key the cursor
// is prev's eased 0 (the result stays false).
template <class KeyRef>
bool interpolate(const Array<KeyRef>& keys, int32_t time, KeyRef& prev, KeyRef& next, float& cursor,
                 const std::type_info* kind = nullptr)
{
    const bool found = get_keys(keys, time, prev, next, kind);
    if (!prev) {
        cursor = 0.0f;
        return false;
    }
    const int32_t span = keys_detail::wrapping_difference(next->Time(), prev->Time());
    const float linear = span > 0 ? static_cast<float>(keys_detail::wrapping_difference(time, prev->Time())) /
                                        static_cast<float>(span)
                                  : 0.0f;
    cursor = easings::interpolate(linear, prev->CurveKeyType());
    return found;
}

}  // namespace math
