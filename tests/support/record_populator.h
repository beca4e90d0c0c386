#pragma once
// A test helper that fills a record with values off its constructor's: for
// the round-trip tables of whole record families. Every reflected member of
// the result differs from a fresh instance's (numbers and enumerations as
// support/value_changer.h changes them, texts "text", value and class
// records populated in turn, collections holding one populated element), so
// a member that a writer, reader, copy or comparison forgets shows up.
// Class members nest down to `depth` levels of class records; below that
// they stay missing. An abstract class becomes its first instantiable kind.

#include "persistence/type.h"

#include <cstdint>

Object populated_instance(const Type* type, int32_t depth = 2);
