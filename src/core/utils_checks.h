#pragma once
// Small checks and conversions of utils that every subsystem uses: the
// assertions, the comparison of data-driven conditions, the Boolean override,
// flag and run-time type tests, the element type of an array, the time
// conversions and the record of line numbers by file.
//
// `assert` is a macro of the C library, so the assertion is utils::assert_.
// Everything here is pure and safe on any thread except rec_line_number and
// lineNumberByFile, which belong to the main thread. Nothing allocates but
// the failing assertions and rec_line_number.

#include "core/dictionary.h"
#include "core/exceptions.h"
#include "core/record.h"

#include <cstdint>
#include <string>
#include <typeinfo>


namespace utils {

enum class ComparisonEnum : int32_t {
    none = 0,
    greater = 1,
    lesser = 2,
    greaterOrEqual = 3,
    lesserOrEqual = 4,
    equal = 5,
    notEqual = 6,
};
KEX_ENUM(ComparisonEnum, none, greater, lesser, greaterOrEqual, lesserOrEqual, equal, notEqual)

enum class BoolOverrideEnum : int32_t {
    none = 0,
    forceTrue = 1,
    forceFalse = 2,
};
KEX_ENUM(BoolOverrideEnum, none, forceTrue, forceFalse)

// Raises InvalidOperationException("Assert failed: " + message) unless the
// condition holds; nothing is logged.
void assert_(bool condition, const std::string& message);

// Raises the assertion error when the value is missing: a null pointer, an
// empty smart pointer or a missing Array/List handle.
template <class Nullable>
void assert_null(const Nullable& value, const std::string& message)
{
    if constexpr (requires { value.is_null(); }) {
        assert_(!value.is_null(), message);
    } else {
        assert_(value != nullptr, message);
    }
}

// The comparison of data-driven conditions, on int32_t or Fix (which compares
// its raw values). `none` gives resultForNone; a value outside ComparisonEnum
// raises a general Exception with no message.
template <class T>
bool compare(const T& a, const T& b, ComparisonEnum comparison, bool resultForNone)
{
    switch (comparison) {
    case ComparisonEnum::none: return resultForNone;
    case ComparisonEnum::greater: return a > b;
    case ComparisonEnum::lesser: return a < b;
    case ComparisonEnum::greaterOrEqual: return a >= b;
    case ComparisonEnum::lesserOrEqual: return a <= b;
    case ComparisonEnum::equal: return a == b;
    case ComparisonEnum::notEqual: return a != b;
    }
    throw Exception();
}

// A value outside BoolOverrideEnum raises a general Exception with no message.
bool apply_override(bool value, BoolOverrideEnum override);

// True when every bit of the flag is set in the value; a flag of 0 always is.
constexpr bool has_flag(int32_t value, int32_t flag)
{
    return (value & flag) == flag;
}

// Whether two objects, given by pointer (raw or smart, null allowed), have the
// same exact run-time type: two missing values are equal, a missing and a
// present one are not, a base and a derived object are not. The run-time type
// is only seen for polymorphic classes.
template <class P, class Q>
bool type_equals(const P& a, const Q& b)
{
    if (a == nullptr || b == nullptr) return a == nullptr && b == nullptr;
    return typeid(*a) == typeid(*b);
}

// The seconds in x minutes.
constexpr float minutes(float x)
{
    return x * 60.0f;
}
// n × 60 in 32-bit integer arithmetic (wrapping), then as float.
constexpr float minutes(int32_t n)
{
    return static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(n) * 60u));
}
// n × 60 wrapping modulo 2^32.
constexpr uint32_t minutes(uint32_t n)
{
    return n * 60u;
}

// The seconds that n frames of 1/60 s last.
constexpr float frames(int32_t n)
{
    return static_cast<float>(n) / 60.0f;
}

// The last line recorded under each file name, walked in the order the names
// were first recorded (the crash report lists it so); main thread only.
extern const Dictionary<std::string, int32_t> lineNumberByFile;

void rec_line_number(const std::string& fileName, int32_t line);

} // namespace utils
