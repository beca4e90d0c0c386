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
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

class INamed;
class IRootAssetEvents;
class Object;
class ProtoReader;
class ProtoWriter;
class Type;

enum class TypeKind : uint8_t { Scalar, String, Enum, Struct, Class, Array, List, Dictionary };

// What a field's copy and equality amount to, so that a walk can take
// neighbouring fields together: their bytes copied (scalars, enumerations and
// value records made only of such fields) and, without floating-point numbers
// (whose zeros and not-a-numbers compare by value), compared; a text shared
// and compared by its characters; anything else through the field's
// operations. A Handle (class record, array, list, dictionary) goes through
// its operations too; its first word is the address of what it holds, which
// a walk may ask for ahead.
enum class FieldForm : uint8_t { Other, CopyBytes, CopyAndCompareBytes, Text, Handle };

// A member's persistence mark: its field number, its text label (null for most
// members) and whether it belongs to the text form.
struct TagAttribute {
    int32_t tag = 0;
    String displayName;
    bool yaml = true;
};

// One member as its type declares it: a field, or a property read through its
// getter and written through its setter. The methods take pointers to the
// declaring type's part of instances (Object::as(declaringType())). equal and
// copy are the typed forms of reflection::deep_equals (flag false) and of
// "set the get_deep_clone of the source's value": they give the same results
// without boxing scalars, strings, value records and their arrays and lists.
// A field's operations are those of its type, shared by every field of that
// type, and take the field's location (the part plus offset); a property's
// take the part.
struct MemberInfo {
    String name;
    TagAttribute attribute;
    bool isProperty = false;
    std::vector<String> previousNames;
    const Type* (*declaredType)() = nullptr;
    const Type* (*declaringType)() = nullptr;
    size_t offset = 0;
    Object (*getAt)(void* location) = nullptr;
    void (*setAt)(void* location, const Object& value) = nullptr;
    bool (*equalAt)(void* a, void* b) = nullptr;
    void (*copyAt)(void* dest, void* source) = nullptr;
    FieldForm form = FieldForm::Other;  // properties: Other
    size_t size = 0;                    // fields: the value's size in bytes

    void* location(void* part) const { return static_cast<char*>(part) + offset; }
    Object get_value(void* part) const;
    void set_value(void* part, const Object& value) const { setAt(location(part), value); }
    bool equal_values(void* a, void* b) const { return equalAt(location(a), location(b)); }
    void copy_value(void* dest, void* source) const { copyAt(location(dest), location(source)); }
};

struct EnumValue {
    int64_t value;
    String name;
};

// Type-erased operations of one type. A pointer that is null means the type
// does not support the operation. `box` is Object::data() of a value of the type.
struct TypeOps {
    Object (*create)() = nullptr;                       // parameterless construction
    std::shared_ptr<void> (*make_instance)() = nullptr; // class records: the same, as the new object
    void* (*to_base)(void* instance) = nullptr;         // class: its direct base's part
    const INamed* (*as_named)(const void* box) = nullptr;
    // Class records that prepare themselves once read (persistence/root_asset_events.h).
    IRootAssetEvents* (*as_root_asset_events)(void* instance) = nullptr;
    // Asset references (persistence/asset_ref.h): the referenced path, read and
    // replaced without knowing the asset kind.
    String (*asset_path)(const void* box) = nullptr;
    void (*set_asset_path)(void* box, const String& path) = nullptr;
    bool (*equals)(const void* a, const void* b) = nullptr;  // scalars, strings, enumerations
    // Enumerations: the numeric value, a value from a number (declared or
    // not), and whether the type declares a number.
    int64_t (*to_integer)(const void* box) = nullptr;
    Object (*from_integer)(int64_t value) = nullptr;
    bool (*is_declared)(int64_t value) = nullptr;
    // Value records: a box holding a plain copy of the value.
    Object (*copy_box)(const void* box) = nullptr;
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

// One member of a record's protobuf message (persistence/proto_pairs.h). The
// operations take the part of the instance that the message belongs to (the
// value record, or the class level); to_owner reaches the declaring class when
// the member comes from a base that is no level of its own.
struct WireMember {
    int32_t tag = 0;
    void* (*to_owner)(void* part) = nullptr;  // null: declared by the message's own type
    size_t offset = 0;                        // the field's place in its owner's part (0: a property)
    void (*write)(const void* location, int32_t tag, ProtoWriter& writer) = nullptr;
    void (*read)(void* location, ProtoReader& reader) = nullptr;

    void* location(void* part) const { return static_cast<char*>(to_owner ? to_owner(part) : part) + offset; }
};

// The protobuf form of a value record or of a class level, as data: its
// members in ascending field number and, for a class level, its place in the
// family. Built with the type; the subclass list is filled at registration
// (start-up only) and only read afterwards.
struct RecordWire {
    std::vector<WireMember> ownMembers;  // declaration order, this type's own
    std::vector<WireMember> members;     // the message's: own and those of bases that are no level, by field number
    std::vector<uint16_t> slotByTag;     // field number -> index in members + 1 (0: none), below its size
    bool isLevel = false;
    bool strictKinds = false;            // a root whose unrelated kind parts are malformed data
    bool isDictionaryEntry = false;      // KeyValue_s<K,V>: read from scratch; a text key must be present
    const Type* parentLevel = nullptr;   // the level whose message nests this level's, null for a root
    const std::type_info* cppType = nullptr;
    mutable std::vector<const Type*> subclasses;  // registered subclass levels, by field number
    mutable std::vector<const Type*> subclassByTag;  // the same, indexed by field number (null: none)
    // Class levels: the level part of a new instance (null when none can be made).
    std::shared_ptr<void> (*create)() = nullptr;
    // Class levels below a root: this level's part to the parent level's part,
    // and back (null when the instance is not of this level's class).
    void* (*to_parent)(void* part) = nullptr;
    void* (*from_parent)(void* parentPart) = nullptr;
    const std::type_info& (*dynamic_type)(const void* part) = nullptr;
    Object (*box_part)(std::shared_ptr<void> part) = nullptr;  // the instance, from this level's part
    void (*check_entry)(const void* entry) = nullptr;           // dictionary entries
    // Small records: the members as code (persistence/proto_compiled_members.h),
    // in place of walking `members`; null for the others.
    void (*write_members)(const void* part, ProtoWriter& writer) = nullptr;
    // Reads the current field and those that follow while they are members;
    // returns the first that is not, or 0 at the message's end.
    int32_t (*read_members)(void* part, int32_t field, ProtoReader& reader) = nullptr;

    const WireMember* find(int32_t tag) const
    {
        if (static_cast<uint32_t>(tag) < slotByTag.size()) {
            const uint16_t slot = slotByTag[static_cast<size_t>(tag)];
            return slot ? &members[slot - 1] : nullptr;
        }
        return find_beyond_table(tag);
    }
    const WireMember* find_beyond_table(int32_t tag) const;
    // Sorts members by field number and indexes them.
    void index_members();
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
    RecordWire wire;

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
    // Slot of the deep copy and equality walk's plan of a record (type.cpp),
    // made on first use.
    CacheSlot copyPlan;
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

inline Object MemberInfo::get_value(void* part) const
{
    return getAt(location(part));
}

namespace utils {

// The element type of an array's run-time type; null for a value that is not
// an array. A missing value raises NullReferenceException.
const Type* get_element_type(const Object& array);

} // namespace utils
