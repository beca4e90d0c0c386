#include "support/record_populator.h"

#include "persistence/reflection.h"
#include "support/value_changer.h"

namespace {

Object populated_value(const Object& current, const Type* declared, int32_t depth)
{
    switch (declared->kind) {
    case TypeKind::Scalar:
    case TypeKind::Enum: {
        bool changed = false;
        return different_value(current.is_null() ? reflection::create_instance(declared) : current, declared, changed);
    }
    case TypeKind::String:
        return box(String("text"));
    case TypeKind::Struct:
        return populated_instance(declared, depth);
    case TypeKind::Class:
        return depth > 0 ? populated_instance(declared, depth - 1) : Object();
    case TypeKind::Array:
    case TypeKind::List: {
        const Type* element = declared->elementType;
        if (element->kind == TypeKind::Class && depth == 0) return reflection::create_instance(declared);
        const Object one = populated_value(Object(), element, depth);
        Object collection = declared->ops.create_sized(declared->kind == TypeKind::Array ? 1 : 0);
        if (declared->kind == TypeKind::Array) declared->ops.set_at(collection.data(), 0, one);
        else declared->ops.add(collection.data(), one);
        return collection;
    }
    case TypeKind::Dictionary:
        return reflection::create_instance(declared);
    }
    return {};
}

}  // namespace

Object populated_instance(const Type* type, int32_t depth)
{
    const Object instance = reflection::create_instance(type);
    for (const reflection::Member_s& member : reflection::get_member_array(instance, false))
        member.set_value(instance, populated_value(member.get_value(instance), member.Type(), depth));
    return instance;
}
