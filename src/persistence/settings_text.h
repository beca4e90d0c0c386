#pragma once
// simple_serializer: the settings text format of "Config.txt". One line per
// leaf value, "path: value", in the order of a walk over the public fields of
// the record (the declared fields, not properties, own fields before a base's,
// each type's in declaration order; array elements in index order). Paths:
// "f", "P.f", "P[i]", and "P[i]f" for a field of an array element.
//
// Values: Int32 in decimal, Boolean "True"/"False", Single as the shortest
// culture-independent text that reads back the same, String raw, an
// enumeration as its integer value, FixVec2 as its two Fix texts. Other value
// types write their public fields; lists, dictionaries and other numbers
// write nothing.
//
// Writing goes to a temporary file beside the target that replaces it only
// once everything is written, so a failed write never loses the previous
// settings. Reading applies each line to an existing object and never creates
// objects or arrays; a line that does not fit the rules, names no field, or
// holds a value that does not convert (an enumeration value the enumeration
// does not declare included) is ignored silently. A malformed FixVec2 ends the
// read. Messages of both operations go to the console only.
//
// Not synchronised: the shell calls these on its main thread, one at a time,
// and nothing else may change the object meanwhile.

#include "persistence/type.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace simple_serializer {

// Writes obj's lines to path, crash-safely (utils::replace_file_atomically:
// the file holds the old lines or all the new ones). On failure: with rethrow
// the error reaches the caller (a file error as IOException), otherwise
// "Could not write to file: <path>. <message>" goes to the console. Either way
// the file at path is left as it was.
void serialize(const Object& obj, const std::string& path, bool rethrow);
// No settings file comes near this (every setting written is a few kB): a
// larger file is refused before it is read.
inline constexpr int64_t maxFileBytes = int64_t{1} << 20;

// Applies every line of the file at path to obj. A missing file prints
// "File does not exist: <path>."; a failure prints "Could not read file:
// <path>. <message>", keeps the lines applied before it and returns false
// (the caller may keep the file before its next write replaces it). Only a
// regular file of at most maxFileBytes is read (core/regular_file.h): any
// other is a failure with nothing applied, and opening it never waits.
bool deserialize(const Object& obj, const std::string& path);
// The same for the bytes of such a file; an error stops the reading and
// reaches the caller, the lines before it applied.
void deserialize_bytes(const Object& obj, const std::string& bytes);

// The writer's walk: appends the lines of value under path (each ended by the
// platform's line end). A missing string, object or array that the walk
// reaches raises NullReferenceException.
void rec_serialize(std::string& output, const Object& value, const std::string& path);
// The reader's rules: applies one line to target, which a line with an empty
// key (": 5", reaching a plain array element) replaces.
void rec_deserialize(Object& target, std::string_view line);

}  // namespace simple_serializer
