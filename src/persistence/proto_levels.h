#pragma once
// The shape of a class family as the protobuf pairs see it, worked out at
// compile time from the record declarations (persistence/record.h):
//   level_of<X>       the level whose message holds X's members (X itself when
//                     X is a level, else the nearest level above it)
//   parent_level<L>   the level whose message nests L's message (void for a root)
//   root_of<X>        the family root
//   level_members<L>  the members one level writes, in ascending field number:
//                     its own and those of the classes between it and its
//                     parent level that are no level themselves
// Pure compile-time computation: no cost at run time, usable from any thread.

#include "persistence/record.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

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

// The child of Lvl on the path from the root down to the level A.
template <class A, class Lvl>
struct child_on_path_impl {
    using type = typename std::conditional_t<std::is_same_v<parent_level<A>, Lvl>, std::type_identity<A>,
                                    child_on_path_impl<parent_level<A>, Lvl>>::type;
};
template <class A, class Lvl>
using child_on_path = typename child_on_path_impl<A, Lvl>::type;

// The members of X and of the classes above it up to (not including) the next level.
template <class X>
constexpr auto gathered_members()
{
    using B = base_of<X>;
    if constexpr (std::is_void_v<B>) return decl<X>.members;
    else if constexpr (decl<B>.isLevel) return decl<X>.members;
    else return std::tuple_cat(decl<X>.members, gathered_members<B>());
}

template <class L>
inline constexpr auto unsorted_members = gathered_members<L>();

template <class L>
constexpr auto sorted_order()
{
    constexpr size_t n = std::tuple_size_v<std::remove_cvref_t<decltype(unsorted_members<L>)>>;
    std::array<int32_t, n> tags{};
    std::apply([&](const auto&... m) {
        size_t i = 0;
        ((tags[i++] = m.tag), ...);
    }, unsorted_members<L>);
    std::array<size_t, n> order{};
    for (size_t i = 0; i < n; ++i) order[i] = i;
    // Insertion sort: stable, and usable in a constant expression.
    for (size_t i = 1; i < n; ++i)
        for (size_t j = i; j > 0 && tags[order[j]] < tags[order[j - 1]]; --j) std::swap(order[j], order[j - 1]);
    return order;
}

template <class L>
inline constexpr auto member_order = sorted_order<L>();

template <class L, size_t... I>
constexpr auto sorted_members(std::index_sequence<I...>)
{
    return std::make_tuple(std::get<member_order<L>[I]>(unsorted_members<L>)...);
}

// The members a level (or a value record) writes, in ascending field number.
template <class L>
inline constexpr auto level_members = sorted_members<L>(
    std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<decltype(unsorted_members<L>)>>>{});

}  // namespace proto_levels
