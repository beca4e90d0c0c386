#include "persistence/proto_pairs.h"

#include "persistence/type_of.h"

#include <span>
#include <utility>

namespace proto_pairs {

namespace {

void write_members(const RecordWire& wire, const void* part, ProtoWriter& writer)
{
    if (wire.write_members) {
        wire.write_members(part, writer);
        return;
    }
    void* owner = const_cast<void*>(part);
    for (const WireMember& member : wire.members) member.write(member.location(owner), member.tag, writer);
}

// Reads the current field into part when it is one of the message's members.
void read_field(const RecordWire& wire, void* part, int32_t field, ProtoReader& reader)
{
    const WireMember* member = wire.find(field);
    if (!member) {
        reader.skip_field();
        return;
    }
    member->read(member->location(part), reader);
}

// Reads the current field and the rest of the message into part; fields that
// are no members are skipped.
void read_fields(const RecordWire& wire, void* part, int32_t field, ProtoReader& reader)
{
    if (!wire.read_members) {
        for (; field != 0; field = reader.read_field_header()) read_field(wire, part, field, reader);
        return;
    }
    while ((field = wire.read_members(part, field, reader)) != 0) {
        reader.skip_field();
        field = reader.read_field_header();
    }
}

std::shared_ptr<void> create_level(const Type* level)
{
    if (!level->wire.create) throw FormatException("No parameterless constructor found for " + level->fullName.str());
    return level->wire.create();
}

const Type* find_subclass(const Type* level, int32_t field)
{
    const std::vector<const Type*>& byTag = level->wire.subclassByTag;
    return static_cast<uint32_t>(field) < byTag.size() ? byTag[static_cast<size_t>(field)] : nullptr;
}

const Type* root_of(const Type* level)
{
    while (level->wire.parentLevel) level = level->wire.parentLevel;
    return level;
}

// The levels from the root down to `level`, each with the instance's part.
std::vector<std::pair<const Type*, const void*>> path_from_root(const Type* level, const void* part)
{
    std::vector<std::pair<const Type*, const void*>> path;
    for (;;) {
        path.emplace_back(level, part);
        if (!level->wire.parentLevel) break;
        part = level->wire.to_parent(const_cast<void*>(part));
        level = level->wire.parentLevel;
    }
    return {path.rbegin(), path.rend()};
}

// The part of `level` of the instance whose root part is given, or null when
// the instance is not of that level's class.
void* as_level(const Type* level, void* rootPart)
{
    if (!level->wire.parentLevel) return rootPart;
    void* parentPart = as_level(level->wire.parentLevel, rootPart);
    return parentPart ? level->wire.from_parent(parentPart) : nullptr;
}

// The message as the root writes it, but with the subclass parts only down to
// the last level of the path.
void write_down_to(const std::vector<std::pair<const Type*, const void*>>& path, size_t index, ProtoWriter& writer)
{
    if (index + 1 < path.size()) {
        writer.write_field_header(path[index + 1].first->subclassTag, WireType::LengthDelimited);
        ProtoWriter::SubMessage sub = writer.open_sub_message();
        write_down_to(path, index + 1, writer);
        writer.close_sub_message(sub);
    }
    write_members(path[index].first->wire, path[index].second, writer);
}

// The members that a new instance of `subclass` takes over from a present
// instance of another class of its family: those of the deepest level that
// both share, and the levels above it. A present instance of a class that the
// subclass derives from so gives all its members; one of a sibling class
// gives the shared levels only and nothing of its own subclass part, so the
// read always ends.
std::shared_ptr<void> carry_over(const Type* subclass, void* presentRootPart)
{
    const Type* root = root_of(subclass);
    std::string bytes;
    {
        ProtoWriter writer(bytes);
        for (const Type* level = subclass->wire.parentLevel;; level = level->wire.parentLevel) {
            if (void* shared = as_level(level, presentRootPart)) {
                write_down_to(path_from_root(level, shared), 0, writer);
                break;
            }
        }
        writer.flush();
    }
    std::shared_ptr<void> fresh = create_level(subclass);
    const std::vector<std::pair<const Type*, const void*>> path = path_from_root(subclass, fresh.get());
    std::shared_ptr<void> freshRoot(fresh, const_cast<void*>(path.front().second));
    ProtoReader reader(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    read_level(root, freshRoot, reader);
    return fresh;
}

[[noreturn]] void fail_unrelated_kinds(const Type* root, const Type* level, const void* presentPart, const Type* subclass)
{
    throw FormatException("Unrelated kind parts in one " + root->fullName.str() + " message: " +
                          runtime_class_name(level->wire.dynamic_type(presentPart)) + " and " +
                          subclass->fullName.str());
}

// Whether the present record is exactly of a level that `subclass` derives
// from: the part of a derived kind then turns the record into that kind,
// keeping all it holds.
bool extends_present_class(const Type* subclass, const Type* level, const void* presentPart)
{
    const std::type_info& presentClass = level->wire.dynamic_type(presentPart);
    for (const Type* base = subclass->wire.parentLevel; base; base = base->wire.parentLevel)
        if (base->wire.cppType && *base->wire.cppType == presentClass) return true;
    return false;
}

// The subclass part of `subclass` inside its parent level's message.
std::shared_ptr<void> read_subclass_part(const Type* level, const Type* subclass, std::shared_ptr<void> present,
                                         ProtoReader& reader)
{
    std::shared_ptr<void> target;
    if (present) {
        if (void* part = subclass->wire.from_parent(present.get())) {
            target = std::shared_ptr<void>(present, part);
        } else {
            const Type* root = root_of(level);
            if (root->wire.strictKinds && !extends_present_class(subclass, level, present.get()))
                fail_unrelated_kinds(root, level, present.get(), subclass);
            const std::vector<std::pair<const Type*, const void*>> path = path_from_root(level, present.get());
            target = carry_over(subclass, const_cast<void*>(path.front().second));
        }
    }
    ProtoReader::SubMessage sub = reader.open_sub_message();
    target = read_level(subclass, std::move(target), reader);
    reader.close_sub_message(sub);
    void* parentPart = subclass->wire.to_parent(target.get());
    return std::shared_ptr<void>(std::move(target), parentPart);
}

}  // namespace

void write_struct(const Type* type, const void* value, ProtoWriter& writer)
{
    write_members(type->wire, value, writer);
}

void read_struct(const Type* type, void* value, ProtoReader& reader)
{
    read_fields(type->wire, value, reader.read_field_header(), reader);
}

void write_level(const Type* level, const void* part, ProtoWriter& writer)
{
    const RecordWire& wire = level->wire;
    const std::type_info& dynamicType = wire.dynamic_type(part);
    if (!wire.subclasses.empty() || *wire.cppType != dynamicType) {
        void* mutablePart = const_cast<void*>(part);
        const Type* matched = nullptr;
        // The exact class first (one compare each), then any registered level above it.
        for (const Type* subclass : wire.subclasses)
            if (*subclass->wire.cppType == dynamicType) matched = subclass;
        if (!matched)
            for (const Type* subclass : wire.subclasses)
                if (subclass->wire.from_parent(mutablePart)) {
                    matched = subclass;
                    break;
                }
        if (matched) {
            writer.write_field_header(matched->subclassTag, WireType::LengthDelimited);
            ProtoWriter::SubMessage sub = writer.open_sub_message();
            write_level(matched, matched->wire.from_parent(mutablePart), writer);
            writer.close_sub_message(sub);
        } else if (*wire.cppType != dynamicType) {
            throw FormatException("Unexpected sub-type: " + runtime_class_name(dynamicType));
        }
    }
    write_members(wire, part, writer);
}

std::shared_ptr<void> read_level(const Type* level, std::shared_ptr<void> present, ProtoReader& reader)
{
    const RecordWire& wire = level->wire;
    if (wire.subclasses.empty()) {
        // The instance is made once a field has come (a malformed first
        // header is reported before a missing constructor).
        const int32_t field = reader.read_field_header();
        if (!present) present = create_level(level);
        read_fields(wire, present.get(), field, reader);
        return present;
    }
    // A subclass part may come between members: each field is looked up.
    while (int32_t field = reader.read_field_header()) {
        if (const Type* subclass = find_subclass(level, field)) {
            present = read_subclass_part(level, subclass, std::move(present), reader);
            continue;
        }
        if (!present) present = create_level(level);
        read_field(wire, present.get(), field, reader);
    }
    if (!present) present = create_level(level);
    return present;
}

void write_root(const Type* type, const Object& value, ProtoWriter& writer)
{
    if (value.is_null()) throw NullReferenceException();
    void* part = value.as(type);
    if (!part) throw InvalidCastException();
    switch (type->kind) {
    case TypeKind::Enum: {
        const int64_t number = type->ops.to_integer(part);
        writer.write_field_header(1, WireType::Varint);
        if (!type->ops.is_declared(number)) fail_undeclared_enum_write(type, number, writer.position());
        writer.write_int32(static_cast<int32_t>(number));
        return;
    }
    case TypeKind::Class:
        write_level(type, part, writer);
        return;
    default:
        write_struct(type, part, writer);
        return;
    }
}

Object read_root(const Type* type, const Object& value, ProtoReader& reader)
{
    if (!value.is_null() && !value.as(type)) throw InvalidCastException();
    switch (type->kind) {
    case TypeKind::Enum: {
        // One value; the caller has read its field header.
        const int32_t wire = reader.read_int32();
        if (!type->ops.is_declared(wire)) fail_undeclared_enum_read(type, wire);
        return type->ops.from_integer(wire);
    }
    case TypeKind::Class: {
        std::shared_ptr<void> present;
        if (!value.is_null()) present = std::shared_ptr<void>(value.storage(), value.as(type));
        std::shared_ptr<void> result = read_level(type, std::move(present), reader);
        return type->wire.box_part(std::move(result));
    }
    default: {
        // A boxed value is never changed: the read fills a copy.
        const bool fromScratch = value.is_null() || type->wire.isDictionaryEntry;
        Object result = fromScratch ? type->ops.create() : type->ops.copy_box(value.data());
        read_struct(type, result.data(), reader);
        if (type->wire.check_entry) type->wire.check_entry(result.data());
        return result;
    }
    }
}

std::string runtime_class_name(const std::type_info& cppType)
{
    try {
        return class_type_by_cpp_type(cppType)->fullName.str();
    } catch (const InvalidOperationException&) {
        return cppType.name();  // a class never described has no design name
    }
}

void fail_undeclared_enum_write(const Type* type, int64_t value, int64_t position)
{
    throw FormatException("No wire-value is mapped to the enum " + type->fullName.str() + "." + std::to_string(value) +
                          " at position " + std::to_string(position));
}

void fail_not_persisted(const Type* type)
{
    throw InvalidOperationException("Type is not expected, and no contract can be inferred: " + type->fullName.str());
}

void fail_undeclared_enum_read(const Type* type, int32_t wire)
{
    throw FormatException("No " + type->fullName.str() + " enum is mapped to the wire-value " + std::to_string(wire));
}

}  // namespace proto_pairs
