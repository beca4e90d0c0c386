#pragma once
// Lets GoogleTest show a Fix in failure messages as its text and raw value.

#include "core/fix.h"

#include <ostream>

inline void PrintTo(const Fix& value, std::ostream* out)
{
    *out << value.ToString() << " (raw " << value.raw << ")";
}
