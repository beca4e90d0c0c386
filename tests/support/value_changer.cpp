#include "support/value_changer.h"

#include "persistence/reflection.h"


namespace {

template <class T>
bool try_scalar(const Object& current, const Type* declared, Object& result)
{
    if (declared != type_of<T>()) return false;
    const T value = unbox<T>(current);
    if constexpr (std::is_same_v<T, bool>) {
        result = box<T>(!value);
    } else if constexpr (std::is_floating_point_v<T>) {
        // Near the largest float, adding one changes nothing.
        const T next = value + 1;
        result = box<T>(next != value ? next : value / 2);
    } else {
        result = box<T>(static_cast<T>(value ^ 1));  // no overflow at the maximum
    }
    return true;
}

// An element that is written and read back as itself: an empty text (a
// missing one is not written), a new record, or the zero value.
Object written_element(const Type* element)
{
    if (element->kind == TypeKind::String) return box(String(""));
    if (element->kind == TypeKind::Struct || element->kind == TypeKind::Class) return reflection::create_instance(element);
    return Object();
}

Object collection_of_one(const Type* declared)
{
    const Object element = written_element(declared->elementType);
    if (declared->kind == TypeKind::Array) {
        const Object array = declared->ops.create_sized(1);
        declared->ops.set_at(array.data(), 0, element);
        return array;
    }
    const Object list = declared->ops.create_sized(1);
    declared->ops.add(list.data(), element);
    return list;
}

}  // namespace

Object different_value(const Object& current, const Type* declared, bool& changed)
{
    changed = true;
    Object result;
    switch (declared->kind) {
    case TypeKind::Scalar:
        if (try_scalar<bool>(current, declared, result) || try_scalar<char16_t>(current, declared, result) ||
            try_scalar<int8_t>(current, declared, result) || try_scalar<uint8_t>(current, declared, result) ||
            try_scalar<int16_t>(current, declared, result) || try_scalar<uint16_t>(current, declared, result) ||
            try_scalar<int32_t>(current, declared, result) || try_scalar<uint32_t>(current, declared, result) ||
            try_scalar<int64_t>(current, declared, result) || try_scalar<uint64_t>(current, declared, result) ||
            try_scalar<float>(current, declared, result) || try_scalar<double>(current, declared, result))
            return result;
        break;
    case TypeKind::Enum: {
        const int64_t value = declared->ops.to_integer(current.data());
        for (const EnumValue& e : declared->enumValues)
            if (e.value != value) return declared->ops.from_integer(e.value);
        // An enumeration of one declared value holds no other value.
        break;
    }
    case TypeKind::Struct: {
        const Object copy = reflection::deep_clone(current.is_null() ? reflection::create_instance(declared) : current);
        const auto& members = reflection::get_member_array(copy, false);
        if (members.Length() == 0) break;
        bool inner = false;
        members[0].set_value(copy, different_value(members[0].get_value(copy), members[0].Type(), inner));
        return copy;
    }
    case TypeKind::String:
        // A longer text: a missing and an empty text may count as equal
        // (the path of an asset reference).
        return box(String(std::string(unbox<String>(current).view_or_empty()) + "+"));
    case TypeKind::Array:
    case TypeKind::List:
        // Missing and present differ; a present one holds an element, so
        // that it differs on the wire too (an empty one is not written).
        if (!current.is_null()) return {};
        return collection_of_one(declared);
    default:
        // Class records and dictionaries: missing and present differ.
        if (!current.is_null()) return {};
        return reflection::create_instance(declared);
    }
    changed = false;
    return {};
}
