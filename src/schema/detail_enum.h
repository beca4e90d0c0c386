#pragma once
// Whether a decor sprite is hidden or shown by the advanced video options
// (auto follows the sprite's own rule). Persisted as the plain number.

#include "core/record.h"

#include <cstdint>

enum class DetailEnum : int32_t {
    auto_ = 0,
    isDetail = 1,
    isNotDetail = 2,
};
KEX_ENUM(DetailEnum, auto_, isDetail, isNotDetail)
