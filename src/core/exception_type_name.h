#pragma once
// The class name of an error as people read it in error texts and reports
// ("IOException", "std::bad_alloc"): the demangled C++ name of its dynamic
// type. Any thread; allocates the text.

#include <exception>
#include <string>

std::string exception_type_name(const std::exception& error);
