#pragma once
// The declaration of a persisted record type: one table next to the type that
// lists its persisted members once (field number, name, the member itself,
// text-form flag, label, former names) and, for a class, its base and its
// subclass field number. Reflection, deep copy and equality, value paths, the
// protobuf writer and reader and the text forms all derive from this table;
// no record has a hand-written serialiser, copier or comparer.
//
//     struct Hit { Fix damage; List<Fix> delays; };
//     KEX_STRUCT(Hit,
//         KEX_FIELD(1, damage),
//         KEX_FIELD(2, delays).yaml(false))
//
// The macros define one constexpr function, kex_record(RecordTag<T>), found
// by argument-dependent look-up; it costs nothing per instance and nothing at
// run time until a type is first described (persistence/type_of.h). A member
// is named once, through a pointer to member, so a typo is a compile error.
// Declarations are written at namespace scope in the namespace of the type
// (or the global one); the listed members must be accessible there (public).
// This header is deliberately light: record headers include only it.
//
// Declaration forms:
//   KEX_STRUCT(T, members...)             value record
//   KEX_CLASS(T, members...)              class record without a reflected base
//   KEX_SUBCLASS(T, Base, tag, members...) registered subclass: its members
//                                         form a level nested under Base's
//                                         family with subclass field `tag`
//   KEX_DERIVED_CLASS(T, Base, members...) reflected class between or below
//                                         levels that is no level itself
//   KEX_GENERIC_STRUCT / KEX_GENERIC_CLASS(Name, (Args...), members...) and
//   KEX_GENERIC_DERIVED_CLASS(Name, (Args...), Base, members...)
//                                         the same for a template; written
//                                         after `template <class ...>`
//   KEX_ENUM(T, value, value, ...)        an enumeration and its declared values
// Members: KEX_FIELD(tag, field), KEX_PROPERTY(tag, Name) (getter Name(),
// setter set_Name(value)); each may be followed by .yaml(false), .label("text")
// and .previous_names("old", ...). Options among the members: KEX_PROTO_ROOT
// (a persisted root of the model), KEX_TYPE_LABEL("text") (the type's label),
// KEX_STRICT_KINDS (on a family root: a kind part read into an instance of an
// unrelated kind is malformed data, instead of a fresh record of the later
// kind carrying the shared levels over).
//
// Every non-generic record type and enumeration is also listed once in
// KEX_DEFINE_TYPES (persistence/type_definition.h), where its descriptor is made.
// An abstract class record is an abstract C++ class.

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

// The argument through which kex_record declarations are found.
template <class T>
struct RecordTag {};

namespace record_decl {

enum class RecordKind : uint8_t { Struct, Class };

template <class... Ts>
struct TypeList {};

inline constexpr size_t max_previous_names = 4;

// What a member declaration carries besides the member itself.
template <class Derived>
struct MemberOptions {
    int32_t tag = 0;
    const char* name = nullptr;
    const char* displayName = nullptr;
    bool inYaml = true;
    std::array<const char*, max_previous_names> previousNames{};

    constexpr Derived yaml(bool value) const
    {
        Derived copy = static_cast<const Derived&>(*this);
        copy.inYaml = value;
        return copy;
    }
    constexpr Derived label(const char* text) const
    {
        Derived copy = static_cast<const Derived&>(*this);
        copy.displayName = text;
        return copy;
    }
    template <class... Names>
    constexpr Derived previous_names(Names... names) const
    {
        static_assert(sizeof...(Names) <= max_previous_names, "too many previous names");
        Derived copy = static_cast<const Derived&>(*this);
        copy.previousNames = {names...};
        return copy;
    }
};

template <class P>
struct member_pointer;
template <class C, class M>
struct member_pointer<M C::*> {
    using owner = C;
    using value = M;
};

template <auto Ptr>
struct Field : MemberOptions<Field<Ptr>> {
    static constexpr bool is_property = false;
    using owner = typename member_pointer<decltype(Ptr)>::owner;
    using value_type = typename member_pointer<decltype(Ptr)>::value;
    static constexpr auto pointer = Ptr;
};

template <class F>
struct getter_traits;
template <class C, class R>
struct getter_traits<R (C::*)() const> {
    using owner = C;
    using value = std::remove_cvref_t<R>;
};
template <class C, class R>
struct getter_traits<R (C::*)() const noexcept> : getter_traits<R (C::*)() const> {};

template <auto Get, auto Set>
struct Property : MemberOptions<Property<Get, Set>> {
    static constexpr bool is_property = true;
    using owner = typename getter_traits<decltype(Get)>::owner;
    using value_type = typename getter_traits<decltype(Get)>::value;
    static constexpr auto getter = Get;
    static constexpr auto setter = Set;
};

template <auto Ptr>
constexpr Field<Ptr> field(int32_t tag, const char* name)
{
    Field<Ptr> f;
    f.tag = tag;
    f.name = name;
    return f;
}

template <auto Get, auto Set>
constexpr Property<Get, Set> property(int32_t tag, const char* name)
{
    Property<Get, Set> p;
    p.tag = tag;
    p.name = name;
    return p;
}

struct ProtoRoot {};
struct StrictKinds {};
struct TypeLabel {
    const char* text;
};

template <class T>
inline constexpr bool is_option =
    std::is_same_v<T, ProtoRoot> || std::is_same_v<T, TypeLabel> || std::is_same_v<T, StrictKinds>;

template <class T, class Base, class GenericArgs, class MemberTuple>
struct Record {
    using type = T;
    using base = Base;  // void when the class has no reflected base
    using generic_args = GenericArgs;
    using members_type = MemberTuple;
    RecordKind kind;
    const char* name;      // the C++ name ("CharacterData::Hit"), or the template's name for a generic
    int32_t subclassTag;   // 0 unless a registered subclass
    bool isLevel;          // a class whose own members form one message
    bool protoRoot;
    bool strictKinds;
    const char* label;     // the type's label, or null
    MemberTuple members;
};

// The items of a declaration (members and options) as one flat list: a
// record of hundreds of members costs its members only, where a recursive
// std::tuple and tuple_cat would cost their square at every include.
template <size_t I, class T>
struct Item {
    T value;
};

template <class Indices, class... T>
struct ItemList;
template <size_t... I, class... T>
struct ItemList<std::index_sequence<I...>, T...> : Item<I, T>... {
    constexpr explicit ItemList(const T&... values) : Item<I, T>{values}... {}
};

template <class... T>
using ItemListOf = ItemList<std::index_sequence_for<T...>, T...>;

template <class T, class F>
constexpr void visit_member(const T& item, F& f)
{
    if constexpr (!is_option<T>) f(item);
}

// Calls f with each member of the list (options are skipped), in declaration order.
template <size_t... I, class... T, class F>
constexpr void for_each_member(const ItemList<std::index_sequence<I...>, T...>& items, F&& f)
{
    (visit_member(static_cast<const Item<I, T>&>(items).value, f), ...);
}

// The number of members of the list.
template <size_t... I, class... T>
constexpr size_t member_count(const ItemList<std::index_sequence<I...>, T...>&)
{
    return (size_t{0} + ... + (is_option<T> ? 0 : 1));
}

template <class T, class Base, class GenericArgs, class... Items>
constexpr auto make_record(RecordKind kind, const char* name, int32_t subclassTag, bool isLevel, Items... items)
{
    auto members = ItemListOf<Items...>(items...);
    bool protoRoot = (std::is_same_v<Items, ProtoRoot> || ...);
    bool strictKinds = (std::is_same_v<Items, StrictKinds> || ...);
    const char* label = nullptr;
    ((void)[&] {
        if constexpr (std::is_same_v<Items, TypeLabel>) label = items.text;
    }(), ...);
    if constexpr (!std::is_void_v<Base>) static_assert(std::is_base_of_v<Base, T>, "the declared base is not a base of the type");
    return Record<T, Base, GenericArgs, decltype(members)>{kind, name, subclassTag, isLevel, protoRoot, strictKinds, label, members};
}

// A type with a declaration visible here.
template <class T>
concept Declared = requires { kex_record(RecordTag<T>{}); };

template <class E, size_t N>
struct Enum {
    using type = E;
    const char* name;        // the C++ name of the enumeration
    std::array<E, N> values; // in declaration order
    const char* valueNames;  // the names of the values, separated by commas
};

template <class E, class... V>
constexpr auto make_enum(const char* name, const char* valueNames, V... values)
{
    return Enum<E, sizeof...(V)>{name, {static_cast<E>(values)...}, valueNames};
}

}  // namespace record_decl

#define KEX_UNPAREN(...) __VA_ARGS__

#define KEX_FIELD(tag, member) ::record_decl::field<&Self::member>(tag, #member)
#define KEX_PROPERTY(tag, name) ::record_decl::property<&Self::name, &Self::set_##name>(tag, #name)
#define KEX_PROTO_ROOT ::record_decl::ProtoRoot{}
#define KEX_TYPE_LABEL(text) ::record_decl::TypeLabel{text}
#define KEX_STRICT_KINDS ::record_decl::StrictKinds{}

#define KEX_RECORD_DECLARATION(kind, T, name, Base, Args, subclassTag, isLevel, ...)                          \
    constexpr auto kex_record(::RecordTag<KEX_UNPAREN T>)                                                     \
    {                                                                                                         \
        using Self = KEX_UNPAREN T;                                                                           \
        return ::record_decl::make_record<Self, Base, ::record_decl::TypeList<KEX_UNPAREN Args>>(              \
            ::record_decl::RecordKind::kind, name, subclassTag, isLevel __VA_OPT__(, ) __VA_ARGS__);          \
    }

#define KEX_STRUCT(T, ...) KEX_RECORD_DECLARATION(Struct, (T), #T, void, (), 0, false __VA_OPT__(, ) __VA_ARGS__)
#define KEX_CLASS(T, ...) KEX_RECORD_DECLARATION(Class, (T), #T, void, (), 0, true __VA_OPT__(, ) __VA_ARGS__)
#define KEX_SUBCLASS(T, Base, tag, ...) \
    KEX_RECORD_DECLARATION(Class, (T), #T, Base, (), tag, true __VA_OPT__(, ) __VA_ARGS__)
#define KEX_DERIVED_CLASS(T, Base, ...) \
    KEX_RECORD_DECLARATION(Class, (T), #T, Base, (), 0, false __VA_OPT__(, ) __VA_ARGS__)

#define KEX_GENERIC_STRUCT(Name, Args, ...) \
    KEX_RECORD_DECLARATION(Struct, (Name<KEX_UNPAREN Args>), #Name, void, Args, 0, false __VA_OPT__(, ) __VA_ARGS__)
#define KEX_GENERIC_CLASS(Name, Args, ...) \
    KEX_RECORD_DECLARATION(Class, (Name<KEX_UNPAREN Args>), #Name, void, Args, 0, true __VA_OPT__(, ) __VA_ARGS__)
#define KEX_GENERIC_DERIVED_CLASS(Name, Args, Base, ...) \
    KEX_RECORD_DECLARATION(Class, (Name<KEX_UNPAREN Args>), #Name, Base, Args, 0, false __VA_OPT__(, ) __VA_ARGS__)

// An enumeration stored under a name other than its C++ name (a nested
// name whose owner lives in a higher layer).
#define KEX_ENUM_NAMED(T, storedName, ...)                                                \
    constexpr auto kex_record(::RecordTag<T>)                                             \
    {                                                                                     \
        using enum T;                                                                     \
        return ::record_decl::make_enum<T>(storedName, #__VA_ARGS__, __VA_ARGS__);        \
    }
#define KEX_ENUM(T, ...) KEX_ENUM_NAMED(T, #T, __VA_ARGS__)
