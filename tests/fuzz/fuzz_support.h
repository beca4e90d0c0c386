#pragma once
// Shared by the fuzz targets (tests/fuzz/*_fuzz.cpp). A target reads each
// input with a reader of the program and checks what it must hold; anything
// else (a crash, a sanitizer report, an error that is not a documented
// outcome of reading bad data, a round trip that changes the data) is a
// finding: the target aborts with a line on stderr, which libFuzzer and the
// replay test (tests/fuzz/replay_main.cpp) both report.

#include "core/array.h"
#include "core/exceptions.h"
#include "persistence/reflection.h"
#include "persistence/serialization_entry_points.h"
#include "schema/decor/decor_object.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>

namespace fuzz {

[[noreturn]] inline void finding(std::string_view what)
{
    std::fprintf(stderr, "finding: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

inline void check(bool condition, std::string_view what)
{
    if (!condition) finding(what);
}

// The errors reading bad data may end with: malformed bytes, a value out of
// range, data that ends early or a file that cannot be read, a repeated or
// missing dictionary key (ArgumentException, ArgumentNullException), a member
// of another class than declared, a format the program does not take. A plain Exception counts when its message starts with
// `plainMessagePrefix` (readers that report some faults that way).
inline bool is_reading_error(const std::exception& error, std::string_view plainMessagePrefix = {})
{
    if (dynamic_cast<const FormatException*>(&error) || dynamic_cast<const OverflowException*>(&error) ||
        dynamic_cast<const IOException*>(&error) || dynamic_cast<const ArgumentException*>(&error) ||
        dynamic_cast<const InvalidCastException*>(&error) || dynamic_cast<const NotSupportedException*>(&error))
        return true;
    return !plainMessagePrefix.empty() && typeid(error) == typeid(Exception) &&
           std::string_view(error.what()).starts_with(plainMessagePrefix);
}

// Runs read(): true when it returned, false when it ended with a reading
// error; any other error is a finding.
template <class Read>
bool read_or_refuse(Read&& read, std::string_view plainMessagePrefix = {})
{
    try {
        read();
        return true;
    } catch (const std::exception& error) {
        if (!is_reading_error(error, plainMessagePrefix)) finding(std::string("unexpected error: ") + error.what());
        return false;
    }
}

inline std::string text_of(const Array<uint8_t>& bytes)
{
    return bytes.is_null() ? std::string() : std::string(bytes.begin(), bytes.end());
}

inline Array<uint8_t> array_of(std::span<const uint8_t> bytes)
{
    Array<uint8_t> array(static_cast<int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), array.begin());
    return array;
}

// A decor sprite's rotation passes through single-precision degrees on every
// write and read and may move by a float step each time, so it never
// settles: records compared after a round trip keep rotation 0.
inline void forget_rotation_drift(const Object& record)
{
    for (const auto& sprite : reflection::get_child_array<DecorObject::Sprite>(record)) sprite->rotation = 0;
}

// The record written by the program's model and read back.
inline Object reread(const Object& record, const ::Type* type)
{
    const Object again = reflection::bin_deserialize(reflection::bin_serialize_to_memory(record), type);
    forget_rotation_drift(again);
    return again;
}

// A record read from any bytes, written and read again, twice. An empty
// collection has no wire form, so the first rewrite may bring back what a
// constructor makes; from the second reading on nothing may change, as a
// record and as bytes. Returns the settled record.
inline Object settled_record(const Object& record, const ::Type* type)
{
    const Object second = reread(record, type);
    const Object third = reread(second, type);
    check(reflection::deep_equals(second, third, false), "a record changed when written and read again");
    check(text_of(reflection::bin_serialize_to_memory(second)) == text_of(reflection::bin_serialize_to_memory(third)),
          "a record's bytes changed when written and read again");
    return third;
}

}  // namespace fuzz
