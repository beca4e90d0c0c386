/*
 * Turns a field name into a checked member record, and that record into an address inside an
 * object. find_field tests existence and type, so the header's read and write templates can copy
 * bytes or cast without testing the type again; each access then passes through field_location.
 */
#include "gui/menu_entry_binding.h"

#include "core/exceptions.h"
#include "persistence/reflection.h"

namespace menu_entry_binding {

namespace {

// An enumeration of 4 bytes binds as its number.
bool binds_as(const MemberInfo& field, const Type* valueType)
{
    const Type* fieldType = field.declaredType();
    if (fieldType == valueType) return true;
    return valueType == type_of<int32_t>() && fieldType->kind == TypeKind::Enum && field.size == sizeof(int32_t);
}

}  // namespace

const MemberInfo& find_field(const Type* type, std::string_view fieldName, const Type* valueType)
{
    if (!type) throw ArgumentNullException("obj");
    const reflection::Member_s member = reflection::get_member_by_name(type, String(std::string(fieldName)));
    const MemberInfo* info = member.memberInfo;
    // The null test stands first because the other two read info.
    if (!info || info->isProperty || !binds_as(*info, valueType))
        throw ArgumentException(std::string(type->fullName.str()) + " has no public field \"" + std::string(fieldName) +
                                "\" of type " + std::string(valueType->name.str()));
    return *info;
}

void* field_location(const MemberInfo* field, const Object& object)
{
    if (!field) throw NullReferenceException();
    // The cast is to the declaring type, which may be a base of the object's own type.
    void* part = object.as(field->declaringType());
    if (!part) throw NullReferenceException();
    return field->location(part);
}

String enum_value_name(const Type* type, int64_t value)
{
    // The first declared name wins when two share a value; an unnamed 7 gives "7".
    for (const EnumValue& declared : type->enumValues)
        if (declared.value == value) return declared.name;
    return digits(value);
}

String digits(int64_t value)
{
    return String(std::to_string(value));
}

}  // namespace menu_entry_binding
