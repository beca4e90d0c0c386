#pragma once
// The class name of an error object ("FormatException", "std::bad_alloc"),
// for error texts that people read; an error thrown with
// std::throw_with_nested takes the name of the error it wraps. Any thread;
// allocates the name.

#include <exception>
#include <string>
#include <typeinfo>

namespace utils {

std::string exception_type_name(const std::exception& error);
// The readable name of a C++ type with its namespaces ("program::TitleScreen").
std::string type_name(const std::type_info& type);

}  // namespace utils
