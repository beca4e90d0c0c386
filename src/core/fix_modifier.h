#pragma once
// FixModifier_s: a data-driven change of one Fix value (the speed changes of
// the level scripting commands). A modification number the enumeration does
// not declare leaves the value unchanged.
//
// Cost: plain value; no allocation. Errors: none; add wraps.
// Thread-safety: value; any thread.

#include "core/fix.h"

#include <cstdint>

enum class ValueModificationEnum : int32_t { none = 0, replace = 1, add = 2, min = 3, max = 4 };

struct FixModifier_s {
    ValueModificationEnum modification = ValueModificationEnum::none;
    Fix value;

    constexpr bool operator==(const FixModifier_s&) const = default;

    constexpr void execute(Fix& target) const
    {
        switch (modification) {
        case ValueModificationEnum::none: break;
        case ValueModificationEnum::replace: target = value; break;
        case ValueModificationEnum::add: target += value; break;
        case ValueModificationEnum::min: target = Fix::Min(target, value); break;
        case ValueModificationEnum::max: target = Fix::Max(target, value); break;
        }
    }
};

KEX_ENUM(ValueModificationEnum, none, replace, add, min, max)

// Persisted and reflected as a value record.
KEX_STRUCT(FixModifier_s,
    KEX_FIELD(1, modification),
    KEX_FIELD(2, value))
