#pragma once
// The record model's name of a C++ class ("GuiQuadData"), for error texts;
// the compiler's name when the class is not registered. Any thread.

#include "core/exceptions.h"
#include "persistence/type.h"

#include <string>
#include <typeinfo>

inline std::string kind_name(const std::type_info& kind)
{
    try {
        return class_type_by_cpp_type(kind)->fullName.str();
    } catch (const InvalidOperationException&) {
        return kind.name();
    }
}
