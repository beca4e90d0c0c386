/*
 * Turns a ProtoSample into wire bytes and back. write_sample emits the fields in ascending number,
 * scalars even at their defaults, while a null name or child and an empty values leave no field.
 * read_sample takes fields in whatever order they come until the header read gives 0, and hands
 * scale to read_fix, values to read_int32_run and child to itself. The token from opening a
 * sub-message has to go back to the matching close once the content is done.
 */
#pragma once
// A hand-written record and its writer/reader pair, shaped like the generated
// pairs: one member of each scalar kind, a Fix value record, a repeated Int32
// (also read packed), a byte block and a nested record of the same class.
// Only the tests of the wire layer use it.

#include "core/array.h"
#include "core/fix.h"
#include "persistence/proto_reader.h"
#include "persistence/proto_writer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The trailing numbers are the wire numbers and have to agree with both write_sample and the
// switch in read_sample. Number 2 is not taken, so it is skipped as unknown. The default 7 tells
// an untouched count from a zero that was read.
struct ProtoSample {
    int32_t count = 7;                  // 1
    Fix scale;                          // 3
    std::optional<std::string> name;    // 4
    Array<int32_t> values;              // 5
    bool on = false;                    // 6
    uint8_t level = 0;                  // 7
    int16_t offset = 0;                 // 8
    uint16_t width = 0;                 // 9
    float ratio = 0;                    // 10
    Array<uint8_t> blob;                // 11
    int64_t big = 0;                    // 12
    uint64_t huge = 0;                  // 13
    uint32_t flags = 0;                 // 14
    std::shared_ptr<ProtoSample> child; // 15
};

inline void write_fix(Fix value, ProtoWriter& writer)
{
    writer.write_field_header(1, WireType::Varint);
    writer.write_int32(value.raw);
}

// Starts from the value passed in, so a sub-message without field 1 gives it back unchanged. The
// caller opens and closes the sub-message around this call.
inline Fix read_fix(Fix value, ProtoReader& reader)
{
    while (int32_t field = reader.read_field_header()) {
        if (field == 1) {
            value.raw = reader.read_int32();
        } else {
            reader.skip_field();
        }
    }
    return value;
}

inline std::string sample_text(const void*) { return "ProtoSample"; }

inline void write_sample(const ProtoSample& value, ProtoWriter& writer)
{
    writer.write_field_header(1, WireType::Varint);
    writer.write_int32(value.count);
    writer.write_field_header(3, WireType::LengthDelimited);
    ProtoWriter::SubMessage scale = writer.open_sub_message();
    write_fix(value.scale, writer);
    writer.close_sub_message(scale);
    if (value.name) {
        writer.write_field_header(4, WireType::LengthDelimited);
        writer.write_string(*value.name);
    }
    // Written unpacked, one header per element: {3, -1} starts 28 03 28 FF. read_int32_run also
    // takes the packed form.
    for (int32_t element : value.values) {
        writer.write_field_header(5, WireType::Varint);
        writer.write_int32(element);
    }
    writer.write_field_header(6, WireType::Varint);
    writer.write_bool(value.on);
    writer.write_field_header(7, WireType::Varint);
    writer.write_uint32(value.level);
    writer.write_field_header(8, WireType::Varint);
    // A negative offset is widened to Int32 with its sign, so -32768 goes out as ten bytes.
    writer.write_int32(value.offset);
    writer.write_field_header(9, WireType::Varint);
    writer.write_uint32(value.width);
    writer.write_field_header(10, WireType::Fixed32);
    writer.write_single(value.ratio);
    if (value.blob) {
        writer.write_field_header(11, WireType::LengthDelimited);
        writer.write_bytes({value.blob.data(), static_cast<size_t>(value.blob.Length())});
    }
    writer.write_field_header(12, WireType::Varint);
    writer.write_int64(value.big);
    writer.write_field_header(13, WireType::Varint);
    writer.write_uint64(value.huge);
    writer.write_field_header(14, WireType::Varint);
    writer.write_uint32(value.flags);
    if (value.child) {
        writer.write_field_header(15, WireType::LengthDelimited);
        ProtoWriter::SubMessage child = writer.open_sub_message(value.child.get(), &sample_text);
        write_sample(*value.child, writer);
        writer.close_sub_message(child);
    }
}

// Expects the header of the first element to be read already, hence the do-while: value first,
// then a look for the same field again. A different field ends the run and stays pending for the
// caller. The result is a new array, so earlier elements are not kept.
inline Array<int32_t> read_int32_run(ProtoReader& reader)
{
    std::vector<int32_t> gathered;
    const int32_t field = reader.field_number();
    if (reader.wire_type() == WireType::LengthDelimited) {
        ProtoReader::SubMessage block = reader.open_packed_block(WireType::Varint);
        while (reader.has_more_in_packed_block()) gathered.push_back(reader.read_int32());
        reader.close_sub_message(block);
    } else {
        do {
            gathered.push_back(reader.read_int32());
        } while (reader.try_read_field_header(field));
    }
    return Array<int32_t>::from(gathered);
}

inline std::shared_ptr<ProtoSample> read_sample(std::shared_ptr<ProtoSample> value, ProtoReader& reader)
{
    while (int32_t field = reader.read_field_header()) {
        // The record is made at the first field, before the cases dereference it; the check after
        // the loop covers an empty message.
        if (!value) value = std::make_shared<ProtoSample>();
        switch (field) {
        case 1: value->count = reader.read_int32(); break;
        case 3: {
            ProtoReader::SubMessage scale = reader.open_sub_message();
            value->scale = read_fix(value->scale, reader);
            reader.close_sub_message(scale);
            break;
        }
        case 4: value->name = reader.read_string(); break;
        case 5: value->values = read_int32_run(reader); break;
        case 6: value->on = reader.read_bool(); break;
        case 7: value->level = reader.read_byte(); break;
        case 8: value->offset = reader.read_int16(); break;
        case 9: value->width = reader.read_uint16(); break;
        case 10: value->ratio = reader.read_single(); break;
        case 11: value->blob = reader.read_bytes(); break;
        case 12: value->big = reader.read_int64(); break;
        case 13: value->huge = reader.read_uint64(); break;
        case 14: value->flags = reader.read_uint32(); break;
        case 15: {
            ProtoReader::SubMessage child = reader.open_sub_message();
            // Passing the present child merges into it, so its absent fields survive. A null child
            // gets a new record, even from an empty sub-message.
            value->child = read_sample(value->child, reader);
            reader.close_sub_message(child);
            break;
        }
        default: reader.skip_field(); break;
        }
    }
    if (!value) value = std::make_shared<ProtoSample>();
    return value;
}
