#pragma once
// The class name of an error object ("FormatException", "std::bad_alloc"),
// for error texts that people read; an error thrown with
// std::throw_with_nested takes the name of the error it wraps. Any thread;
// allocates the name.

#include <exception>
#include <string>

namespace utils {

std::string exception_type_name(const std::exception& error);

}  // namespace utils
