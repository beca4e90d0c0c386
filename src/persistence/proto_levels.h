#pragma once
// The shape of a class family as the protobuf pairs see it, worked out at
// compile time from the record declarations (persistence/record.h):
//   level_of<X>       the level whose message holds X's members (X itself when
//                     X is a level, else the nearest level above it)
//   parent_level<L>   the level whose message nests L's message (void for a root)
//   root_of<X>        the family root
// Pure compile-time computation over the chain of bases: no cost at run time.

#include "core/record.h"

#include <type_traits>

namespace proto_levels {

template <class T>
inline constexpr auto decl = kex_record(RecordTag<T>{});

template <class T>
using base_of = typename std::remove_cvref_t<decltype(decl<T>)>::base;

template <class T>
inline constexpr bool is_class_record = decl<T>.kind == record_decl::RecordKind::Class;

template <class X>
struct level_of_impl {
    using type = std::conditional_t<decl<X>.isLevel, X, typename level_of_impl<base_of<X>>::type>;
};
template <>
struct level_of_impl<void> {
    using type = void;
};
template <class X>
using level_of = typename level_of_impl<X>::type;

template <class L>
using parent_level = typename level_of_impl<base_of<L>>::type;

template <class X>
struct root_of_impl {
    using level = level_of<X>;
    using parent = parent_level<level>;
    using type = typename std::conditional_t<std::is_void_v<parent>, std::type_identity<level>, root_of_impl<parent>>::type;
};
template <class X>
using root_of = typename root_of_impl<X>::type;

}  // namespace proto_levels
