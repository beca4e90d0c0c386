/*
 * Walks a record and its deep copy side by side and reports each class instance, array or list
 * that both hold.
 */
#include "record_checks.h"

namespace schema_checks {

void expect_nothing_shared(const Object& original, const Object& copy)
{
    if (original.is_null() || copy.is_null()) return;
    const Type* type = original.type();
    switch (type->kind) {
    case TypeKind::Class:
    case TypeKind::Struct:
        // A struct is a value without an identity of its own, so only its members are compared.
        if (type->kind == TypeKind::Class) {
            EXPECT_FALSE(original.same_instance(copy)) << type->fullName.str();
        }
        for (const auto& member : reflection::get_member_array(original, false))
            expect_nothing_shared(member.get_value(original), member.get_value(copy));
        break;
    case TypeKind::Array:
    case TypeKind::List:
        EXPECT_FALSE(original.same_instance(copy)) << type->fullName.str();
        // The count comes from the original alone, so the copy must hold at least as many items.
        for (int32_t i = 0; i < reflection::get_collection_count(original); ++i)
            expect_nothing_shared(type->ops.get_at(original.data(), i), type->ops.get_at(copy.data(), i));
        break;
    default:
        break;
    }
}

}  // namespace schema_checks
