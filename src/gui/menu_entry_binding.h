#pragma once
// How a value selector (menu_entry.h) reaches the field it edits: the field
// is found once, by name, in the record model's member table of the bound
// type (its own fields and its bases'), and then read and written in place
// at its offset, with no boxing.
//
// find_field: ArgumentException naming the type and the field when the type
// has no such field, or when the field holds another type than the
// selector's; an enumeration field of 4 bytes binds as Int32 and reads and
// writes its number. A property is no field and is refused the same way.
//
// read/write: NullReferenceException for a selector that was never bound or
// whose object is missing.
//
// plain_text: the text a value shows before a builder replaces it: an
// enumeration value's name, "True"/"False", decimal digits, the text itself.
//
// Main thread only.

#include "core/string.h"
#include "persistence/type.h"
#include "persistence/type_of.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace menu_entry_binding {

const MemberInfo& find_field(const Type* type, std::string_view fieldName, const Type* valueType);

// Where the bound field lies in the object.
void* field_location(const MemberInfo* field, const Object& object);

template <class T>
const Type* value_type()
{
    return type_of<T>();
}

template <class T>
T read(const MemberInfo* field, const Object& object)
{
    const void* at = field_location(field, object);
    if constexpr (std::is_trivially_copyable_v<T>) {
        // Also an enumeration field bound as its 4-byte number.
        T value;
        std::memcpy(static_cast<void*>(&value), at, sizeof(T));
        return value;
    } else {
        return *static_cast<const T*>(at);
    }
}

template <class T>
void write(const MemberInfo* field, const Object& object, const T& value)
{
    void* at = field_location(field, object);
    if constexpr (std::is_trivially_copyable_v<T>)
        std::memcpy(at, static_cast<const void*>(&value), sizeof(T));
    else
        *static_cast<T*>(at) = value;
}

String enum_value_name(const Type* type, int64_t value);
String digits(int64_t value);

template <class T>
String plain_text(const T& value)
{
    if constexpr (std::is_same_v<T, bool>) return String(value ? "True" : "False");
    else if constexpr (std::is_same_v<T, String>) return value;
    else if constexpr (std::is_enum_v<T>) return enum_value_name(type_of<T>(), static_cast<int64_t>(value));
    else return digits(static_cast<int64_t>(value));
}

}  // namespace menu_entry_binding
