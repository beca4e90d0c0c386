#include "persistence/type.h"

#include "core/exceptions.h"
#include "persistence/type_of.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cmath>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace {

std::string to_design_name(const char* cppName)
{
    // "CharacterData::Hit" -> "CharacterData+Hit": nested types and the types
    // of service namespaces are joined to their outer name with "+".
    std::string name;
    for (const char* c = cppName; *c; ++c) {
        if (*c == ' ') continue;
        if (c[0] == ':' && c[1] == ':') {
            name += '+';
            ++c;
            continue;
        }
        name += *c;
    }
    return name;
}

std::string last_segment(const std::string& name)
{
    const size_t plus = name.rfind('+');
    return plus == std::string::npos ? name : name.substr(plus + 1);
}

std::string name_without_namespace(const Type& type)
{
    if (type.nameSpace.is_null()) return type.fullName.str();
    return type.fullName.str().substr(type.nameSpace.str().size() + 1);
}

template <class T>
bool equal_values(const void* a, const void* b)
{
    const T& x = *static_cast<const T*>(a);
    const T& y = *static_cast<const T*>(b);
    if constexpr (std::is_floating_point_v<T>) {
        // Not-a-number equals not-a-number; positive and negative zero are equal.
        return x == y || (std::isnan(x) && std::isnan(y));
    } else {
        return x == y;
    }
}

template <class T>
const Type* make_scalar(const char* name)
{
    auto* type = new Type();
    type->kind = TypeKind::Scalar;
    type->name = name;
    type->nameSpace = "System";
    type->fullName = std::string("System.") + name;
    type->ops.create = [] { return box(T{}); };
    type->ops.equals = &equal_values<T>;
    return type;
}

struct ClassRegistry {
    std::shared_mutex lock;
    std::unordered_map<std::type_index, const Type*> byCppType;
};

ClassRegistry& class_registry()
{
    static ClassRegistry* registry = new ClassRegistry();
    return *registry;
}

}  // namespace

#define KEX_SCALAR(T, name)                                  \
    template <>                                              \
    const Type* scalar_type<T>()                             \
    {                                                        \
        static const Type* const type = make_scalar<T>(name); \
        return type;                                         \
    }
KEX_SCALAR(bool, "Boolean")
KEX_SCALAR(char16_t, "Char")
KEX_SCALAR(int8_t, "SByte")
KEX_SCALAR(uint8_t, "Byte")
KEX_SCALAR(int16_t, "Int16")
KEX_SCALAR(uint16_t, "UInt16")
KEX_SCALAR(int32_t, "Int32")
KEX_SCALAR(uint32_t, "UInt32")
KEX_SCALAR(int64_t, "Int64")
KEX_SCALAR(uint64_t, "UInt64")
KEX_SCALAR(float, "Single")
KEX_SCALAR(double, "Double")
#undef KEX_SCALAR

const Type* string_type()
{
    static const Type* const type = [] {
        auto* t = new Type();
        t->kind = TypeKind::String;
        t->name = "String";
        t->nameSpace = "System";
        t->fullName = "System.String";
        t->ops.equals = &equal_values<String>;
        return t;
    }();
    return type;
}

void register_class_cpp_type(const std::type_info& cppType, const Type* type)
{
    auto& registry = class_registry();
    std::unique_lock guard(registry.lock);
    registry.byCppType.emplace(std::type_index(cppType), type);
}

namespace {

// Copies, comparisons and writes ask for the kind of every class instance they
// meet. Each kind found is kept here by the address of its type_info, in an
// open-addressed table that never drops an entry (an entry never changes once
// registered): a look-up takes no lock, hashes no name and, once a kind was
// met, always finds it. Entries are added under the registry's lock, each
// published by its key; the table is kept at most half full, so every probe
// sequence reaches an empty slot.
struct KnownKind {
    std::atomic<const std::type_info*> cppType{nullptr};
    const Type* type = nullptr;
};
constexpr size_t KnownKindBits = 12;
constexpr size_t KnownKindSlots = size_t{1} << KnownKindBits;
constinit std::array<KnownKind, KnownKindSlots> knownKinds{};
size_t knownKindCount = 0;  // under the registry's lock

size_t first_slot(const std::type_info& cppType)
{
    // type_info objects lie a few dozen bytes apart, often in regular strides:
    // a multiplicative hash spreads them over the table.
    const uint64_t address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&cppType));
    return static_cast<size_t>((address * 0x9E3779B97F4A7C15u) >> (64 - KnownKindBits));
}

// A kind met for the first time (by this type_info object): looked up under
// the registry's lock and kept.
[[gnu::noinline, gnu::cold]] const Type* find_class_type(const std::type_info& cppType)
{
    auto& registry = class_registry();
    std::unique_lock guard(registry.lock);
    auto found = registry.byCppType.find(std::type_index(cppType));
    if (found == registry.byCppType.end())
        throw InvalidOperationException(std::string("Class record never described: ") + cppType.name());
    if (knownKindCount < KnownKindSlots / 2) {
        size_t slot = first_slot(cppType);
        while (const std::type_info* known = knownKinds[slot].cppType.load(std::memory_order_relaxed)) {
            if (known == &cppType) return found->second;  // kept by another thread meanwhile
            slot = (slot + 1) % KnownKindSlots;
        }
        knownKinds[slot].type = found->second;
        knownKinds[slot].cppType.store(&cppType, std::memory_order_release);
        ++knownKindCount;
    }
    return found->second;
}

}  // namespace

const Type* class_type_by_cpp_type(const std::type_info& cppType)
{
    for (size_t slot = first_slot(cppType);; slot = (slot + 1) % KnownKindSlots) {
        const std::type_info* known = knownKinds[slot].cppType.load(std::memory_order_acquire);
        if (known == &cppType) [[likely]] return knownKinds[slot].type;
        if (!known) return find_class_type(cppType);
    }
}

bool Type::is_assignable_from(const Type* source) const
{
    for (const Type* t = source; t; t = t->baseType)
        if (t == this) return true;
    return false;
}

void* Object::as(const Type* target) const
{
    if (!_storage) return nullptr;
    void* part = _storage.get();
    for (const Type* t = _type; t; t = t->baseType) {
        if (t == target) return part;
        if (!t->ops.to_base) return nullptr;
        part = t->ops.to_base(part);
    }
    return nullptr;
}

bool Object::same_instance(const Object& other) const
{
    if (!_storage || !other._storage) return !_storage && !other._storage;
    if (_type->heldByReference || other._type->heldByReference || _type != other._type)
        return _storage.get() == other._storage.get();
    if (_type->ops.same_instance) return _type->ops.same_instance(_storage.get(), other._storage.get());
    return _storage.get() == other._storage.get();
}

namespace type_build {

void set_declared_names(Type& type, const char* cppName)
{
    const std::string full = to_design_name(cppName);
    type.fullName = full;
    type.name = last_segment(full);
}

void set_generic_names(Type& type, const char* nameSpace, const char* cppName)
{
    const std::string prefix = nameSpace ? std::string(nameSpace) + "." : std::string();
    const std::string definition = to_design_name(cppName);
    const std::string arity = "`" + std::to_string(type.genericArguments.size());
    std::string arguments;
    for (const Type* argument : type.genericArguments) {
        if (!arguments.empty()) arguments += ",";
        arguments += name_without_namespace(*argument);
    }
    type.name = last_segment(definition) + arity;
    type.genericDefinitionFullName = prefix + definition + arity;
    type.fullName = prefix + definition + "<" + arguments + ">";
    if (nameSpace) type.nameSpace = nameSpace;
}

std::vector<String> split_value_names(const char* names)
{
    std::vector<String> result;
    std::string current;
    for (const char* c = names;; ++c) {
        if (*c == ',' || *c == '\0') {
            result.emplace_back(current);
            current.clear();
            if (*c == '\0') break;
        } else if (*c != ' ' && *c != '\t' && *c != '\n') {
            current += *c;
        }
    }
    return result;
}

}  // namespace type_build

const WireMember* RecordWire::find_beyond_table(int32_t tag) const
{
    const auto found = std::lower_bound(members.begin(), members.end(), tag,
                                        [](const WireMember& member, int32_t t) { return member.tag < t; });
    return found != members.end() && found->tag == tag ? &*found : nullptr;
}

void RecordWire::index_members()
{
    std::stable_sort(members.begin(), members.end(), [](const WireMember& a, const WireMember& b) { return a.tag < b.tag; });
    // Field numbers are small in practice; a table up to this size is direct,
    // larger ones are searched.
    constexpr int32_t MaxTableTag = 4096;
    int32_t highest = 0;
    for (const WireMember& member : members)
        if (member.tag > 0 && member.tag < MaxTableTag) highest = std::max(highest, member.tag);
    slotByTag.assign(static_cast<size_t>(highest) + 1, 0);
    // The first member of a field number (the type's own before its bases') reads it.
    for (size_t i = members.size(); i-- > 0;)
        if (members[i].tag > 0 && members[i].tag < MaxTableTag)
            slotByTag[static_cast<size_t>(members[i].tag)] = static_cast<uint16_t>(i + 1);
}

void type_build::add_members(Type& type, const MemberEntry* entries, const size_t* offsets, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const MemberEntry& entry = entries[i];
        if (!entry.isMember) continue;
        MemberInfo info;
        info.name = entry.name;
        info.attribute = TagAttribute{entry.tag, entry.displayName ? String(entry.displayName) : String(), entry.inYaml};
        info.isProperty = entry.isProperty;
        for (const char* previous : entry.previousNames)
            if (previous) info.previousNames.emplace_back(previous);
        info.declaredType = entry.declaredType;
        info.declaringType = entry.declaringType;
        info.offset = offsets[i];
        info.getAt = entry.get;
        info.setAt = entry.set;
        info.equalAt = entry.equal;
        info.copyAt = entry.copy;
        info.form = entry.form;
        info.size = entry.size;
        type.wire.ownMembers.push_back(WireMember{entry.tag, nullptr, info.offset, entry.write, entry.read});
        type.ownMembers.push_back(std::move(info));
    }
    // A field number names one member of a message: two of the type's own is a
    // declaration error. (A level may reuse a number of another level, and a
    // type one of a base that is no level: its own member reads that number.)
    for (size_t i = 0; i < type.ownMembers.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (type.ownMembers[i].attribute.tag == type.ownMembers[j].attribute.tag)
                throw InvalidOperationException("Field number " + std::to_string(type.ownMembers[i].attribute.tag) +
                                                " is declared twice by " + type.fullName.str() + ": '" +
                                                type.ownMembers[j].name.str() + "' and '" +
                                                type.ownMembers[i].name.str() + "'");
}

namespace utils {

const Type* get_element_type(const Object& array)
{
    if (array.is_null()) throw NullReferenceException();
    return array.type()->kind == TypeKind::Array ? array.type()->elementType : nullptr;
}

} // namespace utils
