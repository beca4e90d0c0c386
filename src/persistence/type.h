#pragma once
// The run-time type model of the record system: a Type descriptor per C++
// type that takes part in reflection (scalars, String, enumerations, value
// and class records, arrays, lists, dictionaries), the members that a record
// type declares (MemberInfo), and Object, the untyped value that the
// reflection walks pass around.
//
// Types are made on first use by persistence/type_of.h from the declarations
// of persistence/record.h and live for the whole process; they are immutable
// once made, so any thread may read them. Object boxes value records, scalars
// and collection handles by copy and refers to class records (identity is
// observable through same_instance); a null Object is the missing value.

#include "core/string.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

class INamed;
class IRootAssetEvents;
class Object;
class Type;

enum class TypeKind : uint8_t { Scalar, String, Enum, Struct, Class, Array, List, Dictionary };

// A member's persistence mark: its field number, its text label (null for most
// members) and whether it belongs to the text form.
struct TagAttribute {
    int32_t tag = 0;
    String displayName;
    bool yaml = true;
};

// One member as its type declares it: a field, or a property read through its
// getter and written through its setter. The operations take pointers to the
// declaring type's part of instances (Object::as(declaringType())). equal and
// copy are the typed forms of reflection::deep_equals (flag false) and of
// "set the get_deep_clone of the source's value": they give the same results
// without boxing scalars, strings, value records and their arrays and lists.
struct MemberInfo {
    String name;
    TagAttribute attribute;
    bool isProperty = false;
    std::vector<String> previousNames;
    const Type* (*declaredType)() = nullptr;
    const Type* (*declaringType)() = nullptr;
    Object (*get)(void* instance) = nullptr;
    void (*set)(void* instance, const Object& value) = nullptr;
    bool (*equal)(void* a, void* b) = nullptr;
    void (*copy)(void* dest, void* source) = nullptr;
};

struct EnumValue {
    int64_t value;
    String name;
};

// Type-erased operations of one type. A pointer that is null means the type
// does not support the operation. `box` is Object::data() of a value of the type.
struct TypeOps {
    Object (*create)() = nullptr;                       // parameterless construction
    void* (*to_base)(void* instance) = nullptr;         // class: its direct base's part
    const INamed* (*as_named)(const void* box) = nullptr;
    // Class records that prepare themselves once read (persistence/root_asset_events.h).
    IRootAssetEvents* (*as_root_asset_events)(void* instance) = nullptr;
    // Asset references (persistence/asset_ref.h): the referenced path, read and
    // replaced without knowing the asset kind.
    String (*asset_path)(const void* box) = nullptr;
    void (*set_asset_path)(void* box, const String& path) = nullptr;
    bool (*equals)(const void* a, const void* b) = nullptr;  // scalars, strings, enumerations
    // Enumerations: the numeric value, and a value from a number (declared or not).
    int64_t (*to_integer)(const void* box) = nullptr;
    Object (*from_integer)(int64_t value) = nullptr;
    // Arrays and lists.
    int32_t (*count)(const void* box) = nullptr;
    Object (*get_at)(const void* box, int32_t index) = nullptr;
    void (*set_at)(const void* box, int32_t index, const Object& value) = nullptr;
    void (*add)(const void* box, const Object& value) = nullptr;
    void (*insert_at)(const void* box, int32_t index, const Object& value) = nullptr;
    void (*remove_at)(const void* box, int32_t index) = nullptr;
    Object (*create_sized)(int32_t size) = nullptr;     // a list's capacity, an array's length
    bool (*same_instance)(const void* a, const void* b) = nullptr;  // handles boxed by copy
    // Dictionaries (entries in enumeration order).
    void (*entries)(const void* box, std::vector<std::pair<Object, Object>>& keyValues) = nullptr;
    bool (*try_get)(const void* box, const Object& key, Object& value) = nullptr;
    void (*add_entry)(const void* box, const Object& key, const Object& value) = nullptr;
};

// A type descriptor. Filled once by the describing templates, never changed.
class Type {
public:
    String name;           // simple name: "Hit", "Int32", "List`1"
    String fullName;       // "CharacterData+Hit", "System.Int32", "AssetRef_s<SpriteData>"
    String nameSpace;      // the qualifier, null for the program's own types
    TypeKind kind = TypeKind::Scalar;
    bool isAbstract = false;
    bool heldByReference = false;  // Object data is the instance itself (class records, keyed lists)
    const Type* baseType = nullptr;
    const Type* elementType = nullptr;  // arrays and lists: the element; dictionaries: the value
    const Type* keyType = nullptr;      // dictionaries
    std::vector<const Type*> genericArguments;
    String genericDefinitionFullName;   // "AssetRef_s`1" for a constructed generic
    int32_t subclassTag = 0;            // a registered subclass's field number
    bool isLevel = false;               // a class whose own members form one message
    bool protoRoot = false;
    String label;                       // the type's label, or null
    std::vector<MemberInfo> ownMembers; // declaration order
    std::vector<EnumValue> enumValues;  // declaration order
    TypeOps ops;

    bool IsValueType() const { return kind == TypeKind::Scalar || kind == TypeKind::Enum || kind == TypeKind::Struct; }
    bool IsGenericType() const { return !genericArguments.empty(); }
    // Whether a value of type `source` can be stored where this type is expected.
    bool is_assignable_from(const Type* source) const;

    // Slot of the reflection layer's member lists, filled on first request.
    // Moving a descriptor under construction leaves the slot empty.
    struct CacheSlot {
        mutable std::atomic<const void*> value{nullptr};
        CacheSlot() = default;
        CacheSlot(CacheSlot&&) noexcept {}
    };
    CacheSlot memberCache;
};

// Built-in types.
template <class T>
const Type* scalar_type();  // bool, char16_t, the sized integers, float, double
const Type* string_type();

// The run-time type of a polymorphic class object whose C++ type is `cppType`;
// the type must have been described (type_of) before. Raises
// InvalidOperationException for a class that was never described.
const Type* class_type_by_cpp_type(const std::type_info& cppType);
void register_class_cpp_type(const std::type_info& cppType, const Type* type);

class Object {
public:
    Object() = default;
    Object(std::nullptr_t) {}
    Object(const Type* type, std::shared_ptr<void> storage) : _type(type), _storage(std::move(storage)) {}

    bool is_null() const { return !_storage; }
    // The run-time type; null for the missing value.
    const Type* type() const { return _type; }
    // The boxed value, or the class instance itself (its most-derived object).
    void* data() const { return _storage.get(); }
    const std::shared_ptr<void>& storage() const { return _storage; }
    // The part of the value that has type `target`: the value itself when its
    // type is `target`, a base part of a class instance, or null when the
    // value is null or not of that type.
    void* as(const Type* target) const;
    // Identity: the same class instance or collection, or the same box.
    bool same_instance(const Object& other) const;

private:
    const Type* _type = nullptr;
    std::shared_ptr<void> _storage;
};
