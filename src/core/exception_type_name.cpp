/*
 * Turns run-time type information into a readable class name, demangling it where the GNU C++ ABI
 * is present.
 */
#include "core/exception_type_name.h"

#include <cstdlib>
#include <string_view>
#include <typeinfo>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace utils {

std::string type_name(const std::type_info& type)
{
    const char* mangled = type.name();
#if defined(__GNUG__)
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    if (status == 0 && demangled) {
        std::string name = demangled;
        // __cxa_demangle allocates with malloc, so the text is copied first and then released with
        // free.
        std::free(demangled);
        return name;
    }
#endif
    return mangled;
}

std::string exception_type_name(const std::exception& error)
{
    std::string name = type_name(typeid(error));
    // An error thrown with std::throw_with_nested is named as the error it wraps.
    constexpr std::string_view nested = "std::_Nested_exception<";
    // Strips the prefix and the closing bracket: "std::_Nested_exception<FormatException>" becomes
    // "FormatException".
    if (name.starts_with(nested) && name.ends_with('>')) name = name.substr(nested.size(), name.size() - nested.size() - 1);
    return name;
}

}  // namespace utils
