#pragma once
// ContactPoint_s: one wall touched by an ellipse collision query: the nearest
// point of the segment and the contact normal (both in world units; the
// normal is the unit-circle normal scaled by the radius, so not of unit
// length), the identity of what was touched and whether the pass slid along
// it or stopped head-on.
//
// Cost: plain value. Thread-safety: value; any thread.

#include "core/fix_vec2.h"

#include <cstdint>

struct ContactPoint_s {
    FixVec2 position;
    FixVec2 normal;
    uint32_t objectUid = 0;
    int32_t zoneId = 0;
    bool sliding = false;

    constexpr bool operator==(const ContactPoint_s&) const = default;
};

// Persisted and reflected as a value record.
KEX_STRUCT(ContactPoint_s,
    KEX_FIELD(1, position),
    KEX_FIELD(2, normal),
    KEX_FIELD(3, objectUid),
    KEX_FIELD(4, zoneId),
    KEX_FIELD(5, sliding))
