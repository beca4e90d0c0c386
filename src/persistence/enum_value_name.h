#pragma once
// The declared name of a value of a recorded enumeration (KEX_ENUM), for
// labels and log lines; an undeclared value (bad data) reads as its number.
// Any thread once the record model is installed.

#include "persistence/type_of.h"

#include <algorithm>
#include <string>

template <class E>
std::string enum_value_name(E value)
{
    const auto& values = type_of<E>()->enumValues;
    const auto found = std::find_if(values.begin(), values.end(),
                                    [value](const EnumValue& v) { return v.value == static_cast<int64_t>(value); });
    return found != values.end() ? found->name.str() : std::to_string(static_cast<int64_t>(value));
}
