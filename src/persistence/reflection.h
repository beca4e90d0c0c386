#pragma once
// reflection: the program's view of its record types at run time. It turns
// the record declarations into cached member lists per type (Member_s,
// Type_s), answers questions about types (kinds, element types, names,
// derived classes), finds types by name, creates instances and collections of
// a type chosen at run time, and walks object graphs: deep copy, deep
// equality, child search and value paths.
//
// The registry of the program's own types is filled by register_types, called
// in a fixed order at start-up (before any look-up by name or derived-class
// list), so its order never depends on static initialisation. Member lists are
// built once per type, on first request, from any thread; after that every
// walk reads the cached arrays without a lock. Registering invalidates the
// name and derived-class caches and belongs to start-up only.
//
// Walks assume trees: a record reachable along two paths is copied and
// compared twice, and a cycle makes them recurse without end (outside the
// contract). Copying or comparing a graph that another thread changes is
// outside the contract too.

#include "core/array.h"
#include "core/dictionary.h"
#include "core/list.h"
#include "core/string.h"
#include "persistence/attributes.h"
#include "persistence/type.h"
#include "persistence/type_of.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace reflection {

// One reflected member and the value that a fresh instance holds in it.
struct Member_s {
    const MemberInfo* memberInfo = nullptr;
    Object defaultValue;

    const MemberInfo* AttributeProvider() const { return memberInfo; }
    const ::Type* Type() const;
    String Name() const;
    int32_t Tag() const;
    String DisplayName() const;
    bool IsNull() const { return memberInfo == nullptr; }
    bool IsList() const;
    const Object& DefaultValue() const { return defaultValue; }

    Object get_value(const Object& obj) const;
    template <class T>
    T get_value(const Object& obj) const
    {
        return unbox<T>(get_value(obj));
    }
    void set_value(const Object& obj, const Object& value) const;
    bool is_default_value(const Object& value) const;
    // The member's attributes of kind T (persistence/attributes.h).
    template <class T>
    Array<T> get_attribute_array() const
    {
        const std::optional<T> found = get_custom_attribute<T>(memberInfo, false);
        return found ? Array<T>{*found} : Array<T>(0);
    }
};

// The cached member lists of one type.
struct Type_s {
    Array<Member_s> memberArray;      // member order: properties, then fields; own before base's
    Array<Member_s> yamlMemberArray;  // the members that belong to the text form
    Dictionary<String, Member_s> memberByName;  // names, then unused former names
    Dictionary<int32_t, Member_s> memberByTag;  // the last listed member per field number
};

struct DerivedClass_s {
    int32_t tag = 0;
    const ::Type* type = nullptr;
};

struct IdValuePair_s {
    String id;
    Object value;
};

// Registry of the program's own types, in registration order.
void register_type(const ::Type* type);
template <class... T>
void register_types()
{
    (register_type(type_of<T>()), ...);
}

// Member lists and look-ups.
const Type_s& get_cached_type(const ::Type* type);
const Array<Member_s>& get_member_array(const ::Type* type, bool yaml);
const Array<Member_s>& get_member_array(const Object& obj, bool yaml);
Member_s get_member_by_name(const ::Type* type, const String& name);
Member_s get_member_by_name(const Object& obj, const String& name);
Member_s get_member_by_tag(const ::Type* type, int32_t tag);
Member_s get_member_by_tag(const Object& obj, int32_t tag);

// Type queries.
bool is_primitive(const ::Type* t);
bool is_class(const ::Type* t);
bool is_struct(const ::Type* t);
bool is_record(const ::Type* t);
bool is_collection(const ::Type* t);
bool is_list(const ::Type* type);
bool is_list(const Object& obj);
bool is_dictionary(const ::Type* type);
bool is_dictionary(const Object& obj);
bool can_be_cast_to(const ::Type* source, const ::Type* dest);
const ::Type* get_collection_element_type(const ::Type* listType);
const ::Type* get_collection_element_type(const Object& collection);
const ::Type* get_collection_element_key_type(const ::Type* t);
int32_t get_collection_count(const Object& collection);

// Type lists and names.
Array<const ::Type*> get_all_types_array();
Array<const ::Type*> get_all_classes_array();
Array<DerivedClass_s> get_instantiable_derived_class_array(const ::Type* t);
Array<DerivedClass_s> internal_get_instantiable_derived_class_array(const ::Type* t);
Array<const ::Type*> get_all_model_type_array();
const ::Type* get_type_by_full_name(const String& fullName);
String get_full_name_without_namespace(const ::Type* t);
const ::Type* get_type_by_full_name_without_namespace(const String& name);
String get_nice_full_name(const ::Type* t);
String compute_type_name(const ::Type* t);
String get_display_name(const ::Type* t);
String get_display_name(const Object& obj);
const ::Type* get_topmost_base_type(const ::Type* t);

// Instances and collections.
Object create_instance(const ::Type* type, const Object& sourceObject = {});
Object create_list_instance(const ::Type* type, int32_t capacity);
Object create_list(const ::Type* type, const Object& sourceList);
Object insert_element(const Object& list, const ::Type* listType, int32_t index, const Object& value);
Object remove_element(const Object& list, const ::Type* listType, int32_t index);

// Copies and comparison.
Object deep_clone(const Object& obj);
Object get_deep_clone(const Object& source);
void deep_copy(const ::Type* type, const Object& source, const Object& dest);
bool deep_equals(const Object& a, const Object& b, bool yaml);
void get_children_add_to_list(const Object& obj, const ::Type* type, std::vector<Object>& objectList);
std::vector<Object> get_child_objects(const Object& obj, const ::Type* type);

// The typed forms of the same operations.
template <class T>
T deep_clone(const T& value)
{
    return unbox<T>(deep_clone(box(value)));
}
template <class T>
T get_deep_clone(const T& value)
{
    return unbox<T>(get_deep_clone(box(value)));
}
// Every reflected member of C (the type named here, not the run-time type)
// of dest receives get_deep_clone of the same member of source.
template <class C>
void deep_copy(const std::shared_ptr<C>& source, const std::shared_ptr<C>& dest)
{
    deep_copy(type_of<C>(), box(source), box(dest));
}
template <class T>
bool deep_equals(const T& a, const T& b, bool yaml = false)
{
    return deep_equals(box(a), box(b), yaml);
}
template <class C>
Array<std::shared_ptr<C>> get_child_array(const Object& obj)
{
    const std::vector<Object> found = get_child_objects(obj, type_of<C>());
    Array<std::shared_ptr<C>> result(static_cast<int32_t>(found.size()));
    for (int32_t i = 0; i < result.Length(); ++i) result[i] = unbox<std::shared_ptr<C>>(found[static_cast<size_t>(i)]);
    return result;
}

// Value access.
Object get_value_at_tag(const Object& obj, int32_t tag);
Object set_value_at_tag(const Object& obj, int32_t tag, const Object& value);
Object get_value_at_id(const Object& obj, const String& valueId);
Object set_value_at_id(const Object& obj, const String& id, const Object& value);
void get_object_and_type_at_id(Object& obj, const ::Type*& type, const String& valueId);
Object get_value_at_path(const Object& obj, const String& valuePath);
const ::Type* get_type_at_path(const Object& root, const ::Type* rootType, const String& valuePath);
Object set_value_at_path(const Object& obj, const String& path, const Object& value);
Array<IdValuePair_s> get_id_value_pair_array(const Object& root, const String& valuePath);
Object get_value_at_tag_enumerable(const Object& obj, const std::vector<int32_t>& tags);
Object set_value(const Object& obj, const std::vector<int32_t>& tagList, const Object& value);
String get_path_from_tag_enumerable(const ::Type* type, const std::vector<int32_t>& tags);

// Paths from objects.
String find_object_and_get_value_path(const Object& root, const Object& objToFind, const String& valuePath);
String append_value_path(const String& part1, const String& part2);
String get_value_path(const List<String>& valueIdList, int32_t lastIndexDif);
String get_value_path(const List<IdValuePair_s>& valueIdList, int32_t lastIndexDif);

}  // namespace reflection
