/*
 * Keeps one program-wide table of command bodies, replaced whole by install; until then it is
 * empty and each look-up gives null.
 */
#include "schema/function_kind_table.h"

#include <cstddef>

namespace {

function_kinds::Table installed{};

}  // namespace

namespace function_kinds {

Execute get(int32_t kindId)
{
    // Negative kinds are rejected here because the cast below would turn -1 into a huge index.
    if (kindId < 0 || kindId > MaxKindId) return nullptr;
    return installed[static_cast<std::size_t>(kindId)];
}

const Table& table() { return installed; }

void install(const Table& table) { installed = table; }

}  // namespace function_kinds
