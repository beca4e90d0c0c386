/*
 * Writes and reads whole protobuf messages for registered types, turning a type into an integer
 * key and the key into the root type that proto_pairs works with. Start-up code calls add_root for
 * a root before add_subclass for its subclasses; both fill the two tables that later calls only
 * look up. Both deserialize overloads end in read_reporting, which picks the type and turns format
 * errors into a report when a callback is given. deep_clone writes to memory and reads the bytes
 * back through the same paths.
 */
#include "persistence/standalone_type_model.h"

#include "core/exceptions.h"
#include "core/stream.h"
#include "persistence/proto_pairs.h"
#include "persistence/proto_reader.h"
#include "persistence/proto_writer.h"

#include <cstdio>
#include <unordered_map>
#include <vector>

namespace {

// Filled at start-up, read-only afterwards.
std::unordered_map<const Type*, int32_t>& known_types()
{
    // Built on the first call, so code that registers types during static initialisation finds the
    // table ready in whatever order the source files start.
    static std::unordered_map<const Type*, int32_t> table;
    return table;
}

std::vector<const Type*>& roots()
{
    // A root's position in this vector is its key, so entries must not be removed or reordered.
    static std::vector<const Type*> table;
    return table;
}

int32_t key_for_write(const Object& value)
{
    if (value.is_null()) throw ArgumentNullException("value");
    // Looked up before a writer exists, so an unregistered type raises with nothing written.
    const int32_t key = StandaloneTypeModel::GetKeyImpl(value.type());
    if (key < 0)
        throw InvalidOperationException("Type is not expected, and no contract can be inferred: " +
                                        value.type()->fullName.str());
    return key;
}

}  // namespace

int32_t StandaloneTypeModel::GetKeyImpl(const Type* type)
{
    // Matches the exact type and does not try its bases, which is why each subclass needs its own
    // entry.
    const auto found = known_types().find(type);
    return found == known_types().end() ? -1 : found->second;
}

void StandaloneTypeModel::Serialize(int32_t key, const Object& value, ProtoWriter& writer)
{
    if (key < 0 || key >= static_cast<int32_t>(roots().size())) return;
    proto_pairs::write_root(roots()[static_cast<size_t>(key)], value, writer);
}

Object StandaloneTypeModel::Deserialize(int32_t key, const Object& value, ProtoReader& reader)
{
    // An unregistered type arrives here as key -1, so reading it yields a null Object, whereas
    // writing it raises in key_for_write.
    if (key < 0 || key >= static_cast<int32_t>(roots().size())) return {};
    return proto_pairs::read_root(roots()[static_cast<size_t>(key)], value, reader);
}

void StandaloneTypeModel::serialize(std::ostream& output, const Object& value)
{
    const int32_t key = key_for_write(value);
    ProtoWriter writer(output);
    Serialize(key, value, writer);
    writer.flush();
}

void StandaloneTypeModel::serialize(std::string& output, const Object& value)
{
    const int32_t key = key_for_write(value);
    ProtoWriter writer(output);
    Serialize(key, value, writer);
    writer.flush();
}

namespace {

// A whole message: an enumeration standing alone is its field 1, whose
// header the dispatch leaves to its caller; the last one read wins.
Object read_message(int32_t key, const Type* type, const Object& value, ProtoReader& reader)
{
    if (key < 0 || type->kind != TypeKind::Enum) return StandaloneTypeModel::Deserialize(key, value, reader);
    Object result = value;
    // A field header of 0 ends the message. Other fields are skipped so that the reader stands at
    // the next header.
    while (int32_t field = reader.read_field_header()) {
        if (field == 1) result = StandaloneTypeModel::Deserialize(key, result, reader);
        else reader.skip_field();
    }
    // A message without field 1 keeps the given value, or yields a newly created one when none was
    // given.
    return result.is_null() ? type->ops.create() : result;
}

Object read_reporting(std::span<const uint8_t> input, const Object& value, const Type* type,
                      const StandaloneTypeModel::ErrorCallback& onError, int64_t startPosition, int64_t length)
{
    if (!type) type = value.is_null() ? nullptr : value.type();
    if (!type) throw ArgumentNullException("type");
    const int32_t key = StandaloneTypeModel::GetKeyImpl(type);
    ProtoReader reader(input);
    // Without a callback the format error goes to the caller unchanged; with one, only
    // FormatException is turned into a report.
    if (!onError) return read_message(key, type, value, reader);
    try {
        return read_message(key, type, value, reader);
    } catch (const FormatException& error) {
        // No stack trace is available in this build; the last line stays empty.
        const std::string report = "ProtoException when deserializing SaveGame: " + std::string(error.what()) +
                                   "\nPosition: " + std::to_string(startPosition + reader.position()) +
                                   ", Length: " + std::to_string(length) + "\n";
        std::fputs((report + "\n").c_str(), stdout);
        onError(report);
        // The caller gets its own object back, which may already hold the fields read before the
        // error.
        return value;
    }
}

}  // namespace

Object StandaloneTypeModel::deserialize(std::span<const uint8_t> input, const Object& value, const Type* type,
                                        const ErrorCallback& onError)
{
    return read_reporting(input, value, type, onError, 0, static_cast<int64_t>(input.size()));
}

Object StandaloneTypeModel::deserialize(Stream& input, const Object& value, const Type* type, const ErrorCallback& onError)
{
    // Taken before reading moves the position. A read that starts at 100 in a stream of 500 bytes
    // and fails 20 bytes on reports position 120 and length 500.
    const int64_t start = input.CanSeek() ? input.Position() : 0;
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    // Read may return less than a full block, so only count bytes are appended; 0 means the end of
    // the stream.
    while (const int32_t count = input.Read(block, 0, static_cast<int32_t>(sizeof block)))
        bytes.insert(bytes.end(), block, block + count);
    const int64_t length = input.CanSeek() ? input.Length() : start + static_cast<int64_t>(bytes.size());
    return read_reporting(bytes, value, type, onError, start, length);
}

Object StandaloneTypeModel::deep_clone(const Object& value)
{
    if (value.is_null()) return {};
    const int32_t key = key_for_write(value);
    std::string bytes;
    {
        ProtoWriter writer(bytes);
        Serialize(key, value, writer);
        writer.flush();
    }
    // The reader only views bytes, which is declared before it and so outlives it.
    ProtoReader reader(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // The key is valid because key_for_write raises for an unknown type. The null Object makes the
    // read build a new object instead of filling value.
    return read_message(key, roots()[static_cast<size_t>(key)], Object(), reader);
}

int32_t StandaloneTypeModel::add_root(const Type* root)
{
    const int32_t present = GetKeyImpl(root);
    // Registering a root again returns its first key and adds no second entry.
    if (present >= 0) return present;
    const auto key = static_cast<int32_t>(roots().size());
    roots().push_back(root);
    known_types().emplace(root, key);
    return key;
}

void StandaloneTypeModel::add_subclass(const Type* subclass, const Type* root)
{
    const int32_t key = GetKeyImpl(root);
    if (key < 0) throw InvalidOperationException("The root of a subclass is registered first");
    // The subclass shares its root's key: with the root at 3 it is also written and read through
    // roots()[3]. emplace leaves an existing entry as it is.
    known_types().emplace(subclass, key);
}
