#pragma once
// The message members of a small record as code: its writer and reader with
// every member's field number a constant and its value code inline, where the
// member table (RecordWire::members) costs a look-up and an indirect call per
// member. Both put out and accept exactly what the table does, member by
// member in ascending field number, and raise the same errors at the same
// member.
//
// Only records whose message is their own declaration (a value record, or a
// class level without members from a base that is no level) of at most
// MaxCompiledMembers members are compiled: the code grows with the members,
// the table does not, so large records keep the table and their build stays
// one row per member. A record's code is made where its descriptor is
// (persistence/type_definition.h), once.
//
//   write_compiled<T>(record, writer)        the members, in field-number order
//   read_compiled<T>(record, field, reader)  the current field and those that
//                                            follow while they are members;
//                                            returns the first one that is
//                                            not (0 at the message's end),
//                                            left for the caller

#include "persistence/proto_pairs.h"
#include "core/record.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace proto_pairs {

inline constexpr size_t MaxCompiledMembers = 32;

template <size_t I, class M>
constexpr const M& item_at(const record_decl::Item<I, M>& item)
{
    return item.value;
}

template <class T>
constexpr bool has_message_of_its_own()
{
    constexpr auto& decl = proto_levels::decl<T>;
    using Base = proto_levels::base_of<T>;
    if constexpr (decl.kind == record_decl::RecordKind::Struct) return std::is_void_v<Base>;
    else if constexpr (!decl.isLevel) return false;
    else if constexpr (std::is_void_v<Base>) return true;
    else return proto_levels::decl<Base>.isLevel;
}

template <class T>
constexpr bool has_compiled_members()
{
    if constexpr (!has_message_of_its_own<T>()) return false;
    else return record_decl::member_count(proto_levels::decl<T>.members) <= MaxCompiledMembers;
}

// The item indices of T's members (options left out), by field number.
template <class T>
constexpr auto members_by_field_number()
{
    constexpr auto& items = proto_levels::decl<T>.members;
    std::array<std::pair<int32_t, size_t>, record_decl::member_count(items)> byTag{};
    size_t next = 0;
    const auto add = [&]<size_t I, class M>(const record_decl::Item<I, M>& item) {
        if constexpr (!record_decl::is_option<M>) byTag[next++] = {item.value.tag, I};
    };
    [&]<size_t... I, class... M>(const record_decl::ItemList<std::index_sequence<I...>, M...>& list) {
        (add(static_cast<const record_decl::Item<I, M>&>(list)), ...);
    }(items);
    std::sort(byTag.begin(), byTag.end());
    std::array<size_t, byTag.size()> order{};
    for (size_t i = 0; i < byTag.size(); ++i) order[i] = byTag[i].second;
    return order;
}

template <class T, size_t Item>
inline void write_compiled_member(const T& record, ProtoWriter& writer)
{
    constexpr auto& member = item_at<Item>(proto_levels::decl<T>.members);
    using M = std::remove_cvref_t<decltype(member)>;
    using V = typename M::value_type;
    if constexpr (!is_persisted<V>()) fail_not_persisted(type_of<V>());
    else if constexpr (M::is_property) write_value(member.tag, (record.*M::getter)(), writer);
    else write_value(member.tag, record.*M::pointer, writer);
}

template <class T, size_t Item>
inline void read_compiled_member(T& record, ProtoReader& reader)
{
    constexpr auto& member = item_at<Item>(proto_levels::decl<T>.members);
    using M = std::remove_cvref_t<decltype(member)>;
    using V = typename M::value_type;
    if constexpr (!is_persisted<V>()) {
        fail_not_persisted(type_of<V>());
    } else if constexpr (M::is_property) {
        // Through the accessors: the setter sees every value read.
        V value = (record.*M::getter)();
        read_value(value, reader);
        (record.*M::setter)(std::move(value));
    } else {
        read_value(record.*M::pointer, reader);
    }
}

template <class T, size_t... S>
inline void write_compiled(const T& record, ProtoWriter& writer, std::index_sequence<S...>)
{
    [[maybe_unused]] constexpr auto order = members_by_field_number<T>();
    (write_compiled_member<T, order[S]>(record, writer), ...);
}

template <class T>
void write_compiled(const T& record, ProtoWriter& writer)
{
    write_compiled(record, writer, std::make_index_sequence<members_by_field_number<T>().size()>{});
}

// One pass over the members in field-number order, each taking the current
// field when it is its own: a message written in that order is read in one
// pass, one compare per member.
template <class T, size_t... S>
inline int32_t read_compiled(T& record, int32_t field, ProtoReader& reader, std::index_sequence<S...>)
{
    [[maybe_unused]] constexpr auto order = members_by_field_number<T>();
    while (field != 0) {
        bool matched = false;
        ((field == item_at<order[S]>(proto_levels::decl<T>.members).tag
              ? (read_compiled_member<T, order[S]>(record, reader), field = reader.read_field_header(), matched = true)
              : false),
         ...);
        if (!matched) return field;
    }
    return 0;
}

template <class T>
int32_t read_compiled(T& record, int32_t field, ProtoReader& reader)
{
    return read_compiled(record, field, reader, std::make_index_sequence<members_by_field_number<T>().size()>{});
}

}  // namespace proto_pairs
