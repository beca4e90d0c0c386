#pragma once
// type_of<T>(): the Type descriptor of a C++ type, made on first use from the
// type's declaration (persistence/record.h) and kept for the life of the
// process (a function-local static: made once, thread-safe). box() and
// unbox() move values between their C++ form and Object.
//
// C++ forms: scalars (bool, char16_t, the sized integers, float, double),
// String, declared enumerations, value records held by value, class records
// held by std::shared_ptr (the declared type; the run-time type is the
// object's own), Array<E>, List<E>, Dictionary<K,V> and DicoList<K,V>
// (held by std::shared_ptr). Boxing a class record whose run-time class was
// never described raises InvalidOperationException; unboxing a value of
// another type raises InvalidCastException, and a null Object unboxes to the
// zero value (null handle, empty String, zero number).
//
// Where descriptors are made: collections and generic records are described
// where they are used (their operations reach their elements and arguments
// through those types' descriptors, so they stay small); every other record
// type and enumeration is described once, in the translation unit that lists
// it in KEX_DEFINE_TYPES (persistence/type_definition.h), and elsewhere
// type_of<T>() is a call. A record's descriptor holds its members' operations
// (reflection, copy, equality, protobuf) as data, so the cost of describing a
// record, at build time and at run time, is its own members only.

#include "core/array.h"
#include "core/block_pool.h"
#include "core/dictionary.h"
#include "core/exceptions.h"
#include "core/list.h"
#include "core/named.h"
#include "persistence/proto_compiled_members.h"
#include "persistence/proto_pairs.h"
#include "core/record.h"
#include "persistence/root_asset_events.h"
#include "persistence/type.h"

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

template <class K, class V>
class DicoList;
template <class K, class V>
struct KeyValue_s;

template <class T>
const Type* type_of();
template <class T>
Object box(const T& value);
template <class T>
T unbox(const Object& value);

namespace reflection {
Object get_deep_clone(const Object& source);
bool deep_equals(const Object& a, const Object& b, bool yaml);
}  // namespace reflection

namespace type_build {

template <class T>
struct shared_ptr_traits : std::false_type {};
template <class C>
struct shared_ptr_traits<std::shared_ptr<C>> : std::true_type {
    using element = C;
};
template <class T>
struct array_traits : std::false_type {};
template <class E>
struct array_traits<Array<E>> : std::true_type {
    using element = E;
};
template <class T>
struct list_traits : std::false_type {};
template <class E>
struct list_traits<List<E>> : std::true_type {
    using element = E;
};
template <class T>
struct dictionary_traits : std::false_type {};
template <class K, class V>
struct dictionary_traits<Dictionary<K, V>> : std::true_type {
    using key = K;
    using mapped = V;
};
template <class T>
struct dico_list_traits : std::false_type {};
template <class K, class V>
struct dico_list_traits<DicoList<K, V>> : std::true_type {
    using key = K;
    using mapped = V;
};

template <class T>
inline constexpr bool is_scalar_v =
    std::is_same_v<T, bool> || std::is_same_v<T, char16_t> || std::is_same_v<T, int8_t> || std::is_same_v<T, uint8_t> ||
    std::is_same_v<T, int16_t> || std::is_same_v<T, uint16_t> || std::is_same_v<T, int32_t> ||
    std::is_same_v<T, uint32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t> ||
    std::is_same_v<T, float> || std::is_same_v<T, double>;

// C++ forms whose missing value is a null handle rather than a class pointer.
template <class T>
inline constexpr bool is_nullable_handle_v =
    std::is_same_v<T, String> || array_traits<T>::value || list_traits<T>::value || dictionary_traits<T>::value;

// An asset reference (persistence/asset_ref.h): a value record that names an
// asset by path and marks itself as such. Its path text is `path` (missing
// where Path() gives the empty text); a reference made from a path holds
// that path and nothing cached.
template <class T>
concept AssetReference = T::is_asset_reference && requires(T& reference, const String& path) {
    { std::as_const(reference).Path() } -> std::same_as<String>;
    { std::as_const(reference).path } -> std::same_as<const String&>;
    reference.set_Path(path);
    T(path);
};

// The declaration of a described type, as a constant.
template <class T>
inline constexpr auto declaration = kex_record(RecordTag<T>{});

// The run-time type of a class instance held as a C (below).
template <class C>
const Type* runtime_type(const C& instance);

// The descriptor of a non-generic record type or enumeration, defined only
// where the type is listed in KEX_DEFINE_TYPES.
template <class T>
struct Definition {
    static const Type* get();
};

template <class T>
inline constexpr bool is_generic_record_v =
    !std::is_same_v<typename std::remove_cvref_t<decltype(declaration<T>)>::generic_args, record_decl::TypeList<>>;

// Copy and comparison of a value record's declared members (copy_plan.cpp):
// dest, a record just made that nothing else reaches yet, receives
// get_deep_clone of each member of source; equal compares each member as
// deep_equals does with flag false.
void copy_declared_members(const Type* type, void* dest, const void* source);
bool equal_declared_members(const Type* type, const void* a, const void* b);
// The same over every level of a record whose run-time type is `type`, given
// its most-derived objects: properties first, then fields, each from the
// most-derived level up (the order of reflection's member list).
void copy_record_members(const Type* type, void* dest, const void* source);
bool equal_record_members(const Type* type, const void* a, const void* b);
// A new record of run-time type `type` holding a deep copy of `source` (its
// most-derived object); InvalidOperationException when none can be made.
Object clone_record(const Type* type, const void* source);
// The same for a class record, as its new most-derived object.
std::shared_ptr<void> clone_instance(const Type* type, const void* source);

// Naming helpers (type.cpp).
void set_declared_names(Type& type, const char* cppName);
void set_generic_names(Type& type, const char* nameSpace, const char* cppName);
std::vector<String> split_value_names(const char* names);

template <class... Args>
std::vector<const Type*> type_list(record_decl::TypeList<Args...>)
{
    return {type_of<Args>()...};
}

template <class C>
int32_t length_of(const C& collection)
{
    if constexpr (array_traits<C>::value) return collection.Length();
    else return collection.Count();
}

// A value as a member of type V receives it. An array of another element
// type becomes a new array of V's element type holding the same elements.
template <class V>
V member_value(const Object& value)
{
    if constexpr (array_traits<V>::value) {
        using E = typename array_traits<V>::element;
        if (!value.is_null() && value.type()->kind == TypeKind::Array && value.type() != type_of<V>()) {
            const int32_t length = value.type()->ops.count(value.data());
            V converted(length);
            for (int32_t i = 0; i < length; ++i) converted[i] = unbox<E>(value.type()->ops.get_at(value.data(), i));
            return converted;
        }
    }
    return unbox<V>(value);
}

// A value record whose members are all fields of scalars or enumerations
// (Fix, FixVec2, ...): copied and compared inline, member by member, with no
// call through its descriptor. Only its own members are looked at.
template <class M>
constexpr bool is_plain_member()
{
    if constexpr (record_decl::is_option<M>) return true;
    else if constexpr (M::is_property) return false;
    else return is_scalar_v<typename M::value_type> || std::is_enum_v<typename M::value_type>;
}
template <size_t... I, class... M>
constexpr bool are_plain_members(const record_decl::ItemList<std::index_sequence<I...>, M...>*)
{
    return (is_plain_member<M>() && ...);
}
template <class V>
constexpr bool is_plain_value_record()
{
    if constexpr (record_decl::Declared<V> && !std::is_enum_v<V>) {
        using Decl = std::remove_cvref_t<decltype(declaration<V>)>;
        if constexpr (std::is_void_v<typename Decl::base>)
            return declaration<V>.kind == record_decl::RecordKind::Struct &&
                   are_plain_members(static_cast<const typename Decl::members_type*>(nullptr));
    }
    return false;
}

template <class V>
constexpr FieldForm field_form();

// The form of one declared member, its bytes, and the combined form of them
// all (an option counts as nothing).
template <class M>
constexpr FieldForm member_form()
{
    if constexpr (record_decl::is_option<M>) return FieldForm::CopyAndCompareBytes;
    else if constexpr (M::is_property) return FieldForm::Other;
    else return field_form<typename M::value_type>();
}
template <class M>
constexpr size_t member_size()
{
    if constexpr (record_decl::is_option<M>) return 0;
    else if constexpr (M::is_property) return 0;
    else return sizeof(typename M::value_type);
}
template <size_t... I, class... M>
constexpr size_t members_size(const record_decl::ItemList<std::index_sequence<I...>, M...>*)
{
    return (size_t{0} + ... + member_size<M>());
}
constexpr bool is_byte_form(FieldForm form)
{
    return form == FieldForm::CopyBytes || form == FieldForm::CopyAndCompareBytes;
}
constexpr FieldForm combined_form(FieldForm a, FieldForm b)
{
    if (!is_byte_form(a) || !is_byte_form(b)) return FieldForm::Other;
    if (a == FieldForm::CopyBytes || b == FieldForm::CopyBytes) return FieldForm::CopyBytes;
    return FieldForm::CopyAndCompareBytes;
}
template <size_t... I, class... M>
constexpr FieldForm members_form(const record_decl::ItemList<std::index_sequence<I...>, M...>*)
{
    FieldForm form = FieldForm::CopyAndCompareBytes;
    ((form = combined_form(form, member_form<M>())), ...);
    return form;
}

// How a value of type V is copied and compared (FieldForm). A value record
// goes as its bytes when all its fields do and they fill it: no padding to
// compare, and nothing undeclared that a copy would otherwise leave at its
// initial value.
template <class V>
constexpr FieldForm field_form()
{
    if constexpr (std::is_floating_point_v<V>) {
        return FieldForm::CopyBytes;
    } else if constexpr (is_scalar_v<V> || std::is_enum_v<V>) {
        return FieldForm::CopyAndCompareBytes;
    } else if constexpr (std::is_same_v<V, String>) {
        return FieldForm::Text;
    } else if constexpr (shared_ptr_traits<V>::value || array_traits<V>::value || list_traits<V>::value ||
                         dictionary_traits<V>::value) {
        // Each holds its target's address first (a shared_ptr's stored pointer,
        // the list's block); were that ever not so, asking for it ahead would
        // only be a wasted hint.
        return FieldForm::Handle;
    } else if constexpr (record_decl::Declared<V> && !std::is_enum_v<V>) {
        using Decl = std::remove_cvref_t<decltype(declaration<V>)>;
        constexpr auto* members = static_cast<const typename Decl::members_type*>(nullptr);
        if constexpr (declaration<V>.kind != record_decl::RecordKind::Struct || !std::is_trivially_copyable_v<V> ||
                      sizeof(V) != members_size(members))
            return FieldForm::Other;
        else
            return members_form(members);
    } else {
        return FieldForm::Other;
    }
}

template <class V>
inline constexpr bool copies_as_bytes_v = is_byte_form(field_form<V>());
template <class V>
inline constexpr bool compares_as_bytes_v = field_form<V>() == FieldForm::CopyAndCompareBytes;

// The instances held by a run of class-record handles lie elsewhere, each
// behind its own pointer: asking for all of them before walking the first
// lets their loads overlap instead of waiting for each in turn.
template <class E>
void prefetch_instances(const E* items, int32_t count)
{
    if constexpr (shared_ptr_traits<E>::value)
        for (int32_t i = 0; i < count; ++i) __builtin_prefetch(items[i].get());
}

// deep_equals (flag false) of two values of the same declared type V. Class
// records and dictionaries go through the run-time types.
template <class V>
bool typed_equals(const V& a, const V& b)
{
    if constexpr (std::is_floating_point_v<V>) {
        return a == b || (a != a && b != b);  // not-a-number equals not-a-number
    } else if constexpr (is_scalar_v<V> || std::is_enum_v<V> || std::is_same_v<V, String>) {
        return a == b;
    } else if constexpr (AssetReference<V>) {
        // As their Path() values, read in place: a missing path is the empty one.
        return a.path.same_instance(b.path) || a.path.view_or_empty() == b.path.view_or_empty();
    } else if constexpr (compares_as_bytes_v<V>) {
        return std::memcmp(&a, &b, sizeof(V)) == 0;
    } else if constexpr (array_traits<V>::value || list_traits<V>::value) {
        using E = typename V::value_type;
        if (a.is_null() || b.is_null()) return a.is_null() && b.is_null();
        const int32_t count = length_of(a);
        if (count != length_of(b)) return false;
        const E* x = a.data();
        const E* y = b.data();
        if constexpr (compares_as_bytes_v<E>) {
            return count == 0 || std::memcmp(x, y, static_cast<size_t>(count) * sizeof(E)) == 0;
        } else {
            prefetch_instances(x, count);
            prefetch_instances(y, count);
            for (int32_t i = 0; i < count; ++i)
                if (!typed_equals(x[i], y[i])) return false;
            return true;
        }
    } else if constexpr (dictionary_traits<V>::value) {
        // Compared in place: entries are found by key, never boxed.
        if (a.is_null() || b.is_null()) return a.is_null() && b.is_null();
        if (a.Count() != b.Count()) return false;
        for (const auto& [key, item] : a) {
            const auto* other = b.find_value(key);
            if (!other || !typed_equals(item, *other)) return false;
        }
        return true;
    } else if constexpr (shared_ptr_traits<V>::value) {
        using C = typename shared_ptr_traits<V>::element;
        if (!a || !b) return !a && !b;
        if (a.get() == b.get()) return true;
        if constexpr (std::is_polymorphic_v<C>) {
            const std::type_info& kind = typeid(*a);
            if (&kind != &typeid(*b) && kind != typeid(*b)) return false;
            return equal_record_members(runtime_type<C>(*a), dynamic_cast<const void*>(a.get()),
                                        dynamic_cast<const void*>(b.get()));
        } else {
            return equal_record_members(type_of<C>(), a.get(), b.get());
        }
    } else if constexpr (is_plain_value_record<V>()) {
        bool equal = true;
        record_decl::for_each_member(declaration<V>.members, [&](const auto& member) {
            using M = std::remove_cvref_t<decltype(member)>;
            equal = equal && typed_equals(a.*M::pointer, b.*M::pointer);
        });
        return equal;
    } else {
        return equal_declared_members(type_of<V>(), &a, &b);
    }
}

template <class V>
V typed_clone(const V& value);


// The elements of a deep copy of an array or list, written where `to` points.
template <class E>
void clone_elements(E* to, const E* from, int32_t count)
{
    if constexpr (copies_as_bytes_v<E>) {
        if (count > 0) std::memcpy(static_cast<void*>(to), from, static_cast<size_t>(count) * sizeof(E));
    } else {
        prefetch_instances(from, count);
        for (int32_t i = 0; i < count; ++i) to[i] = typed_clone(from[i]);
    }
}

// get_deep_clone of a value of declared type V.
template <class V>
V typed_clone(const V& value)
{
    if constexpr (is_scalar_v<V> || std::is_enum_v<V> || std::is_same_v<V, String> || copies_as_bytes_v<V>) {
        return value;
    } else if constexpr (AssetReference<V>) {
        // What setting Path() on a new reference gives, with no lock to take.
        return V(value.Path());
    } else if constexpr (array_traits<V>::value) {
        if (value.is_null()) return {};
        V copy(value.Length());
        clone_elements(copy.data(), value.data(), copy.Length());
        return copy;
    } else if constexpr (list_traits<V>::value) {
        using E = typename V::value_type;
        if (value.is_null()) return {};
        const int32_t count = value.Count();
        V copy = V::make(count);
        if constexpr (copies_as_bytes_v<E>) {
            copy.AddRange(value.data(), count);
        } else {
            const E* from = value.data();
            prefetch_instances(from, count);
            for (int32_t i = 0; i < count; ++i) copy.Add(typed_clone(from[i]));
        }
        return copy;
    } else if constexpr (dictionary_traits<V>::value) {
        // Entries in enumeration order; keys (scalars, texts) are kept.
        if (value.is_null()) return {};
        V copy = V::make(value.Count());
        for (const auto& [key, item] : value) copy.Add(key, typed_clone(item));
        return copy;
    } else if constexpr (shared_ptr_traits<V>::value) {
        using C = typename shared_ptr_traits<V>::element;
        if (!value) return nullptr;
        if constexpr (dico_list_traits<C>::value) {
            const Object copy = clone_record(type_of<C>(), value.get());
            return std::shared_ptr<C>(copy.storage(), static_cast<C*>(copy.data()));
        } else if constexpr (std::is_polymorphic_v<C>) {
            // The copy is of the source's most-derived class, so its C part
            // lies as far from its start as the source's does.
            const void* source = dynamic_cast<const void*>(value.get());
            std::shared_ptr<void> copy = clone_instance(runtime_type<C>(*value), source);
            const std::ptrdiff_t distance = reinterpret_cast<const char*>(value.get()) - static_cast<const char*>(source);
            C* part = reinterpret_cast<C*>(static_cast<char*>(copy.get()) + distance);
            return std::shared_ptr<C>(std::move(copy), part);
        } else {
            std::shared_ptr<void> copy = clone_instance(type_of<C>(), value.get());
            C* instance = static_cast<C*>(copy.get());
            return std::shared_ptr<C>(std::move(copy), instance);
        }
    } else if constexpr (is_plain_value_record<V>()) {
        V copy{};
        record_decl::for_each_member(declaration<V>.members, [&](const auto& member) {
            using M = std::remove_cvref_t<decltype(member)>;
            copy.*M::pointer = value.*M::pointer;
        });
        return copy;
    } else {
        V copy{};
        copy_declared_members(type_of<V>(), &copy, &value);
        return copy;
    }
}

// dest receives typed_clone(source). An array or list that only dest holds
// (as a fresh record's constructor leaves it) is refilled in place instead of
// replaced: nothing else sees it, and its storage is reused.
template <class V>
void clone_into(V& dest, const V& source)
{
    if constexpr (array_traits<V>::value) {
        if (!source.is_null() && dest.is_only_handle() && !dest.same_instance(source) && dest.Length() == source.Length()) {
            clone_elements(dest.data(), source.data(), dest.Length());
            return;
        }
    } else if constexpr (list_traits<V>::value) {
        using E = typename V::value_type;
        if (!source.is_null() && dest.is_only_handle() && !dest.same_instance(source)) {
            dest.Clear();
            const int32_t count = source.Count();
            if constexpr (copies_as_bytes_v<E>) {
                dest.AddRange(source.data(), count);
            } else {
                if (dest.Capacity() < count) dest.set_Capacity(count);
                const E* from = source.data();
                prefetch_instances(from, count);
                for (int32_t i = 0; i < count; ++i) dest.Add(typed_clone(from[i]));
            }
            return;
        }
    }
    dest = typed_clone(source);
}

// The operations of a field of type V, shared by every field of that type:
// each takes the field's location.
template <class V>
struct FieldOps {
    static Object get(void* field) { return box(*static_cast<const V*>(field)); }
    static void set(void* field, const Object& value) { *static_cast<V*>(field) = member_value<V>(value); }
    static bool equal(void* a, void* b) { return typed_equals(*static_cast<const V*>(a), *static_cast<const V*>(b)); }
    static void copy(void* dest, void* source) { clone_into(*static_cast<V*>(dest), *static_cast<const V*>(source)); }
    static void write(const void* field, int32_t tag, ProtoWriter& writer)
    {
        if constexpr (proto_pairs::is_persisted<V>()) proto_pairs::write_value(tag, *static_cast<const V*>(field), writer);
        else proto_pairs::fail_not_persisted(type_of<V>());
    }
    static void read(void* field, ProtoReader& reader)
    {
        if constexpr (proto_pairs::is_persisted<V>()) proto_pairs::read_value(*static_cast<V*>(field), reader);
        else proto_pairs::fail_not_persisted(type_of<V>());
    }
};

// The operations of the property M of D: each takes D's part of the instance
// and goes through the getter and setter.
template <class D, class M>
struct PropertyOps {
    using V = typename M::value_type;
    static D& owner(void* part) { return *static_cast<D*>(part); }
    static Object get(void* part) { return box((owner(part).*M::getter)()); }
    static void set(void* part, const Object& value) { (owner(part).*M::setter)(member_value<V>(value)); }
    static bool equal(void* a, void* b) { return typed_equals((owner(a).*M::getter)(), (owner(b).*M::getter)()); }
    static void copy(void* dest, void* source) { (owner(dest).*M::setter)(typed_clone((owner(source).*M::getter)())); }
    static void write(const void* part, int32_t tag, ProtoWriter& writer)
    {
        if constexpr (proto_pairs::is_persisted<V>())
            proto_pairs::write_value(tag, (owner(const_cast<void*>(part)).*M::getter)(), writer);
        else proto_pairs::fail_not_persisted(type_of<V>());
    }
    static void read(void* part, ProtoReader& reader)
    {
        if constexpr (proto_pairs::is_persisted<V>()) {
            // A property is read through its accessors: the setter sees every value read.
            V value = (owner(part).*M::getter)();
            proto_pairs::read_value(value, reader);
            (owner(part).*M::setter)(std::move(value));
        } else {
            proto_pairs::fail_not_persisted(type_of<V>());
        }
    }
};

// Where the field M lies in D's part of an instance (0 for a property).
template <class D, class M>
size_t field_offset(const M&)
{
    if constexpr (record_decl::is_option<M>) {
        return 0;
    } else if constexpr (M::is_property) {
        return 0;
    } else {
        // A pointer to a data member holds its offset (the Itanium C++ ABI,
        // which every compiler of this program follows); converting it to D's
        // member pointer first accounts for a field declared by a base of D.
        using V = typename M::value_type;
        const V D::*pointer = M::pointer;
        return static_cast<size_t>(std::bit_cast<std::ptrdiff_t>(pointer));
    }
}

// The offsets of all items of D's declaration, in declaration order: one
// function per record, not one per field.
template <class D, size_t... I, class... M>
std::array<size_t, sizeof...(M)> field_offsets(const record_decl::ItemList<std::index_sequence<I...>, M...>& items)
{
    return {field_offset<D>(static_cast<const record_decl::Item<I, M>&>(items).value)...};
}

// One declared member as constant data: its persistence mark and the
// operations instantiated for it. A record's members form one constant array
// that add_members turns into its descriptor's lists, so describing a record
// compiles to a table, not to code that grows with its member count.
struct MemberEntry {
    bool isMember = false;  // false for the declaration's options
    int32_t tag = 0;
    const char* name = nullptr;
    const char* displayName = nullptr;
    bool inYaml = true;
    bool isProperty = false;
    std::array<const char*, record_decl::max_previous_names> previousNames{};
    const Type* (*declaredType)() = nullptr;
    const Type* (*declaringType)() = nullptr;
    Object (*get)(void* location) = nullptr;
    void (*set)(void* location, const Object& value) = nullptr;
    bool (*equal)(void* a, void* b) = nullptr;
    void (*copy)(void* dest, void* source) = nullptr;
    void (*write)(const void* location, int32_t tag, ProtoWriter& writer) = nullptr;
    void (*read)(void* location, ProtoReader& reader) = nullptr;
    FieldForm form = FieldForm::Other;
    size_t size = 0;
};

template <class D, class M, class Ops>
constexpr MemberEntry make_member_entry(const M& m)
{
    using V = typename M::value_type;
    return MemberEntry{true,        m.tag,         m.name,     m.displayName, m.inYaml,  M::is_property,
                       m.previousNames, &type_of<V>, &type_of<D>, &Ops::get, &Ops::set,
                       &Ops::equal, &Ops::copy,    &Ops::write, &Ops::read,
                       M::is_property ? FieldForm::Other : field_form<V>(), M::is_property ? 0 : sizeof(V)};
}

template <class D, class M>
constexpr MemberEntry member_entry(const M& m)
{
    if constexpr (record_decl::is_option<M>) return MemberEntry{};
    else if constexpr (M::is_property) return make_member_entry<D, M, PropertyOps<D, M>>(m);
    else return make_member_entry<D, M, FieldOps<typename M::value_type>>(m);
}

template <class D, size_t... I, class... M>
constexpr auto member_entries(const record_decl::ItemList<std::index_sequence<I...>, M...>& items)
{
    return std::array<MemberEntry, sizeof...(M)>{
        member_entry<D>(static_cast<const record_decl::Item<I, M>&>(items).value)...};
}

// Fills the type's member lists (reflection and wire) from its entries and
// their offsets (type.cpp).
void add_members(Type& type, const MemberEntry* entries, const size_t* offsets, size_t count);

template <class T>
Type describe_enum()
{
    constexpr auto decl = declaration<T>;
    Type type;
    type.kind = TypeKind::Enum;
    set_declared_names(type, decl.name);
    const std::vector<String> names = split_value_names(decl.valueNames);
    for (size_t i = 0; i < decl.values.size(); ++i)
        type.enumValues.push_back(EnumValue{static_cast<int64_t>(decl.values[i]), names[i]});
    type.ops.create = [] { return box(T{}); };
    type.ops.equals = [](const void* a, const void* b) { return *static_cast<const T*>(a) == *static_cast<const T*>(b); };
    type.ops.to_integer = [](const void* value) { return static_cast<int64_t>(*static_cast<const T*>(value)); };
    type.ops.from_integer = [](int64_t value) { return box(static_cast<T>(value)); };
    type.ops.is_declared = [](int64_t value) {
        return static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(value)) == value &&
               proto_pairs::is_declared(static_cast<T>(value));
    };
    return type;
}

template <class T, class B>
void* to_declaring_base(void* part)
{
    return static_cast<B*>(static_cast<T*>(part));
}

// The members of the bases of T that are no level: they belong to T's message.
template <class T, class B>
void gather_base_members(std::vector<WireMember>& members)
{
    if constexpr (!std::is_void_v<B>) {
        if constexpr (!declaration<B>.isLevel) {
            for (WireMember member : type_of<B>()->wire.ownMembers) {
                member.to_owner = &to_declaring_base<T, B>;
                members.push_back(member);
            }
            gather_base_members<T, typename std::remove_cvref_t<decltype(declaration<B>)>::base>(members);
        }
    }
}

template <class T>
struct is_key_value : std::false_type {};
template <class K, class V>
struct is_key_value<KeyValue_s<K, V>> : std::true_type {};

template <class T>
void describe_class_level(Type& type)
{
    RecordWire& wire = type.wire;
    wire.isLevel = true;
    wire.strictKinds = declaration<T>.strictKinds;
    wire.cppType = &typeid(T);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        wire.create = [] { return std::static_pointer_cast<void>(block_pool::make_shared<T>()); };
    wire.dynamic_type = [](const void* part) -> const std::type_info& { return typeid(*static_cast<const T*>(part)); };
    wire.box_part = [](std::shared_ptr<void> part) {
        T* instance = static_cast<T*>(part.get());
        return box(std::shared_ptr<T>(std::move(part), instance));
    };
    using Parent = proto_levels::parent_level<T>;
    if constexpr (!std::is_void_v<Parent>) {
        wire.parentLevel = type_of<Parent>();
        wire.to_parent = [](void* part) -> void* { return static_cast<Parent*>(static_cast<T*>(part)); };
        wire.from_parent = [](void* parentPart) -> void* { return dynamic_cast<T*>(static_cast<Parent*>(parentPart)); };
    }
}

template <class T>
void describe_wire(Type& type)
{
    constexpr auto& decl = declaration<T>;
    RecordWire& wire = type.wire;
    if constexpr (decl.kind == record_decl::RecordKind::Struct) {
        wire.members = wire.ownMembers;
        if constexpr (is_key_value<T>::value) {
            wire.isDictionaryEntry = true;
            if constexpr (std::is_same_v<decltype(T::key), String>)
                wire.check_entry = [](const void* entry) {
                    if (static_cast<const T*>(entry)->key.is_null()) throw ArgumentNullException("key");
                };
        }
        type.ops.copy_box = [](const void* value) { return box(*static_cast<const T*>(value)); };
    } else if constexpr (decl.isLevel) {
        wire.members = wire.ownMembers;
        gather_base_members<T, typename std::remove_cvref_t<decltype(decl)>::base>(wire.members);
        describe_class_level<T>(type);
    }
    wire.index_members();
    if constexpr (proto_pairs::has_compiled_members<T>()) {
        wire.write_members = [](const void* part, ProtoWriter& writer) {
            proto_pairs::write_compiled(*static_cast<const T*>(part), writer);
        };
        wire.read_members = [](void* part, int32_t field, ProtoReader& reader) {
            return proto_pairs::read_compiled(*static_cast<T*>(part), field, reader);
        };
    }
}

template <class T>
Type describe_record()
{
    constexpr auto& decl = declaration<T>;
    using Decl = std::remove_cvref_t<decltype(decl)>;
    using Base = typename Decl::base;
    constexpr bool isClass = decl.kind == record_decl::RecordKind::Class;
    Type type;
    type.kind = isClass ? TypeKind::Class : TypeKind::Struct;
    if constexpr (std::is_same_v<typename Decl::generic_args, record_decl::TypeList<>>) {
        set_declared_names(type, decl.name);
    } else {
        type.genericArguments = type_list(typename Decl::generic_args{});
        set_generic_names(type, nullptr, decl.name);
    }
    type.subclassTag = decl.subclassTag;
    type.isLevel = decl.isLevel;
    type.protoRoot = decl.protoRoot;
    if (decl.label) type.label = decl.label;
    type.isAbstract = std::is_abstract_v<T>;
    type.heldByReference = isClass;
    if constexpr (!std::is_void_v<Base>) {
        type.baseType = type_of<Base>();
        type.ops.to_base = [](void* instance) -> void* { return static_cast<Base*>(static_cast<T*>(instance)); };
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        if constexpr (isClass) {
            type.ops.create = [] { return box(block_pool::make_shared<T>()); };
            type.ops.make_instance = [] { return std::static_pointer_cast<void>(block_pool::make_shared<T>()); };
        } else {
            type.ops.create = [] { return box(T{}); };
        }
    }
    if constexpr (std::is_base_of_v<INamed, T>)
        type.ops.as_named = [](const void* value) -> const INamed* { return static_cast<const T*>(value); };
    if constexpr (std::is_base_of_v<IRootAssetEvents, T>)
        type.ops.as_root_asset_events = [](void* instance) -> IRootAssetEvents* { return static_cast<T*>(instance); };
    if constexpr (AssetReference<T>) {
        type.ops.asset_path = [](const void* value) { return static_cast<const T*>(value)->Path(); };
        type.ops.set_asset_path = [](void* value, const String& path) { static_cast<T*>(value)->set_Path(path); };
    }
    static constexpr auto entries = member_entries<T>(decl.members);
    add_members(type, entries.data(), field_offsets<T>(decl.members).data(), entries.size());
    describe_wire<T>(type);
    return type;
}

// Operations shared by Array<E> and List<E>.
template <class C>
void set_indexed_ops(TypeOps& ops)
{
    using E = typename C::value_type;
    ops.get_at = [](const void* c, int32_t i) { return box<E>((*static_cast<const C*>(c))[i]); };
    ops.set_at = [](const void* c, int32_t i, const Object& v) { (*static_cast<const C*>(c))[i] = unbox<E>(v); };
    ops.same_instance = [](const void* a, const void* b) {
        return static_cast<const C*>(a)->same_instance(*static_cast<const C*>(b));
    };
}

template <class T>
Type describe_collection()
{
    Type type;
    if constexpr (array_traits<T>::value) {
        using E = typename array_traits<T>::element;
        type.kind = TypeKind::Array;
        type.elementType = type_of<E>();
        type.name = type.elementType->name.str() + "[]";
        type.fullName = type.elementType->fullName.str() + "[]";
        type.nameSpace = type.elementType->nameSpace;
        set_indexed_ops<T>(type.ops);
        type.ops.count = [](const void* c) { return static_cast<const T*>(c)->Length(); };
        type.ops.create_sized = [](int32_t n) { return box(T(n)); };
    } else if constexpr (list_traits<T>::value) {
        using E = typename list_traits<T>::element;
        type.kind = TypeKind::List;
        type.elementType = type_of<E>();
        type.genericArguments = {type.elementType};
        set_generic_names(type, "System.Collections.Generic", "List");
        set_indexed_ops<T>(type.ops);
        type.ops.count = [](const void* c) { return static_cast<const T*>(c)->Count(); };
        type.ops.add = [](const void* c, const Object& v) { static_cast<const T*>(c)->Add(unbox<E>(v)); };
        type.ops.insert_at = [](const void* c, int32_t i, const Object& v) { static_cast<const T*>(c)->Insert(i, unbox<E>(v)); };
        type.ops.remove_at = [](const void* c, int32_t i) { static_cast<const T*>(c)->RemoveAt(i); };
        type.ops.create_sized = [](int32_t n) { return box(T::make(n)); };
        type.ops.create = [] { return box(T::make()); };
    } else if constexpr (dictionary_traits<T>::value) {
        using K = typename dictionary_traits<T>::key;
        using V = typename dictionary_traits<T>::mapped;
        type.kind = TypeKind::Dictionary;
        type.keyType = type_of<K>();
        type.elementType = type_of<V>();
        type.genericArguments = {type.keyType, type.elementType};
        set_generic_names(type, "System.Collections.Generic", "Dictionary");
        type.ops.count = [](const void* d) { return static_cast<const T*>(d)->Count(); };
        type.ops.entries = [](const void* d, std::vector<std::pair<Object, Object>>& keyValues) {
            for (const auto& [key, value] : *static_cast<const T*>(d)) keyValues.emplace_back(box<K>(key), box<V>(value));
        };
        type.ops.try_get = [](const void* d, const Object& key, Object& value) {
            V found{};
            const bool present = static_cast<const T*>(d)->TryGetValue(unbox<K>(key), found);
            value = present ? box<V>(found) : Object();
            return present;
        };
        type.ops.add_entry = [](const void* d, const Object& key, const Object& value) {
            static_cast<const T*>(d)->Add(unbox<K>(key), unbox<V>(value));
        };
        type.ops.same_instance = [](const void* a, const void* b) {
            return static_cast<const T*>(a)->same_instance(*static_cast<const T*>(b));
        };
        type.ops.create_sized = [](int32_t n) { return box(T::make(n)); };
        type.ops.create = [] { return box(T::make()); };
    } else {
        using K = typename dico_list_traits<T>::key;
        using V = typename dico_list_traits<T>::mapped;
        using Pair = KeyValue_s<K, V>;
        type.kind = TypeKind::List;
        type.heldByReference = true;
        type.elementType = type_of<Pair>();
        type.genericArguments = {type_of<K>(), type_of<V>()};
        set_generic_names(type, nullptr, "DicoList");
        type.ops.count = [](const void* d) { return static_cast<const T*>(d)->Count(); };
        type.ops.get_at = [](const void* d, int32_t i) { return box<Pair>((*static_cast<const T*>(d))[i]); };
        type.ops.set_at = [](const void* d, int32_t i, const Object& v) {
            const_cast<T*>(static_cast<const T*>(d))->set_Item(i, unbox<Pair>(v));
        };
        type.ops.add = [](const void* d, const Object& v) { const_cast<T*>(static_cast<const T*>(d))->Add(unbox<Pair>(v)); };
        type.ops.insert_at = [](const void* d, int32_t i, const Object& v) {
            const_cast<T*>(static_cast<const T*>(d))->insert(i, unbox<Pair>(v));
        };
        type.ops.remove_at = [](const void* d, int32_t i) { const_cast<T*>(static_cast<const T*>(d))->remove_at(i); };
        type.ops.create_sized = [](int32_t n) { return box(std::make_shared<T>(n)); };
        type.ops.create = [] { return box(std::make_shared<T>()); };
    }
    return type;
}

template <class T>
const Type* describe()
{
    if constexpr (std::is_enum_v<T>) return new Type(describe_enum<T>());
    else if constexpr (array_traits<T>::value || list_traits<T>::value || dictionary_traits<T>::value ||
                       dico_list_traits<T>::value)
        return new Type(describe_collection<T>());
    else {
        static_assert(record_decl::Declared<T>, "this type has no record declaration (persistence/record.h)");
        const Type* type = new Type(describe_record<T>());
        if constexpr (std::is_polymorphic_v<T>) register_class_cpp_type(typeid(T), type);
        return type;
    }
}

template <class T>
void destroy_boxed(void* value)
{
    delete static_cast<T*>(value);
}

// A copy of value on the heap, owned through one control-block type shared by
// every boxed type (a make_shared per type would compile a control block per type).
template <class T>
std::shared_ptr<void> boxed_copy(const T& value)
{
    return std::shared_ptr<void>(static_cast<void*>(new T(value)), &destroy_boxed<T>);
}

// The descriptor of a collection or generic record, made where it is used.
template <class U>
const Type* described_here()
{
    // Descriptors live as long as the process: walks may still be reading
    // them while static objects are destroyed.
    static const Type* const instance = describe<U>();
    return instance;
}

// The run-time type of a class instance held as a C.
template <class C>
const Type* runtime_type(const C& instance)
{
    if constexpr (std::is_polymorphic_v<C>) {
        // Comparing type_info objects may compare their names: the address
        // settles the usual cases first.
        const std::type_info& kind = typeid(instance);
        if (&kind == &typeid(C)) return type_of<C>();
        if constexpr (!std::is_abstract_v<C>)
            if (kind == typeid(C)) return type_of<C>();
        return class_type_by_cpp_type(kind);
    }
    return type_of<C>();
}

}  // namespace type_build

template <class T>
const Type* type_of()
{
    using U = std::remove_cvref_t<T>;
    if constexpr (type_build::is_scalar_v<U>) {
        return scalar_type<U>();
    } else if constexpr (std::is_same_v<U, String>) {
        return string_type();
    } else if constexpr (type_build::shared_ptr_traits<U>::value) {
        return type_of<typename type_build::shared_ptr_traits<U>::element>();
    } else if constexpr (type_build::array_traits<U>::value || type_build::list_traits<U>::value ||
                         type_build::dictionary_traits<U>::value || type_build::dico_list_traits<U>::value) {
        return type_build::described_here<U>();
    } else if constexpr (std::is_enum_v<U> || !record_decl::Declared<U>) {
        // Also a class only declared here: its descriptor is made where it is listed.
        return type_build::Definition<U>::get();
    } else if constexpr (type_build::is_generic_record_v<U>) {
        return type_build::described_here<U>();
    } else {
        return type_build::Definition<U>::get();
    }
}

template <class T>
Object box(const T& value)
{
    if constexpr (type_build::shared_ptr_traits<T>::value) {
        if (!value) return {};
        using C = typename type_build::shared_ptr_traits<T>::element;
        void* mostDerived;
        if constexpr (std::is_polymorphic_v<C>) mostDerived = dynamic_cast<void*>(const_cast<std::remove_const_t<C>*>(value.get()));
        else mostDerived = const_cast<std::remove_const_t<C>*>(value.get());
        return Object(type_build::runtime_type<C>(*value), std::shared_ptr<void>(value, mostDerived));
    } else {
        if constexpr (type_build::is_nullable_handle_v<T>)
            if (value.is_null()) return {};
        return Object(type_of<T>(), type_build::boxed_copy(value));
    }
}

template <class T>
T unbox(const Object& value)
{
    if constexpr (type_build::shared_ptr_traits<T>::value) {
        using C = typename type_build::shared_ptr_traits<T>::element;
        if (value.is_null()) return nullptr;
        void* part = value.as(type_of<C>());
        if (!part) throw InvalidCastException();
        return std::shared_ptr<C>(value.storage(), static_cast<C*>(part));
    } else {
        if (value.is_null()) return T{};
        if (value.type() != type_of<T>()) throw InvalidCastException();
        return *static_cast<const T*>(value.data());
    }
}
