#pragma once
// A test helper that fills a record of any registered type with values that
// differ from the type's initial ones, through its reflected members: numbers
// changed, booleans flipped, enumerations set to their last declared value,
// texts and asset paths set, value records filled member by member, class
// members and collection elements made and filled (two elements per
// collection, an abstract type as its first concrete kind). Class records
// nest at most `depth` levels below the filled record; deeper class members
// and collections of class records keep their value. Used by the round-trip
// tables of the record families.

#include "persistence/type.h"

#include <cstdint>

// A new record of `type` (abstract: its first concrete kind), filled.
Object populated_record(const Type* type, int32_t depth = 2);
