// libFuzzer target of the protobuf wire layer. For any bytes:
//   1. a walk that reads every header and skips every field gives the same
//      fields and the same kind of error from memory and from a stream;
//   2. a typed walk (each field read by a kind the input chooses) ends only
//      with one of the documented exceptions;
//   3. whatever parses as nested messages is written again with ProtoWriter
//      and reads back to the same tree;
//   4. the bytes, taken as a program of writer operations (open, close,
//      varint, string, single), give a tree of fields that ProtoWriter writes
//      and ProtoReader reads back unchanged; this reaches long nested bodies
//      that random bytes rarely parse into.
// Any crash, sanitizer report, other exception or mismatch is a finding.

#include "core/exceptions.h"
#include "persistence/proto_reader.h"
#include "persistence/proto_writer.h"

#include <bit>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition) std::abort();
}

// The outcome of a walk: every header met, then how it ended.
struct Walk {
    std::vector<std::pair<int32_t, WireType>> headers;
    std::string ending;
};

template <class Error>
bool ended_with(Walk& walk, const std::exception& e)
{
    if (!dynamic_cast<const Error*>(&e)) return false;
    walk.ending = typeid(Error).name();
    return true;
}

Walk skip_walk(ProtoReader& reader)
{
    Walk walk;
    try {
        while (int32_t field = reader.read_field_header()) {
            walk.headers.emplace_back(field, reader.wire_type());
            reader.skip_field();
        }
        walk.ending = "end";
    } catch (const std::exception& e) {
        check(ended_with<FormatException>(walk, e) || ended_with<EndOfStreamException>(walk, e));
    }
    return walk;
}

void typed_walk(ProtoReader& reader, uint8_t choice, int depth)
{
    while (int32_t field = reader.read_field_header()) {
        switch ((choice + field) % 13) {
        case 0: reader.read_int32(); break;
        case 1: reader.read_int16(); break;
        case 2: reader.read_uint16(); break;
        case 3: reader.read_byte(); break;
        case 4: reader.read_bool(); break;
        case 5: reader.read_single(); break;
        case 6: reader.read_string(); break;
        case 7: reader.read_bytes(); break;
        case 8: reader.read_uint32(); break;
        case 9: {
            ProtoReader::SubMessage block = reader.open_packed_block(field % 2 ? WireType::Varint : WireType::Fixed32);
            while (reader.has_more_in_packed_block()) {
                if (field % 2) {
                    reader.read_int64();
                } else {
                    reader.read_single();
                }
            }
            reader.close_sub_message(block);
            break;
        }
        case 10:
            do reader.skip_field();
            while (reader.try_read_field_header(field));
            break;
        case 11:
            if (depth < 40 && reader.wire_type() == WireType::LengthDelimited) {
                ProtoReader::SubMessage child = reader.open_sub_message();
                typed_walk(reader, static_cast<uint8_t>(choice * 31 + 7), depth + 1);
                reader.close_sub_message(child);
                break;
            }
            [[fallthrough]];
        default: reader.skip_field(); break;
        }
    }
}

// Fields that ProtoWriter can produce; a length-delimited field that parses
// as a message keeps its parsed fields.
struct Field {
    int32_t number;
    WireType wireType;
    uint64_t value = 0;
    std::string bytes;
    std::unique_ptr<std::vector<Field>> message;
};

bool parse(std::span<const uint8_t> data, std::vector<Field>& fields, int depth)
{
    try {
        ProtoReader reader(data);
        while (int32_t number = reader.read_field_header()) {
            Field field{number, reader.wire_type(), 0, {}, nullptr};
            switch (field.wireType) {
            case WireType::Varint: field.value = reader.read_uint64(); break;
            case WireType::Fixed32: field.value = std::bit_cast<uint32_t>(reader.read_single()); break;
            case WireType::LengthDelimited: {
                field.bytes = reader.read_string();
                auto inner = std::make_unique<std::vector<Field>>();
                const std::span<const uint8_t> innerBytes(reinterpret_cast<const uint8_t*>(field.bytes.data()), field.bytes.size());
                if (depth < 40 && parse(innerBytes, *inner, depth + 1)) field.message = std::move(inner);
                break;
            }
            default: reader.skip_field(); continue;
            }
            fields.push_back(std::move(field));
        }
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void write(const std::vector<Field>& fields, ProtoWriter& writer)
{
    for (const Field& field : fields) {
        writer.write_field_header(field.number, field.wireType);
        if (field.wireType == WireType::Varint) {
            writer.write_uint64(field.value);
        } else if (field.wireType == WireType::Fixed32) {
            writer.write_single(std::bit_cast<float>(static_cast<uint32_t>(field.value)));
        } else if (field.message) {
            ProtoWriter::SubMessage token = writer.open_sub_message();
            write(*field.message, writer);
            writer.close_sub_message(token);
        } else {
            writer.write_string(field.bytes);
        }
    }
}

// Reads back the rewritten bytes in one reader, descending into sub-messages.
void expect_read_back(ProtoReader& reader, const std::vector<Field>& fields)
{
    for (const Field& field : fields) {
        check(reader.read_field_header() == field.number && reader.wire_type() == field.wireType);
        if (field.wireType == WireType::Varint) {
            check(reader.read_uint64() == field.value);
        } else if (field.wireType == WireType::Fixed32) {
            check(std::bit_cast<uint32_t>(reader.read_single()) == field.value);
        } else if (field.message) {
            ProtoReader::SubMessage token = reader.open_sub_message();
            expect_read_back(reader, *field.message);
            reader.close_sub_message(token);
        } else {
            check(reader.read_string() == field.bytes);
        }
    }
    check(reader.read_field_header() == 0);
}

// Consumes the bytes as writer operations; each operation takes one byte and
// its operands the bytes after it.
class Program {
public:
    explicit Program(std::span<const uint8_t> bytes) : _bytes(bytes) {}

    std::vector<Field> run(int depth)
    {
        std::vector<Field> fields;
        while (_next < _bytes.size()) {
            const uint8_t op = take(1);
            const int32_t number = 1 + static_cast<int32_t>(op >> 3);
            switch (op % 5) {
            case 0:
                if (depth < 30) {
                    fields.push_back(Field{number, WireType::LengthDelimited, 0, {}, std::make_unique<std::vector<Field>>(run(depth + 1))});
                }
                break;
            case 1:
                if (depth > 0) return fields;
                break;
            case 2: fields.push_back(Field{number, WireType::Varint, take(8), {}, nullptr}); break;
            case 3: fields.push_back(Field{number, WireType::LengthDelimited, 0, std::string(take(2) % 2000, 's'), nullptr}); break;
            default: fields.push_back(Field{number, WireType::Fixed32, take(4), {}, nullptr}); break;
            }
        }
        return fields;
    }

private:
    uint64_t take(int count)
    {
        uint64_t value = 0;
        for (int i = 0; i < count && _next < _bytes.size(); ++i) value = value << 8 | _bytes[_next++];
        return value;
    }

    std::span<const uint8_t> _bytes;
    size_t _next = 0;
};

void expect_round_trip(const std::vector<Field>& fields)
{
    std::string bytes;
    ProtoWriter writer(bytes);
    write(fields, writer);
    writer.flush();
    check(writer.position() == static_cast<int64_t>(bytes.size()));
    ProtoReader reader(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    expect_read_back(reader, fields);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);

    ProtoReader fromMemory(bytes);
    const Walk memoryWalk = skip_walk(fromMemory);
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    ProtoReader fromStream(stream);
    const Walk streamWalk = skip_walk(fromStream);
    check(memoryWalk.headers == streamWalk.headers && memoryWalk.ending == streamWalk.ending);

    try {
        ProtoReader reader(bytes);
        typed_walk(reader, size ? data[0] : 0, 0);
    } catch (const std::exception& e) {
        check(dynamic_cast<const FormatException*>(&e) || dynamic_cast<const EndOfStreamException*>(&e) ||
              dynamic_cast<const OverflowException*>(&e));
    }

    std::vector<Field> fields;
    if (parse(bytes, fields, 0)) expect_round_trip(fields);

    expect_round_trip(Program(bytes).run(0));
    return 0;
}
