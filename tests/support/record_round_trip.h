#pragma once
// Round trips of whole records for the tests of record families: a record
// written through the protobuf type model and read back (as the family root
// `readAs`) must come back of the same run-time type, deep-equal, and write
// the same bytes again; its deep copy must be a distinct, equal record that
// writes the same bytes. Failures are reported as test failures naming the
// record's type.

#include "persistence/type.h"

#include <string>

// The record's bare message.
std::string written(const Object& record);
// A message read into present (a new record of `type` when present is null).
Object read_message(const std::string& bytes, const Type* type, const Object& present = Object());
void expect_round_trip(const Object& record, const Type* readAs);
