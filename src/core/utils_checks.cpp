/*
 * Holds the non-template checks, and the shared table in which rec_line_number overwrites a file's
 * earlier line.
 */
#include "core/utils_checks.h"

namespace utils {

// The const fixes the handle, not the entries: rec_line_number still writes through it.
const Dictionary<std::string, int32_t> lineNumberByFile = Dictionary<std::string, int32_t>::make();

void assert_(bool condition, const std::string& message)
{
    if (!condition) throw InvalidOperationException("Assert failed: " + message);
}

bool apply_override(bool value, BoolOverrideEnum override)
{
    switch (override) {
    case BoolOverrideEnum::none: return value;
    case BoolOverrideEnum::forceTrue: return true;
    case BoolOverrideEnum::forceFalse: return false;
    }
    // Reached only by a value outside the named cases.
    throw Exception();
}

void rec_line_number(const std::string& fileName, int32_t line)
{
    lineNumberByFile.set_Item(fileName, line);
}

} // namespace utils
