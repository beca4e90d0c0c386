/*
 * Supplies the two steps of a path walk that do not depend on the object kind. add_part tries
 * read_id on a token first and calls find_child_group only when that gives none, so a group whose
 * name reads as a number cannot be entered by name.
 */
#include "schema/level_object_paths.h"

namespace level_object_paths {

std::optional<int32_t> read_id(std::string_view token)
{
    while (!token.empty() && (token.front() == ' ' || token.front() == '\t')) token.remove_prefix(1);
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t')) token.remove_suffix(1);
    bool negative = false;
    if (!token.empty() && (token.front() == '-' || token.front() == '+')) {
        negative = token.front() == '-';
        token.remove_prefix(1);
    }
    if (token.empty()) return std::nullopt;
    int64_t value = 0;
    for (const char c : token) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so a long token cannot overflow the 64-bit value. 2147483648
        // itself passes here because "-2147483648" is valid; without the minus sign the range test
        // below rejects it.
        if (value > int64_t{2147483648}) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<int32_t>(value);
}

const LevelObject::Group* find_child_group(const LevelObject::Group* group, const Roots& roots, std::string_view name)
{
    if (group == nullptr) {
        if (roots.is_null()) return nullptr;
        // With equal names the earliest root wins. The null test keeps an unnamed group from
        // matching an empty name.
        for (const std::shared_ptr<LevelObject::Group>& root : roots)
            if (root && root->Name().view_or_empty() == name && !root->Name().is_null()) return root.get();
        return nullptr;
    }
    if (group->childArray.is_null()) return nullptr;
    for (const std::shared_ptr<LevelObject>& child : group->childArray) {
        const auto* childGroup = dynamic_cast<const LevelObject::Group*>(child.get());
        if (childGroup && !childGroup->Name().is_null() && childGroup->Name().view_or_empty() == name) return childGroup;
    }
    return nullptr;
}

}  // namespace level_object_paths
