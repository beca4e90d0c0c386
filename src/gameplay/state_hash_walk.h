#pragma once
// The walk behind state_hash (state_hash.h), typed from the record
// declarations the way the writer is: each record's members are visited
// through its one declaration, so scalars, texts, value records and
// collections are read where they lie, without boxes or allocations.
// A polymorphic class member is walked as its most-derived kind through a
// table that each family fills at start-up (register_state_hash_kinds in
// its registration); a kind missing from the table is walked through the
// record model's generic members instead, which gives the same result on
// every run but allocates.
//
// Include only where a family registers its kinds, and in state_hash.cpp.

#include "core/array.h"
#include "core/dictionary.h"
#include "core/list.h"
#include "core/string.h"
#include "core/record.h"
#include "persistence/type.h"
#include "persistence/type_of.h"

#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace state_hash_walk {

// XXH3 fed through a small buffer, so that each member costs a copy, not a call.
class Hasher {
public:
    Hasher() { XXH3_64bits_reset(&_state); }
    Hasher(const Hasher&) = delete;
    Hasher& operator=(const Hasher&) = delete;

    void bytes(const void* data, size_t size)
    {
        if (_used + size > sizeof(_buffer)) flush();
        if (size > sizeof(_buffer)) {
            XXH3_64bits_update(&_state, data, size);
            return;
        }
        std::memcpy(_buffer + _used, data, size);
        _used += size;
    }
    // A fixed-size value is stored in place: no call, no variable-length copy.
    template <class T>
    [[gnu::always_inline]] void value(T v)
    {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= 8);
        if (_used + sizeof v > sizeof(_buffer)) flush();
        std::memcpy(_buffer + _used, &v, sizeof v);
        _used += sizeof v;
    }
    [[gnu::always_inline]] void present(bool isPresent) { value<uint8_t>(isPresent ? 1 : 0); }
    void text(const String& s)
    {
        present(!s.is_null());
        if (s.is_null()) return;
        value<uint32_t>(static_cast<uint32_t>(s.str().size()));
        bytes(s.str().data(), s.str().size());
    }
    void real(float f)
    {
        if (f == 0.0f) f = 0.0f;  // -0.0 counts as 0.0
        value<uint32_t>(std::isnan(f) ? 0x7FC00000u : std::bit_cast<uint32_t>(f));
    }
    void real(double d)
    {
        if (d == 0.0) d = 0.0;
        value<uint64_t>(std::isnan(d) ? 0x7FF8000000000000ull : std::bit_cast<uint64_t>(d));
    }
    uint64_t digest()
    {
        flush();
        return XXH3_64bits_digest(&_state);
    }

private:
    [[gnu::noinline]] void flush()
    {
        if (_used) XXH3_64bits_update(&_state, _buffer, _used);
        _used = 0;
    }

    XXH3_state_t _state;
    unsigned char _buffer[256];
    size_t _used = 0;
};

// The walk of a most-derived kind, given its most-derived object.
using KindWalk = void (*)(const void* object, Hasher& h);
void add_kind(const std::type_info& kind, KindWalk walk);
KindWalk find_kind(const std::type_info& kind);
// Any value through the record model's generic members (the fallback).
void generic(const Object& value, Hasher& h);

template <class T>
struct is_handle : std::false_type {};
template <class T>
struct is_handle<Array<T>> : std::true_type {};
template <class T>
struct is_handle<List<T>> : std::true_type {};

template <class T>
struct is_dictionary : std::false_type {};
template <class K, class V>
struct is_dictionary<Dictionary<K, V>> : std::true_type {};

template <class T>
struct is_shared : std::false_type {};
template <class T>
struct is_shared<std::shared_ptr<T>> : std::true_type {};

template <class T>
void value(const T& v, Hasher& h);

// Numbers, enumerations and value records made only of them (Fix, the
// vectors): hashed in place, in the walk of the record that holds them.
template <class T>
inline constexpr bool is_plain_v = type_build::copies_as_bytes_v<T>;

template <class T>
void plain(const T& v, Hasher& h);

template <class M, class T>
[[gnu::always_inline]] inline void plain_member(const T& v, Hasher& h)
{
    if constexpr (!record_decl::is_option<M>) plain(v.*M::pointer, h);
}
template <class T, size_t... I, class... M>
[[gnu::always_inline]] inline void plain_members(const T& v, Hasher& h,
                                                 const record_decl::ItemList<std::index_sequence<I...>, M...>*)
{
    (plain_member<M>(v, h), ...);
}

template <class T>
[[gnu::always_inline]] inline void plain(const T& v, Hasher& h)
{
    if constexpr (std::is_same_v<T, bool>) {
        h.value<uint8_t>(v ? 1 : 0);
    } else if constexpr (std::is_floating_point_v<T>) {
        h.real(v);
    } else if constexpr (std::is_integral_v<T>) {
        h.value<T>(v);
    } else if constexpr (std::is_enum_v<T>) {
        h.value<int64_t>(static_cast<int64_t>(v));
    } else {
        using Members = typename std::remove_cvref_t<decltype(kex_record(RecordTag<T>{}))>::members_type;
        plain_members(v, h, static_cast<const Members*>(nullptr));
    }
}

// The declared members of T, those of its reflected bases first.
template <class T>
void members(const T& v, Hasher& h)
{
    static constexpr auto record = kex_record(RecordTag<T>{});
    using Base = typename std::remove_cvref_t<decltype(record)>::base;
    if constexpr (!std::is_void_v<Base>) members<Base>(v, h);
    record_decl::for_each_member(record.members, [&](const auto& member) {
        using M = std::remove_cvref_t<decltype(member)>;
        if constexpr (M::is_property) value((v.*M::getter)(), h);
        else if constexpr (is_plain_v<typename M::value_type>) plain(v.*M::pointer, h);
        else value(v.*M::pointer, h);
    });
}

// The kind of a class record, by a digest of its name.
uint64_t kind_id(const Type* type);

// A class record as its kind: the kind, then its members.
template <class T>
void kind_walk(const void* object, Hasher& h)
{
    static const uint64_t id = kind_id(type_of<T>());
    h.value<uint64_t>(id);
    members<T>(*static_cast<const T*>(object), h);
}

template <class T>
void value(const T& v, Hasher& h)
{
    if constexpr (is_plain_v<T>) {
        // Numbers and enumerations are plain too.
        plain(v, h);
    } else if constexpr (std::is_same_v<T, String>) {
        h.text(v);
    } else if constexpr (requires { T::is_asset_reference; }) {
        h.text(v.Path());
    } else if constexpr (is_handle<T>::value) {
        h.present(!v.is_null());
        if (v.is_null()) return;
        int32_t count = 0;
        if constexpr (requires { v.Length(); }) count = v.Length();
        else count = v.Count();
        h.value<int32_t>(count);
        const auto* items = v.data();
        for (int32_t i = 0; i < count; ++i) value(items[i], h);
    } else if constexpr (is_dictionary<T>::value) {
        // Entries count whatever their order: the sum of their own digests.
        h.present(!v.is_null());
        if (v.is_null()) return;
        uint64_t sum = 0;
        for (const auto& [key, item] : v) {
            Hasher entry;
            value(key, entry);
            value(item, entry);
            sum += entry.digest();
        }
        h.value<int32_t>(v.Count());
        h.value<uint64_t>(sum);
    } else if constexpr (is_shared<T>::value) {
        using C = typename T::element_type;
        h.present(v != nullptr);
        if (!v) return;
        if constexpr (std::is_polymorphic_v<C>) {
            if (const KindWalk walk = find_kind(typeid(*v))) walk(dynamic_cast<const void*>(v.get()), h);
            else generic(box(v), h);
        } else {
            kind_walk<C>(v.get(), h);
        }
    } else {
        members<T>(v, h);
    }
}

}  // namespace state_hash_walk

// Enters the family's records into the walk's table (start-up only, with
// the family's registration; enumerations and abstract roots are left out).
template <class... Ts>
void register_state_hash_kinds()
{
    (([] {
         if constexpr (std::is_class_v<Ts> && !std::is_abstract_v<Ts>)
             state_hash_walk::add_kind(typeid(Ts), &state_hash_walk::kind_walk<Ts>);
     }()),
     ...);
}
