#include "persistence/type.h"

#include "core/exceptions.h"
#include "persistence/type_of.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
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

using RecentKind = std::pair<const std::type_info*, const Type*>;

// A kind not yet in this thread's cache of recent kinds: looked up under the
// registry's lock and kept in `slot`.
[[gnu::noinline, gnu::cold]] const Type* find_class_type(const std::type_info& cppType, RecentKind& slot)
{
    auto& registry = class_registry();
    std::shared_lock guard(registry.lock);
    auto found = registry.byCppType.find(std::type_index(cppType));
    if (found == registry.byCppType.end())
        throw InvalidOperationException(std::string("Class record never described: ") + cppType.name());
    slot = {&cppType, found->second};
    return found->second;
}

}  // namespace

const Type* class_type_by_cpp_type(const std::type_info& cppType)
{
    // Copies, comparisons and writes ask this for every class instance they
    // meet: each thread keeps the kinds it found by the address of their
    // type_info (an entry never changes once registered), so a hit takes no
    // lock and hashes no name.
    constexpr size_t CacheSize = 256;
    thread_local std::array<RecentKind, CacheSize> recent{};
    auto& slot = recent[(reinterpret_cast<uintptr_t>(&cppType) >> 4) % CacheSize];
    if (slot.first == &cppType) [[likely]] return slot.second;
    return find_class_type(cppType, slot);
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

namespace type_build {

namespace {

// A value of `type` at `data`, seen through an Object that does not own it.
Object view_of(const Type* type, const void* data)
{
    return Object(type, std::shared_ptr<void>(std::shared_ptr<void>(), const_cast<void*>(data)));
}

// Keyed lists are held by reference like class records but hold entries, not
// declared members: they take the generic walk.
bool is_record(const Type* type)
{
    return type->kind == TypeKind::Class || type->kind == TypeKind::Struct;
}

// A stretch of a record's bytes, from its most-derived object.
struct ByteRun {
    size_t offset;
    size_t size;
};

// Eight bytes of a record from its most-derived object's `offset`, of which
// `mask` marks those of fields compared as bytes; a comparison ignores the
// others (padding, other members).
struct ByteWord {
    size_t offset;
    uint64_t mask;
};

// A member's copy or equality, reached from the most-derived object: a field
// at its location, a property at its level's part.
struct CopyStep {
    size_t offset;
    void (*copy)(void* dest, void* source);
};
struct EqualStep {
    size_t offset;
    bool (*equal)(void* a, void* b);
};

// The deep copy and equality of one record type, decided once: properties
// through their accessors in reflection's order, then the fields: those
// taken as bytes copied by runs of neighbours and compared by words of eight
// bytes, floating-point numbers compared by value, texts shared in place, the
// rest through their operations. Fields are independent of each other, so
// their order does not change a copy or a comparison.
struct CopyPlan {
    std::vector<CopyStep> copyProperties;
    std::vector<EqualStep> equalProperties;
    std::vector<ByteRun> copyRuns;
    std::vector<ByteWord> compareWords;
    std::vector<size_t> floats;
    std::vector<size_t> doubles;
    std::vector<size_t> texts;
    std::vector<CopyStep> copyCalls;
    std::vector<EqualStep> equalCalls;
};

void extend(std::vector<ByteRun>& runs, size_t offset, size_t size)
{
    if (!runs.empty() && runs.back().offset + runs.back().size == offset) runs.back().size += size;
    else runs.push_back({offset, size});
}

// The words that cover the bytes of `runs`, all inside the first `extent`
// bytes of the record (at least eight): each starts at the first byte not yet
// covered, the last one moved back to end at `extent`.
std::vector<ByteWord> words_over(const std::vector<ByteRun>& runs, size_t extent)
{
    std::vector<unsigned char> taken(extent, 0);
    for (const ByteRun& run : runs) std::fill_n(taken.begin() + static_cast<std::ptrdiff_t>(run.offset), run.size, 0xFF);
    std::vector<ByteWord> words;
    for (size_t at = 0; at < extent; ++at) {
        if (!taken[at]) continue;
        const size_t start = std::min(at, extent - 8);
        uint64_t mask = 0;
        std::memcpy(&mask, &taken[start], 8);
        std::fill_n(taken.begin() + static_cast<std::ptrdiff_t>(start), 8, 0);
        words.push_back({start, mask});
        at = start + 7;
    }
    return words;
}

// `instance` is a most-derived object of `type`, whose levels' parts lie at
// fixed distances from it.
CopyPlan* make_plan(const Type* type, const void* instance)
{
    struct FieldAt {
        size_t offset;
        const MemberInfo* member;
    };
    auto* plan = new CopyPlan();
    std::vector<FieldAt> fields;
    char* const object = static_cast<char*>(const_cast<void*>(instance));
    char* part = object;
    size_t extent = 0;
    for (const Type* t = type; t; t = t->baseType) {
        const size_t distance = static_cast<size_t>(part - object);
        for (const MemberInfo& member : t->ownMembers) {
            if (member.isProperty) {
                plan->copyProperties.push_back({distance, member.copyAt});
                plan->equalProperties.push_back({distance, member.equalAt});
            } else {
                fields.push_back({distance + member.offset, &member});
                extent = std::max(extent, distance + member.offset + member.size);
            }
        }
        if (t->baseType) part = static_cast<char*>(t->ops.to_base(part));
    }
    std::stable_sort(fields.begin(), fields.end(), [](const FieldAt& a, const FieldAt& b) { return a.offset < b.offset; });
    std::vector<ByteRun> compareRuns;
    for (const FieldAt& field : fields) {
        const MemberInfo& member = *field.member;
        switch (member.form) {
        case FieldForm::CopyAndCompareBytes:
            extend(plan->copyRuns, field.offset, member.size);
            // Words lie inside the record: one of fewer than eight bytes
            // compares through the fields' operations.
            if (extent >= 8) compareRuns.push_back({field.offset, member.size});
            else plan->equalCalls.push_back({field.offset, member.equalAt});
            break;
        case FieldForm::CopyBytes:
            extend(plan->copyRuns, field.offset, member.size);
            if (member.declaredType() == scalar_type<float>()) plan->floats.push_back(field.offset);
            else if (member.declaredType() == scalar_type<double>()) plan->doubles.push_back(field.offset);
            else plan->equalCalls.push_back({field.offset, member.equalAt});
            break;
        case FieldForm::Text:
            plan->texts.push_back(field.offset);
            break;
        case FieldForm::Other:
            plan->copyCalls.push_back({field.offset, member.copyAt});
            plan->equalCalls.push_back({field.offset, member.equalAt});
            break;
        }
    }
    if (extent >= 8) plan->compareWords = words_over(compareRuns, extent);
    return plan;
}

// The plan of a type met for the first time, kept in its descriptor.
[[gnu::noinline, gnu::cold]] const CopyPlan& first_plan(const Type* type, const void* instance)
{
    auto& slot = type->copyPlan.value;
    CopyPlan* plan = make_plan(type, instance);
    const void* expected = nullptr;
    if (!slot.compare_exchange_strong(expected, plan, std::memory_order_acq_rel)) {
        delete plan;  // another thread made the same plan first
        return *static_cast<const CopyPlan*>(expected);
    }
    return *plan;
}

inline const CopyPlan& plan_of(const Type* type, const void* instance)
{
    if (const void* made = type->copyPlan.value.load(std::memory_order_acquire)) [[likely]]
        return *static_cast<const CopyPlan*>(made);
    return first_plan(type, instance);
}

// Runs are mostly a few fields long: short ones are moved by fixed-size
// copies, which compile to loads and stores, rather than by a library call.
void copy_bytes(char* to, const char* from, size_t size)
{
    if (size >= 8 && size <= 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4 && size < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size < 4) {
        for (size_t i = 0; i < size; ++i) to[i] = from[i];
    } else {
        std::memcpy(to, from, size);
    }
}

uint64_t word_at(const char* at)
{
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

template <class F>
bool same_number(const char* x, const char* y)
{
    F a, b;
    std::memcpy(&a, x, sizeof a);
    std::memcpy(&b, y, sizeof b);
    return typed_equals(a, b);
}

void copy_planned(const CopyPlan& plan, void* dest, const void* source)
{
    char* const to = static_cast<char*>(dest);
    char* const from = static_cast<char*>(const_cast<void*>(source));
    for (const CopyStep& property : plan.copyProperties) property.copy(to + property.offset, from + property.offset);
    for (const ByteRun& run : plan.copyRuns) copy_bytes(to + run.offset, from + run.offset, run.size);
    for (const size_t text : plan.texts) *reinterpret_cast<String*>(to + text) = *reinterpret_cast<const String*>(from + text);
    for (const CopyStep& field : plan.copyCalls) field.copy(to + field.offset, from + field.offset);
}

bool equal_planned(const CopyPlan& plan, const void* a, const void* b)
{
    char* const x = static_cast<char*>(const_cast<void*>(a));
    char* const y = static_cast<char*>(const_cast<void*>(b));
    for (const EqualStep& property : plan.equalProperties)
        if (!property.equal(x + property.offset, y + property.offset)) return false;
    for (const ByteWord& word : plan.compareWords)
        if ((word_at(x + word.offset) ^ word_at(y + word.offset)) & word.mask) return false;
    for (const size_t number : plan.floats)
        if (!same_number<float>(x + number, y + number)) return false;
    for (const size_t number : plan.doubles)
        if (!same_number<double>(x + number, y + number)) return false;
    for (const size_t text : plan.texts)
        if (!(*reinterpret_cast<const String*>(x + text) == *reinterpret_cast<const String*>(y + text))) return false;
    for (const EqualStep& field : plan.equalCalls)
        if (!field.equal(x + field.offset, y + field.offset)) return false;
    return true;
}

}  // namespace

void copy_record_members(const Type* type, void* dest, const void* source)
{
    copy_planned(plan_of(type, source), dest, source);
}

bool equal_record_members(const Type* type, const void* a, const void* b)
{
    if (!is_record(type)) return reflection::deep_equals(view_of(type, a), view_of(type, b), false);
    return equal_planned(plan_of(type, a), a, b);
}

// A value record has no base: its own members are all its members.
void copy_declared_members(const Type* type, void* dest, const void* source)
{
    copy_record_members(type, dest, source);
}

bool equal_declared_members(const Type* type, const void* a, const void* b)
{
    return equal_record_members(type, a, b);
}

std::shared_ptr<void> clone_instance(const Type* type, const void* source)
{
    if (!type->ops.make_instance) throw InvalidOperationException("No parameterless constructor defined for type " + type->fullName.str());
    std::shared_ptr<void> copy = type->ops.make_instance();
    copy_record_members(type, copy.get(), source);
    return copy;
}

Object clone_record(const Type* type, const void* source)
{
    if (type->kind == TypeKind::Class) return Object(type, clone_instance(type, source));
    if (!is_record(type)) return reflection::get_deep_clone(view_of(type, source));
    if (!type->ops.create) throw InvalidOperationException("No parameterless constructor defined for type " + type->fullName.str());
    Object copy = type->ops.create();
    copy_record_members(type, copy.data(), source);
    return copy;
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
