#pragma once
// A test helper that makes, for any reflected value, another value of the
// same declared type that deep equality tells apart: a number plus one, a
// flipped boolean, another enumeration value, a longer text, a value record
// with its first member changed, and for every other reference (record,
// collection) missing turned into present and present into missing; a
// collection made present holds one element, so that it is written.
// Used by the sweeps over every registered record type.

#include "persistence/type.h"

// A value of type `declared` that differs from `current`; a null Object when
// the type has no value that can differ (a value record without members, an
// enumeration of one value).
// `changed` tells which of the two happened.
Object different_value(const Object& current, const Type* declared, bool& changed);
