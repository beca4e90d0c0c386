/*
 * Looks up embedded bytes by exact name through an assignable finder, which starts as a linear
 * scan of the built-in table.
 */
#include "core/embedded_resources.h"

namespace embedded_resources {

std::optional<std::string_view> find_built_in(std::string_view name)
{
    for (const Resource& resource : builtInTable) {
        if (resource.name == name) return resource.bytes;
    }
    return std::nullopt;
}

Finder finder = find_built_in;

std::optional<std::string_view> find(std::string_view name)
{
    return finder(name);
}

} // namespace embedded_resources
