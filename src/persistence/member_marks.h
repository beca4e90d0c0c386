#pragma once
// Marks on members that the data-building tools read and the program itself
// does not act on: the name of a sound bank (WwiseBank), and a reference
// that is no loading dependency of its record (NoAssetLoadingDependency:
// loading the record with its dependencies does not pull the asset in).
//
// A record type lists its marked members once, next to its declaration, at
// namespace scope like the declaration; the member is named through a
// pointer to member, so a typo is a compile error:
//
//     KEX_MEMBER_MARKS(GlobalAssetsData,
//         KEX_MARK(coreSoundBank, WwiseBank),
//         KEX_MARK(policeAttackHd, NoAssetLoadingDependency))
//
// register_member_marks<T...>() (start-up, with the record types) makes the
// lists known to the run-time look-ups: member_marks::has_mark, and the
// attributes WwiseBankAttribute and NoAssetLoadingDependencyAttribute of
// persistence/attributes.h. Marks are never persisted.
//
// Registration belongs to start-up; look-ups may run on any thread after it.

#include "core/record.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

class Type;
struct MemberInfo;

enum class MemberMark : uint8_t { WwiseBank, NoAssetLoadingDependency };

namespace member_marks {

struct MarkedMember {
    const char* member;
    MemberMark mark;
};

template <class T>
concept HasMarks = requires { kex_member_marks(::RecordTag<T>{}); };

// The marks that T declares, or none.
template <class T>
constexpr auto declared_marks()
{
    if constexpr (HasMarks<T>) return kex_member_marks(::RecordTag<T>{});
    else return std::array<MarkedMember, 0>{};
}

template <class T>
inline constexpr auto marks_of = declared_marks<T>();

void register_marks(const Type* type, std::span<const MarkedMember> marks);

// Whether the member carries the mark (false for a type without marks).
bool has_mark(const MemberInfo& member, MemberMark mark);
bool has_mark(const Type* type, std::string_view memberName, MemberMark mark);

}  // namespace member_marks

template <class... T>
void register_member_marks();

#define KEX_MARK(member, mark) \
    (static_cast<void>(&Self::member), ::member_marks::MarkedMember{#member, ::MemberMark::mark})
#define KEX_MEMBER_MARKS(T, ...)                              \
    constexpr auto kex_member_marks(::RecordTag<T>)           \
    {                                                         \
        using Self = T;                                       \
        return std::array{__VA_ARGS__};                       \
    }

// Defined here so that the registration of a record family can use it with
// persistence/type_of.h alone.
#include "persistence/type_of.h"

template <class... T>
void register_member_marks()
{
    (member_marks::register_marks(type_of<T>(), member_marks::marks_of<T>), ...);
}
