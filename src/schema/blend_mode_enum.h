#pragma once
// How a drawn element mixes with what is under it: GUI nodes and decor
// objects carry one. `inherit` keeps the parent's mode. Persisted as a varint
// of the value; `count` is declared and so written and read like the others.

#include "persistence/record.h"

#include <cstdint>

enum class BlendModeEnum : int32_t { inherit, normal, add, multiply, count };
KEX_ENUM(BlendModeEnum, inherit, normal, add, multiply, count)
