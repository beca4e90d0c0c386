/*
 * Replaces reflection's three global delegates with ones that read and write a SaveRecord as
 * numbered varint fields, and puts the previous ones back on destruction. Since each instance
 * restores what it found, nested instances must be destroyed in reverse order of construction. The
 * deserialize delegate captures this, so it may run only while the object lives.
 */
#include "support/fake_serializer.h"

#include "persistence/proto_reader.h"
#include "persistence/proto_writer.h"

#include <ostream>
#include "persistence/type_definition.h"
KEX_DEFINE_TYPES(SaveRecord)


namespace {

void write_record(std::ostream& stream, const Object& obj)
{
    const auto record = unbox<std::shared_ptr<SaveRecord>>(obj);
    ProtoWriter writer(stream);
    // A zero is not written at all, so the reader sees no field and leaves its target's value as
    // it was.
    if (record->first != 0) {
        writer.write_field_header(1, WireType::Varint);
        writer.write_int32(record->first);
    }
    if (record->second != 0) {
        writer.write_field_header(2, WireType::Varint);
        writer.write_int32(record->second);
    }
    writer.flush();
}

Object read_record(Stream& source, const Object& obj, const reflection::ErrorCallback& onFormatError)
{
    // A bare message carries no length, so everything from the current position to the end of the
    // stream belongs to it.
    std::vector<uint8_t> bytes(static_cast<size_t>(source.Length() - source.Position()));
    source.read_exactly(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Without a given object, fields absent from the stream keep SaveRecord's defaults, 1 and 2.
    auto record = obj.is_null() ? std::make_shared<SaveRecord>() : unbox<std::shared_ptr<SaveRecord>>(obj);
    ProtoReader reader(bytes);
    try {
        // A field header of 0 ends the message.
        while (int32_t field = reader.read_field_header()) {
            if (field == 1) record->first = reader.read_int32();
            else if (field == 2) record->second = reader.read_int32();
            else reader.skip_field();
        }
    } catch (const FormatException& error) {
        // With a callback, the fields read before the error stay in the record, which is still
        // returned.
        if (!onFormatError) throw;
        onFormatError(std::string("ProtoException when deserializing SaveGame: ") + error.what());
    }
    return box(record);
}

}  // namespace

FakeSerializer::FakeSerializer()
    : _savedSerialize(reflection::delegate_serialize),
      _savedDeserialize(reflection::delegate_deserialize),
      _savedDeepClone(reflection::delegate_deep_clone)
{
    reflection::delegate_serialize = write_record;
    reflection::delegate_deserialize = [this](Stream& source, const Object& obj, const Type*, const reflection::ErrorCallback& onError) {
        // A missing callback is passed on as null: the wrapping lambda below would count as a
        // callback, and read_record would then swallow the exception instead of rethrowing it.
        if (!onError) return read_record(source, obj, nullptr);
        return read_record(source, obj, [&](const std::string& text) {
            reportedErrors.push_back(text);
            onError(text);
        });
    };
    reflection::delegate_deep_clone = [](const Object& obj) {
        return reflection::bin_deserialize(reflection::bin_serialize_to_memory(obj), type_of<SaveRecord>());
    };
}

FakeSerializer::~FakeSerializer()
{
    reflection::delegate_serialize = _savedSerialize;
    reflection::delegate_deserialize = _savedDeserialize;
    reflection::delegate_deep_clone = _savedDeepClone;
}
