#pragma once
// The protobuf writer and reader of every persisted type, generated at compile
// time from the record declarations (persistence/record.h): each pair is
// straight-line code over the type's member list in ascending field number; a
// nested record is a direct call of the nested type's pair; nothing is looked
// up by name. A family root reaches its registered subclasses through the
// run-time list `subclasses<Level>()`, filled at registration
// (persistence/proto_registration.h) and sorted by subclass field number, which
// holds the subclasses' generated pairs as function pointers.
//
//   write_level<L>(obj, writer)      a class level's message body: the part of
//                                    the first matching registered subclass,
//                                    then L's members
//   read_level<L>(present, reader)   fills present (or a new instance, possibly
//                                    of a subclass) from one message body
//   write_members<T> / read_struct<T> the same for value records
//   write_value / read_value         one member by the rules of its declared type
//
// Errors (every one aborts the whole write or read): FormatException for the
// wire-level faults ("Unexpected sub-type: ", "No parameterless constructor
// found for ", enumeration values not declared), OverflowException for
// out-of-range integers, ArgumentException for a repeated dictionary key,
// ArgumentNullException for a missing string key, NullReferenceException for a
// null list element being written, InvalidCastException for a record member
// whose read result is not of the member's declared class; plus the reader's
// own format errors. A failed read leaves the members assigned so far.
// Thread-safety: the pairs keep no state; the subclass lists are filled at
// start-up and only read afterwards.
//
// Include this header only in registration files (and tests of the pairs): it
// instantiates the pairs of every type reachable from the ones used.

#include "core/array.h"
#include "core/dictionary.h"
#include "core/exceptions.h"
#include "core/key_value.h"
#include "core/list.h"
#include "core/string.h"
#include "persistence/proto_levels.h"
#include "persistence/proto_reader.h"
#include "persistence/proto_writer.h"
#include "persistence/type_of.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace proto_pairs {

using type_build::array_traits;
using type_build::dictionary_traits;
using type_build::list_traits;
using type_build::shared_ptr_traits;

// One registered subclass S of the level L, as L's pair reaches it.
template <class L>
struct SubclassEntry {
    int32_t tag;
    bool (*is_instance)(const L& obj);
    void (*write)(const L& obj, ProtoWriter& writer);
    // Reads S's sub-message (the current field) into present, which it may replace.
    std::shared_ptr<L> (*read)(std::shared_ptr<L> present, ProtoReader& reader);
};

// A variable, not a function's static: the list is constant-initialised
// (empty), so reaching it costs no guard on every message.
template <class L>
inline std::vector<SubclassEntry<L>> subclass_list;

template <class L>
std::vector<SubclassEntry<L>>& subclasses()
{
    return subclass_list<L>;
}

template <class L>
const SubclassEntry<L>* find_subclass(int32_t tag)
{
    for (const SubclassEntry<L>& entry : subclasses<L>())
        if (entry.tag == tag) return &entry;
    return nullptr;
}

std::string runtime_class_name(const std::type_info& cppType);

template <class C>
std::string record_text(const void* record)
{
    return runtime_class_name(typeid(*static_cast<const C*>(record)));
}

template <class C>
std::shared_ptr<C> create_level()
{
    if constexpr (std::is_abstract_v<C> || !std::is_default_constructible_v<C>)
        throw FormatException("No parameterless constructor found for " + type_of<C>()->fullName.str());
    else
        return std::make_shared<C>();
}

template <class E>
bool is_declared(E value)
{
    for (E declared : proto_levels::decl<E>.values)
        if (declared == value) return true;
    return false;
}

template <class E>
inline constexpr bool is_packable_v = std::is_integral_v<E> || std::is_enum_v<E> || std::is_same_v<E, float>;

template <class E>
constexpr WireType element_wire_type()
{
    return std::is_same_v<E, float> ? WireType::Fixed32 : WireType::Varint;
}

template <class T>
void write_members(const T& value, ProtoWriter& writer);
template <class L>
void write_level(const L& obj, ProtoWriter& writer);
template <class T>
T read_struct(T value, ProtoReader& reader);
template <class L>
std::shared_ptr<L> read_level(std::shared_ptr<L> present, ProtoReader& reader);

// ---------------------------------------------------------------- writing

template <class V>
void write_value(int32_t tag, const V& value, ProtoWriter& writer);

template <class K, class V>
void write_entry_body(const K& key, const V& value, ProtoWriter& writer)
{
    write_value(1, key, writer);
    write_value(2, value, writer);
}

template <class V>
void write_value(int32_t tag, const V& value, ProtoWriter& writer)
{
    if constexpr (std::is_same_v<V, bool>) {
        writer.write_field_header(tag, WireType::Varint);
        writer.write_bool(value);
    } else if constexpr (std::is_same_v<V, int32_t> || std::is_same_v<V, int16_t>) {
        writer.write_field_header(tag, WireType::Varint);
        writer.write_int32(value);
    } else if constexpr (std::is_same_v<V, uint8_t> || std::is_same_v<V, uint16_t> || std::is_same_v<V, uint32_t>) {
        writer.write_field_header(tag, WireType::Varint);
        writer.write_uint32(value);
    } else if constexpr (std::is_same_v<V, int64_t>) {
        writer.write_field_header(tag, WireType::Varint);
        writer.write_int64(value);
    } else if constexpr (std::is_same_v<V, uint64_t>) {
        writer.write_field_header(tag, WireType::Varint);
        writer.write_uint64(value);
    } else if constexpr (std::is_same_v<V, float>) {
        writer.write_field_header(tag, WireType::Fixed32);
        writer.write_single(value);
    } else if constexpr (std::is_enum_v<V>) {
        static_assert(sizeof(V) == 4, "persisted enumerations are 32-bit");
        if (!is_declared(value))
            throw FormatException("No wire-value is mapped to the enum " + type_of<V>()->fullName.str() + "." +
                                  std::to_string(static_cast<int64_t>(value)) + " at position " +
                                  std::to_string(writer.position()));
        writer.write_field_header(tag, WireType::Varint);
        writer.write_int32(static_cast<int32_t>(value));
    } else if constexpr (std::is_same_v<V, String>) {
        if (value.is_null()) return;
        writer.write_field_header(tag, WireType::LengthDelimited);
        writer.write_string(value.str());
    } else if constexpr (std::is_same_v<V, Array<uint8_t>>) {
        if (value.is_null()) return;
        writer.write_field_header(tag, WireType::LengthDelimited);
        writer.write_bytes({value.data(), static_cast<size_t>(value.Length())});
    } else if constexpr (shared_ptr_traits<V>::value) {
        using C = typename shared_ptr_traits<V>::element;
        using R = proto_levels::root_of<C>;
        if (!value) return;
        const R& root = *value;
        writer.write_field_header(tag, WireType::LengthDelimited);
        ProtoWriter::SubMessage sub = writer.open_sub_message(&root, &record_text<R>);
        write_level<R>(root, writer);
        writer.close_sub_message(sub);
    } else if constexpr (array_traits<V>::value || list_traits<V>::value) {
        using E = typename V::value_type;
        static_assert(!array_traits<E>::value && !list_traits<E>::value && !dictionary_traits<E>::value,
                      "collections of collections are not persisted");
        if (value.is_null()) return;
        for (const E& element : value) {
            if constexpr (shared_ptr_traits<E>::value || std::is_same_v<E, String>) {
                const bool missing = [&] {
                    if constexpr (std::is_same_v<E, String>) return element.is_null();
                    else return !element;
                }();
                if (missing) {
                    if constexpr (list_traits<V>::value) throw NullReferenceException();
                    else continue;
                }
            }
            write_value(tag, element, writer);
        }
    } else if constexpr (dictionary_traits<V>::value) {
        if (value.is_null()) return;
        for (const auto& [key, mapped] : value) {
            writer.write_field_header(tag, WireType::LengthDelimited);
            ProtoWriter::SubMessage sub = writer.open_sub_message();
            write_entry_body(key, mapped, writer);
            writer.close_sub_message(sub);
        }
    } else {
        static_assert(proto_levels::decl<V>.kind == record_decl::RecordKind::Struct, "not a persisted member type");
        writer.write_field_header(tag, WireType::LengthDelimited);
        ProtoWriter::SubMessage sub = writer.open_sub_message();
        write_members(value, writer);
        writer.close_sub_message(sub);
    }
}

template <class T>
void write_members(const T& value, ProtoWriter& writer)
{
    std::apply(
        [&](const auto&... member) {
            (write_value(member.tag, type_build::read_member<const T, std::remove_cvref_t<decltype(member)>>(value),
                         writer),
             ...);
        },
        proto_levels::level_members<T>);
}

template <class L>
void write_level(const L& obj, ProtoWriter& writer)
{
    bool matched = false;
    for (const SubclassEntry<L>& entry : subclasses<L>()) {
        if (!entry.is_instance(obj)) continue;
        writer.write_field_header(entry.tag, WireType::LengthDelimited);
        ProtoWriter::SubMessage sub = writer.open_sub_message();
        entry.write(obj, writer);
        writer.close_sub_message(sub);
        matched = true;
        break;
    }
    if (!matched && typeid(obj) != typeid(L))
        throw FormatException("Unexpected sub-type: " + runtime_class_name(typeid(obj)));
    write_members(obj, writer);
}

// obj's message as the root writes it, but with the subclass parts only down
// to the level A: the members of the levels from the root to A.
template <class A, class Lvl = proto_levels::root_of<A>>
void write_down_to(const A& obj, ProtoWriter& writer)
{
    if constexpr (!std::is_same_v<A, Lvl>) {
        using Next = proto_levels::child_on_path<A, Lvl>;
        writer.write_field_header(proto_levels::decl<Next>.subclassTag, WireType::LengthDelimited);
        ProtoWriter::SubMessage sub = writer.open_sub_message();
        write_down_to<A, Next>(obj, writer);
        writer.close_sub_message(sub);
    }
    write_members<Lvl>(obj, writer);
}

// ---------------------------------------------------------------- reading

template <class V>
void read_value(V& target, ProtoReader& reader);
template <class K, class V>
void read_entry_body(K& key, V& value, ProtoReader& reader);

// One field 2 of a dictionary entry: a collection value gathers every field 2
// of its entry; anything else is read as a member.
template <class V>
void read_entry_value(V& value, ProtoReader& reader)
{
    if constexpr (list_traits<V>::value) {
        if (value.is_null()) value = V::make();
        typename V::value_type element{};
        read_value(element, reader);
        value.Add(element);
    } else if constexpr (dictionary_traits<V>::value) {
        if (value.is_null()) value = V::make();
        typename dictionary_traits<V>::key key{};
        typename dictionary_traits<V>::mapped mapped{};
        ProtoReader::SubMessage sub = reader.open_sub_message();
        read_entry_body(key, mapped, reader);
        reader.close_sub_message(sub);
        value.Add(key, mapped);
    } else {
        static_assert(!array_traits<V>::value, "arrays are not persisted as dictionary values");
        read_value(value, reader);
    }
}

template <class K, class V>
void read_entry_body(K& key, V& value, ProtoReader& reader)
{
    while (int32_t field = reader.read_field_header()) {
        if (field == 1) read_value(key, reader);
        else if (field == 2) read_entry_value(value, reader);
        else reader.skip_field();
    }
    if constexpr (std::is_same_v<K, String>)
        if (key.is_null()) throw ArgumentNullException("key");
}

// The elements of one run, gathered before the collection is made with
// exactly their number. The first few stay in place (constructed only as they
// come), so a short run (the usual one) allocates nothing but its collection.
template <class E>
class RunGatherer {
public:
    RunGatherer() = default;
    RunGatherer(const RunGatherer&) = delete;
    RunGatherer& operator=(const RunGatherer&) = delete;
    ~RunGatherer() { std::destroy_n(in_place(), std::min(_count, InPlace)); }

    void add(E&& element)
    {
        if (_count < InPlace) {
            std::construct_at(in_place() + _count, std::move(element));
        } else {
            if (_count == InPlace) {
                _spilled.reserve(2 * InPlace);
                std::move(in_place(), in_place() + InPlace, std::back_inserter(_spilled));
            }
            _spilled.push_back(std::move(element));
        }
        ++_count;
    }

    template <class C>
    C take()
    {
        E* elements = _count <= InPlace ? in_place() : _spilled.data();
        const auto count = static_cast<int32_t>(_count);
        if constexpr (array_traits<C>::value) {
            C array(count);
            std::move(elements, elements + count, array.data());
            return array;
        } else {
            C list = C::make(count);
            for (int32_t i = 0; i < count; ++i) list.Add(std::move(elements[i]));
            return list;
        }
    }

private:
    static constexpr size_t InPlace = 8;
    E* in_place() { return std::launder(reinterpret_cast<E*>(_inPlace)); }

    alignas(E) std::byte _inPlace[InPlace * sizeof(E)];
    std::vector<E> _spilled;
    size_t _count = 0;
};

// Reads the run of fields that starts with the current one into a new collection.
template <class C>
C read_run(ProtoReader& reader)
{
    using E = typename C::value_type;
    RunGatherer<E> gathered;
    if constexpr (is_packable_v<E>) {
        if (reader.wire_type() == WireType::LengthDelimited) {
            ProtoReader::SubMessage block = reader.open_packed_block(element_wire_type<E>());
            while (reader.has_more_in_packed_block()) {
                E element{};
                read_value(element, reader);
                gathered.add(std::move(element));
            }
            reader.close_sub_message(block);
            return gathered.template take<C>();
        }
    }
    const int32_t field = reader.field_number();
    do {
        E element{};
        read_value(element, reader);
        gathered.add(std::move(element));
    } while (reader.try_read_field_header(field));
    return gathered.template take<C>();
}

template <class D>
D read_dictionary_run(ProtoReader& reader)
{
    using K = typename dictionary_traits<D>::key;
    using V = typename dictionary_traits<D>::mapped;
    D dictionary = D::make();
    const int32_t field = reader.field_number();
    do {
        K key{};
        V value{};
        ProtoReader::SubMessage sub = reader.open_sub_message();
        read_entry_body(key, value, reader);
        reader.close_sub_message(sub);
        dictionary.Add(key, value);
    } while (reader.try_read_field_header(field));
    return dictionary;
}

template <class V>
void read_value(V& target, ProtoReader& reader)
{
    if constexpr (std::is_same_v<V, bool>) {
        target = reader.read_bool();
    } else if constexpr (std::is_same_v<V, int32_t>) {
        target = reader.read_int32();
    } else if constexpr (std::is_same_v<V, int16_t>) {
        target = reader.read_int16();
    } else if constexpr (std::is_same_v<V, uint8_t>) {
        target = reader.read_byte();
    } else if constexpr (std::is_same_v<V, uint16_t>) {
        target = reader.read_uint16();
    } else if constexpr (std::is_same_v<V, uint32_t>) {
        target = reader.read_uint32();
    } else if constexpr (std::is_same_v<V, int64_t>) {
        target = reader.read_int64();
    } else if constexpr (std::is_same_v<V, uint64_t>) {
        target = reader.read_uint64();
    } else if constexpr (std::is_same_v<V, float>) {
        target = reader.read_single();
    } else if constexpr (std::is_enum_v<V>) {
        const int32_t wire = reader.read_int32();
        const V value = static_cast<V>(wire);
        if (!is_declared(value))
            throw FormatException("No " + type_of<V>()->fullName.str() + " enum is mapped to the wire-value " +
                                  std::to_string(wire));
        target = value;
    } else if constexpr (std::is_same_v<V, String>) {
        target = String(reader.read_string());
    } else if constexpr (std::is_same_v<V, Array<uint8_t>>) {
        target = reader.read_bytes();
    } else if constexpr (shared_ptr_traits<V>::value) {
        using C = typename shared_ptr_traits<V>::element;
        using R = proto_levels::root_of<C>;
        ProtoReader::SubMessage sub = reader.open_sub_message();
        std::shared_ptr<R> result = read_level<R>(target, reader);
        reader.close_sub_message(sub);
        if constexpr (std::is_same_v<C, R>) {
            target = std::move(result);
        } else {
            std::shared_ptr<C> typed = std::dynamic_pointer_cast<C>(result);
            if (!typed) throw InvalidCastException();
            target = std::move(typed);
        }
    } else if constexpr (array_traits<V>::value || list_traits<V>::value) {
        target = read_run<V>(reader);
    } else if constexpr (dictionary_traits<V>::value) {
        target = read_dictionary_run<V>(reader);
    } else {
        static_assert(proto_levels::decl<V>.kind == record_decl::RecordKind::Struct, "not a persisted member type");
        ProtoReader::SubMessage sub = reader.open_sub_message();
        target = read_struct<V>(std::move(target), reader);
        reader.close_sub_message(sub);
    }
}

template <class T, class M>
void read_member(T& owner, ProtoReader& reader)
{
    if constexpr (M::is_property) {
        // A property is read through its accessors: the setter sees every value read.
        typename M::value_type value = (owner.*M::getter)();
        read_value(value, reader);
        (owner.*M::setter)(std::move(value));
    } else {
        read_value(owner.*M::pointer, reader);
    }
}

// Reads the current field into owner when it is one of T's members.
template <class T>
bool read_own_field(T& owner, int32_t field, ProtoReader& reader)
{
    return std::apply(
        [&](const auto&... member) {
            return ((field == member.tag && (read_member<T, std::remove_cvref_t<decltype(member)>>(owner, reader), true)) ||
                    ...);
        },
        proto_levels::level_members<T>);
}

template <class T>
T read_struct(T value, ProtoReader& reader)
{
    while (int32_t field = reader.read_field_header())
        if (!read_own_field(value, field, reader)) reader.skip_field();
    return value;
}

// The members that a new instance of S takes over from a present instance of
// another class of its family: those of the deepest level that both share,
// and the levels above it. A present instance of a class that S derives from
// so gives all its members; one of a sibling class gives the shared levels
// only and nothing of its own subclass part, so the read always ends.
// Families that need another carry-over change it here.
template <class S, class Lvl = proto_levels::parent_level<S>>
void write_shared_levels(const proto_levels::root_of<S>& present, ProtoWriter& writer)
{
    if constexpr (std::is_void_v<proto_levels::parent_level<Lvl>>) {
        write_down_to<Lvl>(present, writer);
    } else {
        if (const Lvl* shared = dynamic_cast<const Lvl*>(&present)) write_down_to<Lvl>(*shared, writer);
        else write_shared_levels<S, proto_levels::parent_level<Lvl>>(present, writer);
    }
}

template <class S>
std::shared_ptr<S> carry_over(const proto_levels::root_of<S>& present)
{
    using R = proto_levels::root_of<S>;
    std::shared_ptr<S> fresh = create_level<S>();
    std::string bytes;
    {
        ProtoWriter writer(bytes);
        write_shared_levels<S>(present, writer);
        writer.flush();
    }
    ProtoReader reader(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    read_level<R>(fresh, reader);
    return fresh;
}

// The subclass part of S inside its parent level L's message.
template <class L, class S>
std::shared_ptr<L> read_subclass_part(std::shared_ptr<L> present, ProtoReader& reader)
{
    std::shared_ptr<S> target;
    if (present) {
        target = std::dynamic_pointer_cast<S>(present);
        if (!target) target = carry_over<S>(*present);
    }
    ProtoReader::SubMessage sub = reader.open_sub_message();
    target = read_level<S>(std::move(target), reader);
    reader.close_sub_message(sub);
    return target;
}

template <class L>
std::shared_ptr<L> read_level(std::shared_ptr<L> present, ProtoReader& reader)
{
    while (int32_t field = reader.read_field_header()) {
        if (const SubclassEntry<L>* entry = find_subclass<L>(field)) {
            present = entry->read(std::move(present), reader);
            continue;
        }
        if (!present) present = create_level<L>();
        if (!read_own_field(*present, field, reader)) reader.skip_field();
    }
    if (!present) present = create_level<L>();
    return present;
}

// The entry of the registered subclass S in its parent level's list.
template <class S>
SubclassEntry<proto_levels::parent_level<S>> subclass_entry()
{
    using L = proto_levels::parent_level<S>;
    return SubclassEntry<L>{
        proto_levels::decl<S>.subclassTag,
        [](const L& obj) { return dynamic_cast<const S*>(&obj) != nullptr; },
        [](const L& obj, ProtoWriter& writer) { write_level<S>(dynamic_cast<const S&>(obj), writer); },
        [](std::shared_ptr<L> present, ProtoReader& reader) { return read_subclass_part<L, S>(std::move(present), reader); },
    };
}

// ---------------------------------------------------------------- root pairs

// An enumeration standing alone: its value as field 1; the reader reads the
// one value after its caller read the field header.
template <class E>
void write_enum_message(E value, ProtoWriter& writer)
{
    write_value(1, value, writer);
}

template <class E>
E read_enum_message(E value, ProtoReader& reader)
{
    read_value(value, reader);
    return value;
}

template <class K, class V>
void write_entry(const KeyValue_s<K, V>& entry, ProtoWriter& writer)
{
    write_entry_body(entry.key, entry.value, writer);
}

template <class K, class V>
KeyValue_s<K, V> read_entry(ProtoReader& reader)
{
    KeyValue_s<K, V> entry{};
    read_entry_body(entry.key, entry.value, reader);
    return entry;
}

}  // namespace proto_pairs
