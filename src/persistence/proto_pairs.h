#pragma once
// The protobuf writer and reader of every persisted type, driven by data: each
// record type's descriptor (persistence/type.h, RecordWire) lists its message
// members in ascending field number with one small write and read operation
// per member, made from the record's declaration (persistence/record.h) where
// the type is defined (persistence/type_definition.h). A nested record is
// reached through its own descriptor, never by instantiating its members
// here, so the cost of a record type at build time is its own members only.
//
//   write_value / read_value   one member value by the rules of its declared
//                              type (inline: scalars, text, collections; a
//                              nested record goes to the functions below)
//   write_struct / read_struct a value record's message body
//   write_level / read_level   a class level's message body: the part of the
//                              first matching registered subclass, then the
//                              level's members; the reader fills the present
//                              instance or makes one, possibly of a subclass
//   write_root / read_root     the top-level message of a registered type
//
// Class instances travel as the part of the level being handled
// (std::shared_ptr<void> aliasing the owning pointer). A family root reaches
// its registered subclasses through RecordWire::subclasses, filled at
// registration (persistence/proto_registration.h), sorted by field number.
//
// Errors (every one aborts the whole write or read): FormatException for the
// wire-level faults ("Unexpected sub-type: ", "No parameterless constructor
// found for ", enumeration values not declared, an unrelated kind part under a
// root declared with KEX_STRICT_KINDS), OverflowException for out-of-range
// integers, ArgumentException for a repeated dictionary key,
// ArgumentNullException for a missing string key, NullReferenceException for a
// null list element being written, InvalidCastException for a record member
// whose read result is not of the member's declared class; plus the reader's
// own format errors. A failed read leaves the members assigned so far.
// Thread-safety: the pairs keep no state; the subclass lists are filled at
// start-up and only read afterwards.

#include "core/array.h"
#include "core/dictionary.h"
#include "core/exceptions.h"
#include "core/list.h"
#include "core/string.h"
#include "persistence/proto_levels.h"
#include "persistence/proto_reader.h"
#include "persistence/proto_writer.h"
#include "persistence/type.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

template <class T>
const Type* type_of();

namespace proto_pairs {

// ---------------------------------------------------------------- run-time part

void write_struct(const Type* type, const void* value, ProtoWriter& writer);
// Reads one message body into value, merging.
void read_struct(const Type* type, void* value, ProtoReader& reader);
// Writes the body of the level message of `level` for the instance whose part
// of that level is `part`.
void write_level(const Type* level, const void* part, ProtoWriter& writer);
// Reads one message body into present (the level part of an instance, or
// null) and returns the level part of the result, which may be a new instance.
std::shared_ptr<void> read_level(const Type* level, std::shared_ptr<void> present, ProtoReader& reader);
// The pair of a registered type: a dictionary entry, a value record or a
// class record as its message body; an enumeration written as field 1 and
// read as one value after the caller has read that field's header.
void write_root(const Type* type, const Object& value, ProtoWriter& writer);
Object read_root(const Type* type, const Object& value, ProtoReader& reader);

std::string runtime_class_name(const std::type_info& cppType);
[[noreturn]] void fail_undeclared_enum_write(const Type* type, int64_t value, int64_t position);
[[noreturn]] void fail_undeclared_enum_read(const Type* type, int32_t wire);
[[noreturn]] void fail_not_persisted(const Type* type);

// ---------------------------------------------------------------- typed values

template <class T>
struct is_shared_ptr : std::false_type {};
template <class C>
struct is_shared_ptr<std::shared_ptr<C>> : std::true_type {
    using element = C;
};
template <class T>
struct is_array : std::false_type {};
template <class E>
struct is_array<Array<E>> : std::true_type {};
template <class T>
struct is_list : std::false_type {};
template <class E>
struct is_list<List<E>> : std::true_type {};
template <class T>
struct is_dictionary : std::false_type {};
template <class K, class V>
struct is_dictionary<Dictionary<K, V>> : std::true_type {
    using key = K;
    using mapped = V;
};

// Whether members of type V have a protobuf form: numbers but Double, Char
// and SByte, enumerations, text, byte blocks, records, and arrays, lists and
// dictionaries of those (not of collections).
template <class V>
constexpr bool is_persisted()
{
    if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, int16_t> || std::is_same_v<V, int32_t> ||
                  std::is_same_v<V, int64_t> || std::is_same_v<V, uint8_t> || std::is_same_v<V, uint16_t> ||
                  std::is_same_v<V, uint32_t> || std::is_same_v<V, uint64_t> || std::is_same_v<V, float> ||
                  std::is_same_v<V, String>) {
        return true;
    } else if constexpr (std::is_enum_v<V>) {
        return record_decl::Declared<V>;
    } else if constexpr (is_shared_ptr<V>::value) {
        using C = typename is_shared_ptr<V>::element;
        if constexpr (record_decl::Declared<C>) return proto_levels::is_class_record<C>;
        else return false;
    } else if constexpr (is_array<V>::value || is_list<V>::value) {
        using E = typename V::value_type;
        return !is_array<E>::value && !is_list<E>::value && !is_dictionary<E>::value && is_persisted<E>();
    } else if constexpr (is_dictionary<V>::value) {
        using K = typename is_dictionary<V>::key;
        using M = typename is_dictionary<V>::mapped;
        return is_persisted<K>() && is_persisted<M>() && !is_array<M>::value;
    } else if constexpr (record_decl::Declared<V>) {
        return proto_levels::decl<V>.kind == record_decl::RecordKind::Struct;
    } else {
        return false;
    }
}

constexpr size_t varint_bytes(uint32_t value)
{
    size_t bytes = 1;
    for (; value >= 0x80; value >>= 7) ++bytes;
    return bytes;
}

template <class V>
constexpr bool is_small_value_record();

// Whether V is a value record of at most four plain fields of numbers,
// enumerations or such records, declared in field-number order.
template <class V>
constexpr bool has_few_plain_fields()
{
    if constexpr (std::is_enum_v<V> || !record_decl::Declared<V>) {
        return false;
    } else {
        constexpr auto& decl = proto_levels::decl<V>;
        if constexpr (decl.kind != record_decl::RecordKind::Struct || !std::is_void_v<proto_levels::base_of<V>> ||
                      record_decl::member_count(decl.members) > 4) {
            return false;
        } else {
            bool plain = true;
            int32_t previousTag = 0;
            record_decl::for_each_member(decl.members, [&](const auto& member) {
                using M = std::remove_cvref_t<decltype(member)>;
                if constexpr (M::is_property) {
                    plain = false;
                } else {
                    using F = typename M::value_type;
                    if constexpr (!std::is_arithmetic_v<F> && !std::is_enum_v<F> && !is_small_value_record<F>()) plain = false;
                    else if (member.tag <= previousTag) plain = false;
                    previousTag = member.tag;
                }
            });
            return plain;
        }
    }
}

// The most bytes the body of such a record can take (a varint: 10, a float:
// 4, a nested record: its header, length byte and body).
template <class V>
constexpr size_t small_record_body_bytes()
{
    size_t bytes = 0;
    record_decl::for_each_member(proto_levels::decl<V>.members, [&](const auto& member) {
        using F = typename std::remove_cvref_t<decltype(member)>::value_type;
        bytes += varint_bytes(static_cast<uint32_t>(member.tag) << 3);
        if constexpr (std::is_same_v<F, float>) bytes += 4;
        else if constexpr (std::is_arithmetic_v<F> || std::is_enum_v<F>) bytes += 10;
        else bytes += 1 + small_record_body_bytes<F>();
    });
    return bytes;
}

// A small value record (Fix, FixVec3, colours): few plain fields whose body
// always fits a one-byte length. Its writer is the fields' writers in a row,
// without the member table, and puts out exactly what the table would.
template <class V>
constexpr bool is_small_value_record()
{
    if constexpr (has_few_plain_fields<V>()) return small_record_body_bytes<V>() < 0x80;
    else return false;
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

template <class R>
std::string record_text(const void* record)
{
    return runtime_class_name(typeid(*static_cast<const R*>(record)));
}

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
        // After the header, where the error points at the value (the failed output is discarded).
        writer.write_field_header(tag, WireType::Varint);
        if (!is_declared(value)) fail_undeclared_enum_write(type_of<V>(), static_cast<int64_t>(value), writer.position());
        writer.write_int32(static_cast<int32_t>(value));
    } else if constexpr (std::is_same_v<V, String>) {
        if (value.is_null()) return;
        writer.write_field_header(tag, WireType::LengthDelimited);
        writer.write_string(value.str());
    } else if constexpr (std::is_same_v<V, Array<uint8_t>>) {
        if (value.is_null()) return;
        writer.write_field_header(tag, WireType::LengthDelimited);
        writer.write_bytes({value.data(), static_cast<size_t>(value.Length())});
    } else if constexpr (is_shared_ptr<V>::value) {
        using C = typename is_shared_ptr<V>::element;
        using R = proto_levels::root_of<C>;
        if (!value) return;
        const R& root = *value;
        writer.write_field_header(tag, WireType::LengthDelimited);
        ProtoWriter::SubMessage sub = writer.open_sub_message(&root, &record_text<R>);
        write_level(type_of<R>(), &root, writer);
        writer.close_sub_message(sub);
    } else if constexpr (is_array<V>::value || is_list<V>::value) {
        using E = typename V::value_type;
        static_assert(!is_array<E>::value && !is_list<E>::value && !is_dictionary<E>::value,
                      "collections of collections are not persisted");
        if (value.is_null()) return;
        if constexpr (std::is_arithmetic_v<E>) {
            writer.write_unpacked<E>(tag, value.begin(), static_cast<size_t>(value.end() - value.begin()));
            return;
        }
        for (const E& element : value) {
            if constexpr (is_shared_ptr<E>::value || std::is_same_v<E, String>) {
                const bool missing = [&] {
                    if constexpr (std::is_same_v<E, String>) return element.is_null();
                    else return !element;
                }();
                if (missing) {
                    if constexpr (is_list<V>::value) throw NullReferenceException();
                    else continue;
                }
            }
            write_value(tag, element, writer);
        }
    } else if constexpr (is_dictionary<V>::value) {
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
        if constexpr (is_small_value_record<V>()) {
            const size_t body = writer.open_short_sub_message(small_record_body_bytes<V>());
            record_decl::for_each_member(proto_levels::decl<V>.members, [&](const auto& member) {
                write_value(member.tag, value.*std::remove_cvref_t<decltype(member)>::pointer, writer);
            });
            writer.close_short_sub_message(body);
        } else {
            ProtoWriter::SubMessage sub = writer.open_sub_message();
            write_struct(type_of<V>(), &value, writer);
            writer.close_sub_message(sub);
        }
    }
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
    if constexpr (is_list<V>::value) {
        if (value.is_null()) value = V::make();
        typename V::value_type element{};
        read_value(element, reader);
        value.Add(element);
    } else if constexpr (is_dictionary<V>::value) {
        if (value.is_null()) value = V::make();
        typename is_dictionary<V>::key key{};
        typename is_dictionary<V>::mapped mapped{};
        ProtoReader::SubMessage sub = reader.open_sub_message();
        read_entry_body(key, mapped, reader);
        reader.close_sub_message(sub);
        value.Add(key, mapped);
    } else {
        static_assert(!is_array<V>::value, "arrays are not persisted as dictionary values");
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
// Booleans are kept as bytes: std::vector<bool> packs bits and has no data().
template <class E>
class RunGatherer {
    using Stored = std::conditional_t<std::is_same_v<E, bool>, uint8_t, E>;

public:
    RunGatherer() = default;
    RunGatherer(const RunGatherer&) = delete;
    RunGatherer& operator=(const RunGatherer&) = delete;
    ~RunGatherer() { std::destroy_n(in_place(), std::min(_count, InPlace)); }

    void add(E&& element)
    {
        if (_count < InPlace) {
            std::construct_at(in_place() + _count, Stored(std::move(element)));
        } else {
            if (_count == InPlace) {
                _spilled.reserve(2 * InPlace);
                std::move(in_place(), in_place() + InPlace, std::back_inserter(_spilled));
            }
            _spilled.push_back(Stored(std::move(element)));
        }
        ++_count;
    }

    template <class C>
    C take()
    {
        Stored* elements = _count <= InPlace ? in_place() : _spilled.data();
        const auto count = static_cast<int32_t>(_count);
        if constexpr (is_array<C>::value) {
            C array(count);
            std::move(elements, elements + count, array.data());
            return array;
        } else {
            return C::from_range(elements, elements + count);
        }
    }

private:
    static constexpr size_t InPlace = 8;
    Stored* in_place() { return std::launder(reinterpret_cast<Stored*>(_inPlace)); }

    alignas(Stored) std::byte _inPlace[InPlace * sizeof(Stored)];
    std::vector<Stored> _spilled;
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
    using K = typename is_dictionary<D>::key;
    using V = typename is_dictionary<D>::mapped;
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

// A class member: the present instance's root part goes in, the result comes
// back as the member's declared class.
template <class C>
void read_class(std::shared_ptr<C>& target, ProtoReader& reader)
{
    using R = proto_levels::root_of<C>;
    std::shared_ptr<void> present;
    if (target) present = std::shared_ptr<void>(target, static_cast<R*>(target.get()));
    ProtoReader::SubMessage sub = reader.open_sub_message();
    std::shared_ptr<void> result = read_level(type_of<R>(), std::move(present), reader);
    reader.close_sub_message(sub);
    R* root = static_cast<R*>(result.get());
    if constexpr (std::is_same_v<C, R>) {
        target = std::shared_ptr<C>(std::move(result), root);
    } else {
        C* typed = dynamic_cast<C*>(root);
        if (!typed) throw InvalidCastException();
        target = std::shared_ptr<C>(std::move(result), typed);
    }
}

template <class T>
int32_t read_compiled(T& record, int32_t field, ProtoReader& reader);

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
        if (!is_declared(value)) fail_undeclared_enum_read(type_of<V>(), wire);
        target = value;
    } else if constexpr (std::is_same_v<V, String>) {
        target = String(reader.read_string());
    } else if constexpr (std::is_same_v<V, Array<uint8_t>>) {
        target = reader.read_bytes();
    } else if constexpr (is_shared_ptr<V>::value) {
        read_class(target, reader);
    } else if constexpr (is_array<V>::value || is_list<V>::value) {
        target = read_run<V>(reader);
    } else if constexpr (is_dictionary<V>::value) {
        target = read_dictionary_run<V>(reader);
    } else {
        static_assert(proto_levels::decl<V>.kind == record_decl::RecordKind::Struct, "not a persisted member type");
        ProtoReader::SubMessage sub = reader.open_sub_message();
        if constexpr (is_small_value_record<V>()) {
            for (int32_t field = reader.read_field_header(); (field = read_compiled(target, field, reader)) != 0;
                 field = reader.read_field_header())
                reader.skip_field();
        } else {
            read_struct(type_of<V>(), &target, reader);
        }
        reader.close_sub_message(sub);
    }
}

}  // namespace proto_pairs

#include "persistence/proto_compiled_members.h"
