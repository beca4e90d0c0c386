/*
 * Fills records by mutual recursion: populate_members replaces each reflected member with what
 * populated_value makes for its declared type, which goes back through populated_collection or
 * populated_record for nested data. Only a step into a class record lowers the depth; value
 * records and collections pass it on unchanged.
 */
#include "support/record_populator.h"

#include "persistence/reflection.h"
#include "support/value_changer.h"

namespace {

constexpr int32_t ElementsPerCollection = 2;

Object populated_value(const Object& current, const Type* declared, int32_t depth);

void populate_members(const Object& record, int32_t depth)
{
    for (const reflection::Member_s& member : reflection::get_member_array(record, false))
        member.set_value(record, populated_value(member.get_value(record), member.Type(), depth));
}

Object populated_collection(const Object& current, const Type* declared, int32_t depth)
{
    const Type* element = declared->elementType;
    if (element->kind == TypeKind::Class && depth == 0) return current;
    // An array is created at full length and set by index; a list starts empty and grows by add.
    Object collection = declared->ops.create_sized(declared->kind == TypeKind::Array ? ElementsPerCollection : 0);
    for (int32_t i = 0; i < ElementsPerCollection; ++i) {
        // There is no earlier element to start from, so a null value is passed and value records
        // begin from a new instance.
        const Object value = populated_value(Object(), element, depth);
        if (declared->kind == TypeKind::Array) declared->ops.set_at(collection.data(), i, value);
        else declared->ops.add(collection.data(), value);
    }
    return collection;
}

Object populated_value(const Object& current, const Type* declared, int32_t depth)
{
    switch (declared->kind) {
    case TypeKind::Scalar: {
        bool changed = false;
        return different_value(current, declared, changed);
    }
    case TypeKind::Enum:
        return declared->ops.from_integer(declared->enumValues.back().value);
    case TypeKind::String:
        return box(String("filled"));
    case TypeKind::Struct: {
        // Works on a clone, so the value passed in stays untouched until the caller stores the
        // result.
        const Object copy = reflection::deep_clone(current.is_null() ? reflection::create_instance(declared) : current);
        populate_members(copy, depth);
        return copy;
    }
    case TypeKind::Class:
        // Ends the recursion: from depth 2, a member record is filled at 1, its own at 0, and
        // class members below that stay as created.
        if (depth == 0) return current;
        return populated_record(declared, depth - 1);
    case TypeKind::Array:
    case TypeKind::List:
        return populated_collection(current, declared, depth);
    case TypeKind::Dictionary:
        return current;
    }
    return current;
}

}  // namespace

Object populated_record(const Type* type, int32_t depth)
{
    const Object record = reflection::create_instance(type);
    populate_members(record, depth);
    return record;
}
