#pragma once
// The persistence marks of members and types seen as attributes, and the
// generic look-ups over them. The marks are not stored twice: each look-up
// derives the attribute value from the record declaration data that
// persistence/type.h keeps (a member's TagAttribute and former names; a type's
// subclass field number, label and root flag).
//
// What carries what:
//   member  TagAttribute (always), YamlPreviousNameAttribute (when the member
//           lists former names), WwiseBankAttribute and
//           NoAssetLoadingDependencyAttribute (when the member is marked so,
//           persistence/member_marks.h)
//   type    TagAttribute (a registered subclass, or a type with a label: its
//           tag is the subclass field number, its displayName the label),
//           ProtoRootAttribute (a persisted root of the model)
// With inherit, a type's look-up also asks its base types, nearest first; a
// member has no overridden declarations, so inherit changes nothing for it.
//
// Costs: a look-up builds one small value; nothing is cached. Any thread may
// call these; the declaration data never changes.

#include "core/array.h"
#include "core/exceptions.h"
#include "core/string.h"
#include "persistence/member_marks.h"
#include "persistence/type.h"

#include <optional>
#include <type_traits>
#include <vector>

// A persisted root of the type model. The reference system of the protobuf
// layer is never used: the reflection walks assume trees.
struct ProtoRootAttribute {
    bool reference = false;
    bool standalone = false;  // never set

    constexpr explicit ProtoRootAttribute(bool reference_ = false) : reference(reference_)
    {
        if (reference_)
            throw Exception("We do not use ProtoBuf reference system, it is not compatible with the rest of the "
                            "reflection functions (that do stack overflows on cycles).");
    }
};

// The former names of a member, under which the text form still finds it.
struct YamlPreviousNameAttribute {
    Array<String> _previousNameArray;
    const Array<String>& PreviousNameArray() const { return _previousNameArray; }
};

// A string member that names a sound bank.
struct WwiseBankAttribute {};
// An asset reference that is no loading dependency of its record.
struct NoAssetLoadingDependencyAttribute {};

namespace reflection {

namespace attribute_detail {

template <class T>
std::optional<T> own_attribute(const MemberInfo& member)
{
    if constexpr (std::is_same_v<T, TagAttribute>) {
        return member.attribute;
    } else if constexpr (std::is_same_v<T, YamlPreviousNameAttribute>) {
        if (member.previousNames.empty()) return std::nullopt;
        return YamlPreviousNameAttribute{Array<String>::from(member.previousNames)};
    } else if constexpr (std::is_same_v<T, WwiseBankAttribute>) {
        if (!member_marks::has_mark(member, MemberMark::WwiseBank)) return std::nullopt;
        return WwiseBankAttribute{};
    } else if constexpr (std::is_same_v<T, NoAssetLoadingDependencyAttribute>) {
        if (!member_marks::has_mark(member, MemberMark::NoAssetLoadingDependency)) return std::nullopt;
        return NoAssetLoadingDependencyAttribute{};
    } else {
        return std::nullopt;
    }
}

template <class T>
std::optional<T> own_attribute(const ::Type& type)
{
    if constexpr (std::is_same_v<T, TagAttribute>) {
        if (type.subclassTag == 0 && type.label.is_null()) return std::nullopt;
        return TagAttribute{type.subclassTag, type.label, true};
    } else if constexpr (std::is_same_v<T, ProtoRootAttribute>) {
        if (!type.protoRoot) return std::nullopt;
        return ProtoRootAttribute();
    } else {
        return std::nullopt;
    }
}

}  // namespace attribute_detail

// The first attribute of kind T on a member, or nullopt (also for null).
template <class T>
std::optional<T> get_custom_attribute(const MemberInfo* provider, bool /*inherit*/)
{
    return provider ? attribute_detail::own_attribute<T>(*provider) : std::nullopt;
}

// The first attribute of kind T on a type (and, with inherit, on its bases).
template <class T>
std::optional<T> get_custom_attribute(const ::Type* provider, bool inherit)
{
    for (const ::Type* t = provider; t; t = inherit ? t->baseType : nullptr)
        if (auto found = attribute_detail::own_attribute<T>(*t)) return found;
    return std::nullopt;
}

// True with the first attribute of kind T, else false with defaultValue.
template <class T, class Provider>
bool try_get_attribute(const Provider* provider, T& attribute, bool inherit, const T& defaultValue)
{
    const std::optional<T> found = get_custom_attribute<T>(provider, inherit);
    attribute = found ? *found : defaultValue;
    return found.has_value();
}

template <class T, class Provider>
bool has_attribute(const Provider* provider, bool inherit)
{
    return get_custom_attribute<T>(provider, inherit).has_value();
}

}  // namespace reflection
