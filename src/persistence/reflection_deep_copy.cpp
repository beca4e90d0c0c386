// Deep copy, deep equality and child search over the reflected members.
#include "persistence/reflection.h"

#include "core/exceptions.h"

namespace reflection {
namespace {

// Each member of `type` in dest receives get_deep_clone of source's member,
// written through the member (a property's setter runs on dest).
void copy_members(const Type* type, const Object& source, const Object& dest)
{
    for (const Member_s& member : get_member_array(type, false)) {
        const Type* owner = member.memberInfo->declaringType();
        void* from = source.as(owner);
        void* to = dest.as(owner);
        if (!from || !to) throw InvalidCastException();
        member.memberInfo->copy_value(to, from);
    }
}

}  // namespace

Object deep_clone(const Object& obj)
{
    // One algorithm serves both names: lists are copied element by element
    // and dictionaries entry by entry (keys are scalars or strings and are
    // kept), so a clone never silently loses a dictionary's content.
    return get_deep_clone(obj);
}

Object get_deep_clone(const Object& source)
{
    if (source.is_null()) return {};
    const Type* type = source.type();
    const TypeOps& ops = type->ops;
    if (is_primitive(type)) return source;  // strings and boxed scalars never change in place
    if (type->kind == TypeKind::Array) {
        const int32_t count = ops.count(source.data());
        Object copy = ops.create_sized(count);
        for (int32_t i = 0; i < count; ++i) ops.set_at(copy.data(), i, get_deep_clone(ops.get_at(source.data(), i)));
        return copy;
    }
    if (type->kind == TypeKind::List) {
        Object copy = ops.create();
        const int32_t count = ops.count(source.data());
        for (int32_t i = 0; i < count; ++i) ops.add(copy.data(), get_deep_clone(ops.get_at(source.data(), i)));
        return copy;
    }
    if (type->kind == TypeKind::Dictionary) {
        Object copy = ops.create();
        std::vector<std::pair<Object, Object>> entries;
        ops.entries(source.data(), entries);
        for (const auto& [key, value] : entries) ops.add_entry(copy.data(), key, get_deep_clone(value));
        return copy;
    }
    return type_build::clone_record(type, source.data());
}

void deep_copy(const Type* type, const Object& source, const Object& dest)
{
    if (source.is_null() || dest.is_null()) throw NullReferenceException();
    copy_members(type, source, dest);
}

bool deep_equals(const Object& a, const Object& b, bool yaml)
{
    if (a.is_null()) return b.is_null();
    if (b.is_null()) return false;
    const Type* ta = a.type();
    const Type* tb = b.type();
    if (is_list(ta) || is_list(tb)) {
        // An array and a list with equal elements are equal.
        if (!is_list(ta) || !is_list(tb)) return false;
        const int32_t count = ta->ops.count(a.data());
        if (count != tb->ops.count(b.data())) return false;
        for (int32_t i = 0; i < count; ++i)
            if (!deep_equals(ta->ops.get_at(a.data(), i), tb->ops.get_at(b.data(), i), yaml)) return false;
        return true;
    }
    if (is_dictionary(ta) || is_dictionary(tb)) {
        if (!is_dictionary(ta) || !is_dictionary(tb)) return false;
        const int32_t count = ta->ops.count(a.data());
        if (count != tb->ops.count(b.data())) return false;
        std::vector<std::pair<Object, Object>> entries;
        ta->ops.entries(a.data(), entries);
        for (const auto& [key, value] : entries) {
            Object other;
            if (!tb->ops.try_get(b.data(), key, other)) return false;
            if (!deep_equals(value, other, false)) return false;
        }
        return true;
    }
    if (ta != tb) return false;
    if (is_primitive(ta)) return ta->ops.equals(a.data(), b.data());
    if (!yaml) return type_build::equal_record_members(ta, a.data(), b.data());
    for (const Member_s& member : get_member_array(ta, yaml)) {
        const Type* owner = member.memberInfo->declaringType();
        if (!member.memberInfo->equal_values(a.as(owner), b.as(owner))) return false;
    }
    return true;
}

void get_children_add_to_list(const Object& obj, const Type* type, std::vector<Object>& objectList)
{
    if (obj.is_null()) return;
    if (type->is_assignable_from(obj.type())) objectList.push_back(obj);
    const Type* t = obj.type();
    if (is_list(t)) {
        const int32_t count = t->ops.count(obj.data());
        for (int32_t i = 0; i < count; ++i) get_children_add_to_list(t->ops.get_at(obj.data(), i), type, objectList);
        return;
    }
    for (const Member_s& member : get_member_array(t, false))
        get_children_add_to_list(member.get_value(obj), type, objectList);
}

std::vector<Object> get_child_objects(const Object& obj, const Type* type)
{
    std::vector<Object> found;
    get_children_add_to_list(obj, type, found);
    return found;
}

}  // namespace reflection
