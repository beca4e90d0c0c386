/*
 * Keeps a locked table from type to marked members, filled by registration and searched by
 * has_mark.
 */
#include "persistence/member_marks.h"

#include "persistence/type.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace member_marks {

namespace {

std::shared_mutex registryLock;
// Keyed by the Type's address, so a type finds only marks registered under itself.
std::map<const Type*, std::vector<MarkedMember>> marksByType;

}  // namespace

void register_marks(const Type* type, std::span<const MarkedMember> marks)
{
    std::unique_lock lock(registryLock);
    // Replaces any earlier list, so registering twice adds no duplicates. Only the name pointers
    // are copied; the text must outlive the table.
    marksByType[type].assign(marks.begin(), marks.end());
}

bool has_mark(const Type* type, std::string_view memberName, MemberMark mark)
{
    std::shared_lock lock(registryLock);
    const auto found = marksByType.find(type);
    if (found == marksByType.end()) return false;
    return std::any_of(found->second.begin(), found->second.end(),
                       [&](const MarkedMember& m) { return m.mark == mark && memberName == m.member; });
}

bool has_mark(const MemberInfo& member, MemberMark mark)
{
    return member.declaringType && has_mark(member.declaringType(), member.name.view_or_empty(), mark);
}

}  // namespace member_marks
