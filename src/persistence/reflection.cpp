/*
 * Answers run-time questions about types and their members from the type descriptors, and creates,
 * reads and edits objects through them. Start-up code fills one registry under an exclusive lock;
 * the type lists and name look-ups read it under a shared lock and remember their answers until
 * the next registration. Member lists are kept apart from it, built on first use and stored in the
 * descriptor itself through an atomic pointer. Registration must be finished before the model type
 * list is first requested, because that list is computed once.
 */
#include "persistence/reflection.h"

#include "core/exceptions.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace reflection {
namespace {

// The registry and the caches derived from it. Registration happens at
// start-up; look-ups take the shared lock.
struct Registry {
    // Guards every field below. It is not recursive, so look-ups release it before calling another
    // function here that locks.
    std::shared_mutex lock;
    // In registration order, which decides the winner when a look-up could match several types.
    std::vector<const ::Type*> types;
    // The same pointers as in types, so a repeated registration is found without a scan.
    std::unordered_set<const ::Type*> registered;
    Array<const ::Type*> allTypes = Array<const ::Type*>(0);
    Array<const ::Type*> allClasses = Array<const ::Type*>(0);
    // Filled on demand and emptied at each registration, since a new class may derive from a type
    // already asked about.
    std::unordered_map<const ::Type*, Array<DerivedClass_s>> derivedByType;
    // Also holds null for names that were not found, so a repeated miss costs one look-up.
    std::unordered_map<std::string, const ::Type*> typeByFullName;
    // Holds found names only; a miss throws instead of being remembered.
    std::unordered_map<std::string, const ::Type*> typeByFullNameWithoutNamespace;
};

Registry& registry()
{
    // Created on first use and not deleted, so code that runs during static destruction can still
    // reach it. The language guards the first initialisation against concurrent callers.
    static Registry* instance = new Registry();
    return *instance;
}

const Array<Member_s>& empty_member_array()
{
    // Callers get a reference, so the empty array must outlive the call.
    static const Array<Member_s> empty(0);
    return empty;
}

// Walks the base chain, because inherited members count too. The answer lets build_cached_type
// skip creating an instance, so a memberless type needs no constructor.
bool has_any_member(const ::Type* type)
{
    for (const ::Type* t = type; t; t = t->baseType)
        if (!t->ownMembers.empty()) return true;
    return false;
}

// Collects the members with their default values, then indexes them by name and tag. The caller
// owns the result until get_cached_type stores it.
Type_s* build_cached_type(const ::Type* type)
{
    auto* cached = new Type_s();
    std::vector<Member_s> members;
    if (has_any_member(type)) {
        // Defaults are read from a newly created object. For an abstract type this is an instance
        // of its first concrete class, whose inherited part supplies the values. With no source
        // object given, create_instance does not ask for member lists, so it does not come back
        // here for the same type.
        const Object instance = create_instance(type);
        // Properties before fields; within each, the type's own members first,
        // then its base's, in declaration order.
        for (bool properties : {true, false}) {
            // For B derived from A, with property q and field f in B and property p in A, the two
            // passes give q, p, f.
            for (const ::Type* t = type; t; t = t->baseType) {
                for (const MemberInfo& info : t->ownMembers) {
                    if (info.isProperty != properties) continue;
                    Member_s member{&info, {}};
                    member.defaultValue = member.get_value(instance);
                    members.push_back(member);
                }
            }
        }
    }
    // A filtered copy that keeps the order of the full list.
    std::vector<Member_s> yamlMembers;
    for (const Member_s& m : members)
        if (m.memberInfo->attribute.yaml) yamlMembers.push_back(m);
    cached->memberArray = Array<Member_s>::from(members);
    cached->yamlMemberArray = Array<Member_s>::from(yamlMembers);
    const auto count = static_cast<int32_t>(members.size());
    cached->memberByName = Dictionary<String, Member_s>::make(count);
    cached->memberByTag = Dictionary<int32_t, Member_s>::make(count);
    for (const Member_s& m : members) {
        // Assignment replaces an existing entry, so if two members share a name or tag, the one
        // later in the list holds it.
        cached->memberByName.set_Item(m.memberInfo->name, m);
        cached->memberByTag.set_Item(m.memberInfo->attribute.tag, m);
    }
    // A separate pass, run once all current names are in, so a former name cannot displace a
    // current one. If two members claim the same former name, the first in the list keeps it.
    for (const Member_s& m : members) {
        YamlPreviousNameAttribute former;
        if (!try_get_attribute(m.memberInfo, former, false, former)) continue;
        for (const String& previous : former.PreviousNameArray())
            if (!cached->memberByName.ContainsKey(previous)) cached->memberByName.Add(previous, m);
    }
    return cached;
}

// The caller must hold the exclusive lock. Both lists are rebuilt in full at each new
// registration, so registering n types takes on the order of n squared steps.
void invalidate_caches(Registry& r)
{
    r.allTypes = Array<const ::Type*>::from(r.types);
    std::vector<const ::Type*> classes;
    // The test is "not a value type", which is wider than is_class: it does not look at the kind.
    for (const ::Type* t : r.types)
        if (!t->IsValueType()) classes.push_back(t);
    r.allClasses = Array<const ::Type*>::from(classes);
    r.derivedByType.clear();
    r.typeByFullName.clear();
    r.typeByFullNameWithoutNamespace.clear();
}

// Depth first: a type is listed before the types it refers to. Only declared types are followed,
// so a subclass of a member's type is not reached through that member.
void rec_add_model_types(const ::Type* type, std::vector<const ::Type*>& list, std::unordered_set<const ::Type*>& scanned)
{
    // Marking the type before descending ends the recursion for types that refer to themselves,
    // directly or through others.
    if (!scanned.insert(type).second) return;
    list.push_back(type);
    if (is_primitive(type)) return;
    // A collection contributes its element type and, for a dictionary, its key type; its own
    // members are not examined.
    if (is_collection(type)) {
        rec_add_model_types(type->elementType, list, scanned);
        if (type->keyType) rec_add_model_types(type->keyType, list, scanned);
        return;
    }
    for (const Member_s& m : get_member_array(type, false)) rec_add_model_types(m.Type(), list, scanned);
}

}  // namespace

// ---- Member_s

const ::Type* Member_s::Type() const { return memberInfo ? memberInfo->declaredType() : nullptr; }
// A default Member_s is what a failed look-up returns. It has no memberInfo, and the accessors
// answer null, empty, zero or false for it.
String Member_s::Name() const { return memberInfo ? memberInfo->name : String(); }
int32_t Member_s::Tag() const { return memberInfo ? memberInfo->attribute.tag : 0; }
String Member_s::DisplayName() const
{
    if (!memberInfo) return {};
    const String& label = memberInfo->attribute.displayName;
    return String::IsNullOrEmpty(label) ? memberInfo->name : label;
}
bool Member_s::IsList() const { return memberInfo && is_list(Type()); }

Object Member_s::get_value(const Object& obj) const
{
    if (obj.is_null()) throw NullReferenceException();
    // Finds the part of the object that belongs to the declaring type, so a member inherited from
    // a base can be read through a derived object. A null part means the object is of an unrelated
    // type.
    void* part = obj.as(memberInfo->declaringType());
    if (!part) throw ArgumentException("Member '" + memberInfo->name.str() + "' is not a member of the type " + obj.type()->fullName.str());
    return memberInfo->get_value(part);
}

// Makes the same checks as get_value, then writes into the part found inside obj.
void Member_s::set_value(const Object& obj, const Object& value) const
{
    if (obj.is_null()) throw NullReferenceException();
    void* part = obj.as(memberInfo->declaringType());
    if (!part) throw ArgumentException("Member '" + memberInfo->name.str() + "' is not a member of the type " + obj.type()->fullName.str());
    memberInfo->set_value(part, value);
}

// Tests run from specific to general. The asset path test gives the final answer for its types;
// after it, each failed test falls through to the next, and a value that passes none is not
// default.
bool Member_s::is_default_value(const Object& value) const
{
    if (value.is_null() && defaultValue.is_null()) return true;
    const ::Type* declared = Type();
    if (declared->ops.asset_path) {
        // An asset reference compares by the path it names alone: when the
        // default names nothing, any missing or empty path is default;
        // otherwise only the same path is.
        const auto path = [&](const Object& o) { return o.is_null() ? String() : declared->ops.asset_path(o.data()); };
        const String defaultPath = path(defaultValue);
        if (String::IsNullOrEmpty(defaultPath)) return String::IsNullOrEmpty(path(value));
        return path(value) == defaultPath;
    }
    // Values of different run-time types are not compared here. Without an equals operation,
    // structs compare by content but class objects by identity, so a separate object with equal
    // contents does not pass this test.
    if (!value.is_null() && !defaultValue.is_null() && value.type() == defaultValue.type()) {
        const ::Type* t = value.type();
        if (t->ops.equals ? t->ops.equals(value.data(), defaultValue.data())
                          : (t->IsValueType() ? deep_equals(value, defaultValue, false) : value.same_instance(defaultValue)))
            return true;
    }
    // Null and the empty string count as the same value.
    if (declared->kind == TypeKind::String) {
        const auto empty = [](const Object& o) { return o.is_null() || String::IsNullOrEmpty(unbox<String>(o)); };
        return empty(value) && empty(defaultValue);
    }
    // A null list counts as zero elements, so null and an empty list are equal here, whichever of
    // them is the default.
    if (is_list(declared)) return get_collection_count(value) == 0 && get_collection_count(defaultValue) == 0;
    return false;
}

// ---- Member lists

const Type_s& get_cached_type(const ::Type* type)
{
    // The acquire load pairs with the release half of the exchange below: a thread that sees the
    // pointer also sees the finished lists behind it.
    auto& slot = type->memberCache.value;
    if (const void* cached = slot.load(std::memory_order_acquire)) return *static_cast<const Type_s*>(cached);
    // Several threads may build at once. No lock is held, so building may itself query the
    // registry, as it does for an abstract type.
    Type_s* built = build_cached_type(type);
    const void* expected = nullptr;
    // On failure the exchange puts the winner's pointer into expected, and every caller ends up
    // with that one list.
    if (!slot.compare_exchange_strong(expected, built, std::memory_order_acq_rel)) {
        delete built;  // another thread stored an equal list first
        return *static_cast<const Type_s*>(expected);
    }
    return *built;
}

// The reference points into the type's cached lists, so no array is built per call.
const Array<Member_s>& get_member_array(const ::Type* type, bool yaml)
{
    const Type_s& cached = get_cached_type(type);
    return yaml ? cached.yamlMemberArray : cached.memberArray;
}

const Array<Member_s>& get_member_array(const Object& obj, bool yaml)
{
    // A null object has no members, so callers can loop without a null test. The look-ups by name
    // and tag that take an object throw instead.
    return obj.is_null() ? empty_member_array() : get_member_array(obj.type(), yaml);
}

// Also finds members by their former names, which share the dictionary. A null or unknown name
// gives a Member_s without memberInfo, to be tested with IsNull.
Member_s get_member_by_name(const ::Type* type, const String& name)
{
    Member_s member;
    if (name.is_null()) return member;
    get_cached_type(type).memberByName.TryGetValue(name, member);
    return member;
}

Member_s get_member_by_name(const Object& obj, const String& name)
{
    if (obj.is_null()) throw NullReferenceException();
    return get_member_by_name(obj.type(), name);
}

// An unknown tag gives a Member_s without memberInfo, as an unknown name does.
Member_s get_member_by_tag(const ::Type* type, int32_t tag)
{
    Member_s member;
    get_cached_type(type).memberByTag.TryGetValue(tag, member);
    return member;
}

Member_s get_member_by_tag(const Object& obj, int32_t tag)
{
    if (obj.is_null()) throw NullReferenceException();
    return get_member_by_tag(obj.type(), tag);
}

// ---- Type queries

bool is_primitive(const ::Type* t)
{
    // Strings and enumerations count as primitive: the model type walk stops at them.
    return t->kind == TypeKind::Scalar || t->kind == TypeKind::String || t->kind == TypeKind::Enum;
}
bool is_class(const ::Type* t) { return t->kind == TypeKind::Class; }
bool is_struct(const ::Type* t) { return t->kind == TypeKind::Struct; }
bool is_record(const ::Type* t) { return is_class(t) || is_struct(t); }
bool is_collection(const ::Type* t)
{
    return t->kind == TypeKind::Array || t->kind == TypeKind::List || t->kind == TypeKind::Dictionary;
}
// Narrower than is_collection: dictionaries are left out.
bool is_list(const ::Type* type) { return type->kind == TypeKind::Array || type->kind == TypeKind::List; }
bool is_list(const Object& obj)
{
    if (obj.is_null()) throw NullReferenceException();
    return is_list(obj.type());
}
bool is_dictionary(const ::Type* type) { return type->kind == TypeKind::Dictionary; }
bool is_dictionary(const Object& obj)
{
    if (obj.is_null()) throw NullReferenceException();
    return is_dictionary(obj.type());
}
// The question is put to the destination: can it hold a source? A null destination gives false.
bool can_be_cast_to(const ::Type* source, const ::Type* dest) { return dest && dest->is_assignable_from(source); }

const ::Type* get_collection_element_type(const ::Type* listType)
{
    // For a dictionary this is elementType alone; the key type comes from
    // get_collection_element_key_type.
    if (!is_collection(listType)) throw Exception();
    return listType->elementType;
}
const ::Type* get_collection_element_type(const Object& collection)
{
    return collection.is_null() ? nullptr : get_collection_element_type(collection.type());
}
const ::Type* get_collection_element_key_type(const ::Type* t) { return is_dictionary(t) ? t->keyType : nullptr; }
int32_t get_collection_count(const Object& collection)
{
    // Zero for null and for objects that are not collections. is_default_value, create_list and
    // insert_element rely on this to accept a null list.
    if (collection.is_null() || !is_collection(collection.type())) return 0;
    return collection.type()->ops.count(collection.data());
}

// ---- Registry, type lists and names

void register_type(const ::Type* type)
{
    auto& r = registry();
    std::unique_lock guard(r.lock);
    // Returning before the invalidation leaves all caches intact when a type is registered again.
    if (!r.registered.insert(type).second) return;
    r.types.push_back(type);
    invalidate_caches(r);
}

Array<const ::Type*> get_all_types_array()
{
    auto& r = registry();
    std::shared_lock guard(r.lock);
    // The result is constructed before the guard is released, so it cannot overlap with a rebuild
    // by register_type.
    return r.allTypes;
}

Array<const ::Type*> get_all_classes_array()
{
    auto& r = registry();
    std::shared_lock guard(r.lock);
    return r.allClasses;
}

Array<DerivedClass_s> get_instantiable_derived_class_array(const ::Type* t)
{
    return internal_get_instantiable_derived_class_array(t);
}

Array<DerivedClass_s> internal_get_instantiable_derived_class_array(const ::Type* t)
{
    auto& r = registry();
    {
        // The shared lock covers only this block: get_all_classes_array takes the lock itself, and
        // a shared lock cannot be turned into the exclusive one needed to store the answer.
        std::shared_lock guard(r.lock);
        auto found = r.derivedByType.find(t);
        if (found != r.derivedByType.end()) return found->second;
    }
    // Two threads may both get here for the same type; each computes its list and the later store
    // replaces the earlier. The order is that of registration, which create_instance relies on
    // when it takes the first entry.
    std::vector<DerivedClass_s> derived;
    for (const ::Type* candidate : get_all_classes_array())
        if (!candidate->isAbstract && t->is_assignable_from(candidate)) derived.push_back(DerivedClass_s{0, candidate});
    auto result = Array<DerivedClass_s>::from(derived);
    std::unique_lock guard(r.lock);
    r.derivedByType[t] = result;
    return result;
}

Array<const ::Type*> get_all_model_type_array()
{
    // Computed at the first call and kept, unlike the registry's caches: types registered later do
    // not appear. All roots share one scanned set, so a type reachable from several roots is
    // listed once.
    static const Array<const ::Type*> models = [] {
        std::vector<const ::Type*> list;
        std::unordered_set<const ::Type*> scanned;
        for (const ::Type* t : get_all_types_array())
            if (has_attribute<ProtoRootAttribute>(t, false) || has_attribute<TagAttribute>(t, false))
                rec_add_model_types(t, list, scanned);
        return Array<const ::Type*>::from(list);
    }();
    return models;
}

const ::Type* get_type_by_full_name(const String& fullName)
{
    auto& r = registry();
    // A null name is looked up under the empty key.
    const std::string key(fullName.view_or_empty());
    {
        std::shared_lock guard(r.lock);
        auto found = r.typeByFullName.find(key);
        if (found != r.typeByFullName.end()) return found->second;
    }
    // Stays null when no type matches, and is stored all the same. A later registration clears the
    // map, so a type added afterwards can still be found.
    const ::Type* answer = nullptr;
    for (const ::Type* t : get_all_types_array())
        if (t->fullName == fullName) {
            answer = t;
            break;
        }
    std::unique_lock guard(r.lock);
    r.typeByFullName[key] = answer;
    return answer;
}

String get_full_name_without_namespace(const ::Type* t)
{
    if (t->nameSpace.is_null()) return t->fullName;
    // The extra one skips the separator: with namespace "A.B", the full name "A.B.C+D" gives
    // "C+D".
    return String(t->fullName.str().substr(t->nameSpace.str().size() + 1));
}

const ::Type* get_type_by_full_name_without_namespace(const String& name)
{
    auto& r = registry();
    const std::string key(name.view_or_empty());
    {
        std::shared_lock guard(r.lock);
        auto found = r.typeByFullNameWithoutNamespace.find(key);
        if (found != r.typeByFullNameWithoutNamespace.end()) return found->second;
    }
    // If types in different namespaces share the name, the first registered wins. Unlike the
    // look-up by full name, a miss ends in an exception.
    for (const ::Type* t : get_all_types_array()) {
        if (get_full_name_without_namespace(t) == name) {
            // Can be taken inside the loop because get_all_types_array has already released its
            // shared lock.
            std::unique_lock guard(r.lock);
            r.typeByFullNameWithoutNamespace[key] = t;
            return t;
        }
    }
    throw Exception("Can not find type " + key);
}

String get_nice_full_name(const ::Type* t)
{
    // Shows the nesting mark as two dots: "A.B+C" becomes "A.B..C".
    const auto dotted = [](std::string text) {
        std::string result;
        for (char c : text) result += c == '+' ? std::string("..") : std::string(1, c);
        return result;
    };
    if (t->kind == TypeKind::Array) return "System.Array <" + get_nice_full_name(t->elementType).str() + ">";
    if (!t->IsGenericType()) return dotted(t->fullName.str());
    // Cuts the last two characters, so the definition's name must end in a suffix of exactly that
    // length. With arguments X and Y, N.Map plus its suffix reads "N.Map <X, Y>".
    const std::string& definition = t->genericDefinitionFullName.str();
    std::string text = dotted(definition.substr(0, definition.size() - 2)) + " <";
    for (size_t i = 0; i < t->genericArguments.size(); ++i) {
        if (i) text += ", ";
        text += get_nice_full_name(t->genericArguments[i]).str();
    }
    return text + ">";
}

String compute_type_name(const ::Type* t)
{
    const std::optional<TagAttribute> tag = get_custom_attribute<TagAttribute>(t, false);
    // A display name in the type's tag takes precedence, even for a generic type.
    if (tag && !tag->displayName.is_null()) return tag->displayName;
    if (!t->IsGenericType()) return t->name;
    // A generic type is shown by its arguments alone, as in "<A,B>", using their plain names, so
    // an argument that is itself generic is not expanded.
    std::string text = "<";
    for (size_t i = 0; i < t->genericArguments.size(); ++i) {
        if (i) text += ",";
        text += t->genericArguments[i]->name.str();
    }
    return text + ">";
}

String get_display_name(const ::Type* t) { return t ? compute_type_name(t) : String("null"); }

String get_display_name(const Object& obj)
{
    if (obj.is_null()) return "null";
    // An object that can give its own name is shown by it; the others by their type.
    if (obj.type()->ops.as_named) return obj.type()->ops.as_named(obj.data())->Name();
    return get_display_name(obj.type());
}

// Climbs while the base is registered or generic, and stops below the first base that is neither.
// For C derived from B derived from A, with A unregistered and not generic, the answer is B.
const ::Type* get_topmost_base_type(const ::Type* t)
{
    const ::Type* base = t->baseType;
    if (!base) return t;
    const auto classes = get_all_classes_array();
    const bool known = std::find(classes.begin(), classes.end(), base) != classes.end();
    return known || base->IsGenericType() ? get_topmost_base_type(base) : t;
}

// ---- Instances and collections

Object create_instance(const ::Type* type, const Object& sourceObject)
{
    // A string starts as null, not as an empty string.
    if (type->kind == TypeKind::String) return {};
    if (type->isAbstract) {
        // The choice depends on registration order: the first concrete class registered stands in
        // for the abstract type.
        const auto derived = get_instantiable_derived_class_array(type);
        if (derived.Length() == 0)
            throw InvalidOperationException("Cannot create an instance of the abstract type " + type->fullName.str());
        type = derived[0].type;
    }
    Object instance;
    // Arrays and lists are made through create_sized with no elements; other kinds, dictionaries
    // included, need a create operation.
    if (is_list(type)) instance = type->ops.create_sized(0);
    else if (type->ops.create) instance = type->ops.create();
    else throw InvalidOperationException("No parameterless constructor defined for type " + type->fullName.str());
    if (!sourceObject.is_null()) {
        // Copies what the two types have in common: members whose name is found in the target,
        // former names included, and whose declared types are identical. The rest keep their
        // initial values. No deep copy is made here.
        for (const Member_s& source : get_member_array(sourceObject, false)) {
            const Member_s target = get_member_by_name(instance.type(), source.Name());
            if (!target.IsNull() && target.Type() == source.Type()) target.set_value(instance, source.get_value(sourceObject));
        }
    }
    return instance;
}

Object create_list_instance(const ::Type* type, int32_t capacity) { return type->ops.create_sized(capacity); }

// Converts between arrays and lists, element by element. A null source gives an empty result.
Object create_list(const ::Type* type, const Object& sourceList)
{
    const int32_t count = get_collection_count(sourceList);
    Object list = type->ops.create_sized(count);
    for (int32_t i = 0; i < count; ++i) {
        const Object element = sourceList.type()->ops.get_at(sourceList.data(), i);
        // A sized array already has its elements, so they are assigned by index; a list is filled
        // by appending.
        if (type->kind == TypeKind::Array) type->ops.set_at(list.data(), i, element);
        else type->ops.add(list.data(), element);
    }
    return list;
}

// Callers must use the returned object: a list is changed in place and returned, while an array is
// replaced by a longer one.
Object insert_element(const Object& list, const ::Type* listType, int32_t index, const Object& value)
{
    const int32_t count = get_collection_count(list);
    // A negative index counts from the end, with -1 meaning after the last element: for three
    // elements, -1 becomes 3.
    if (index < 0) index += count + 1;
    if (listType->kind != TypeKind::Array) {
        // A null list is replaced by a new one of the declared type, so inserting can create the
        // collection.
        const Object target = list.is_null() ? listType->ops.create() : list;
        target.type()->ops.insert_at(target.data(), index, value);
        return target;
    }
    if (index < 0 || index > count) throw IndexOutOfRangeException();
    Object result = listType->ops.create_sized(count + 1);
    // The read index moves only when an old element is copied: inserting x at 1 into a, b gives a,
    // x, b. For a null array the only valid index is 0, and list is then not read.
    for (int32_t i = 0, from = 0; i <= count; ++i)
        listType->ops.set_at(result.data(), i, i == index ? value : list.type()->ops.get_at(list.data(), from++));
    return result;
}

Object remove_element(const Object& list, const ::Type* listType, int32_t index)
{
    if (list.is_null()) throw NullReferenceException();
    const int32_t count = get_collection_count(list);
    // Here -1 is the last element, not the place after it: for three elements it becomes 2.
    if (index < 0) index += count;
    if (listType->kind != TypeKind::Array) {
        list.type()->ops.remove_at(list.data(), index);
        return list;
    }
    // An empty array fails this test for every index, so the size passed below is not negative.
    if (index < 0 || index >= count) throw IndexOutOfRangeException();
    Object result = listType->ops.create_sized(count - 1);
    // The write index skips the removed element: taking index 1 from a, b, c puts a at 0 and c at
    // 1. The original array is left unchanged.
    for (int32_t i = 0, to = 0; i < count; ++i)
        if (i != index) listType->ops.set_at(result.data(), to++, list.type()->ops.get_at(list.data(), i));
    return result;
}

}  // namespace reflection
