/*
 * Feeds hand-made and written bytes to ProtoReader and checks the values, the positions and the
 * kind of error that come out. Most tests go through read_bytes_of or read_stream_of, which run
 * read_sample on a new reader over memory or over a stream. Tables of Hostile cases go through
 * expect_all_fail, which keeps three kinds apart: FormatException for malformed bytes,
 * OverflowException for a number outside its declared type, EndOfStreamException for input that
 * stops too early. The last two tests drive a reader directly, because they look at its state
 * between calls.
 */
#include "persistence/proto_reader.h"

#include "core/exceptions.h"
#include "persistence/proto_sample_record.h"
#include "persistence/proto_test_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

// present is the record to merge into; with nullptr, read_sample makes a new one. The reader works
// on a span over bytes, so the string has to stay alive and unchanged until the read is done.
std::shared_ptr<ProtoSample> read_bytes_of(const std::string& bytes, std::shared_ptr<ProtoSample> present = nullptr)
{
    ProtoReader reader(as_span(bytes));
    return read_sample(std::move(present), reader);
}

std::shared_ptr<ProtoSample> read_stream_of(const std::string& bytes)
{
    std::istringstream in(bytes);
    ProtoReader reader(in);
    return read_sample(nullptr, reader);
}

// Several numbers sit at a limit of their type, where a wrong width or sign would show. Scale
// 0x18000 is 1.5 with 65536 as one. The child has an empty name and the grandchild a null one, so
// the two must stay distinct through a round trip.
ProtoSample full_sample()
{
    ProtoSample s;
    s.count = -5;
    s.scale = Fix(0x18000);
    s.name = "caf\xC3\xA9";
    s.values = Array<int32_t>{3, -1, 0, INT32_MAX};
    s.on = true;
    s.level = 255;
    s.offset = -32768;
    s.width = 65535;
    s.ratio = -2.5f;
    s.blob = Array<uint8_t>{0, 1, 254};
    s.big = INT64_MIN;
    s.huge = UINT64_MAX;
    s.flags = UINT32_MAX;
    s.child = std::make_shared<ProtoSample>();
    s.child->name = "";
    s.child->child = std::make_shared<ProtoSample>();
    return s;
}

void expect_same(const ProtoSample& a, const ProtoSample& b)
{
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.scale, b.scale);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(std::vector<int32_t>(a.values.begin(), a.values.end()), std::vector<int32_t>(b.values.begin(), b.values.end()));
    // Compared separately, because a null array and an empty one both turn into an empty vector in
    // the check before.
    EXPECT_EQ(a.values.is_null(), b.values.is_null());
    EXPECT_EQ(a.on, b.on);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.offset, b.offset);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.ratio, b.ratio);
    EXPECT_EQ(std::vector<uint8_t>(a.blob.begin(), a.blob.end()), std::vector<uint8_t>(b.blob.begin(), b.blob.end()));
    EXPECT_EQ(a.big, b.big);
    EXPECT_EQ(a.huge, b.huge);
    EXPECT_EQ(a.flags, b.flags);
    // ASSERT leaves this call when just one side has a child, so the recursion below does not
    // dereference a null pointer.
    ASSERT_EQ(a.child == nullptr, b.child == nullptr);
    if (a.child) expect_same(*a.child, *b.child);
}

TEST(ProtoReader, EveryMemberKindReadsBackFromMemoryAndFromAStream)
{
    const ProtoSample sample = full_sample();
    const std::string bytes = written_bytes([&](ProtoWriter& w) { write_sample(sample, w); });
    expect_same(*read_bytes_of(bytes), sample);
    expect_same(*read_stream_of(bytes), sample);
}

TEST(ProtoReader, StreamBlockBoundariesChangeNothing)
{
    // Long values and a zero byte at 8 KB (where a reader taking the stream
    // block by block would cross blocks) read as from memory.
    ProtoSample sample = full_sample();
    sample.name = std::string(10000, 'n');
    sample.blob = Array<uint8_t>(20000);
    sample.blob[19999] = 7;
    const std::string bytes = written_bytes([&](ProtoWriter& w) { write_sample(sample, w); });
    expect_same(*read_stream_of(bytes), sample);

    const std::string filler = hex_bytes("B2 01") + varint(8188) + std::string(8188, 'f');
    // The filler is an unknown field 22: 2 header bytes, 2 length bytes and 8188 of content, so
    // the next byte stands at offset 8192. A zero there is field number 0 and not an end of data,
    // and A0 is a header whose continuation is missing.
    ASSERT_EQ(filler.size(), 8192u);
    EXPECT_THROW(read_stream_of(filler + std::string(1, '\0')), FormatException);
    EXPECT_THROW(read_stream_of(filler + hex_bytes("A0")), EndOfStreamException);
}

TEST(ProtoReader, EmptyMessageGivesTheDefaultsAndAbsentFieldsKeepPresentValues)
{
    EXPECT_EQ(read_bytes_of("")->count, 7);
    auto present = std::make_shared<ProtoSample>();
    present->name = "kept";
    present->scale = Fix(99);
    // Field 3 arrives as an empty sub-message. read_fix then finds no field and returns the value
    // it was given, so scale stays at 99 instead of falling back to zero.
    const auto result = read_bytes_of(hex_bytes("08 02 1A 00"), present);
    EXPECT_EQ(result.get(), present.get());
    EXPECT_EQ(result->count, 2);
    EXPECT_EQ(result->name, "kept");
    EXPECT_EQ(result->scale, Fix(99));
}

TEST(ProtoReader, PackedBlockReadsLikeTheUnpackedRun)
{
    const auto unpacked = read_bytes_of(hex_bytes("28 03 28 FF FF FF FF FF FF FF FF FF 01 28 00"));
    const auto packed = read_bytes_of(hex_bytes("2A 0C 03 FF FF FF FF FF FF FF FF FF 01 00"));
    const std::vector<int32_t> expected{3, -1, 0};
    EXPECT_EQ(std::vector<int32_t>(unpacked->values.begin(), unpacked->values.end()), expected);
    EXPECT_EQ(std::vector<int32_t>(packed->values.begin(), packed->values.end()), expected);
    EXPECT_EQ(read_bytes_of(hex_bytes("2A 00"))->values.Length(), 0);
}

TEST(ProtoReader, LastScalarWinsAndALaterRunReplacesTheCollection)
{
    // The run {1, 2} ends at the count field after it, and the later 28 09 starts a new run that
    // replaces it. Count goes 1, 5, 3.
    const auto result = read_bytes_of(hex_bytes("08 01 28 01 28 02 08 05 28 09 08 03"));
    EXPECT_EQ(result->count, 3);
    EXPECT_EQ(std::vector<int32_t>(result->values.begin(), result->values.end()), std::vector<int32_t>{9});
}

TEST(ProtoReader, UnknownFieldsOfEveryWireTypeAreSkipped)
{
    const std::string unknown = hex_bytes(
        "A0 01 96 01 "                               // 20 varint
        "A9 01 01 02 03 04 05 06 07 08 "             // 21 fixed 64
        "B2 01 03 61 62 63 "                         // 22 length-delimited
        "BB 01 08 01 C3 01 C4 01 12 01 7A BC 01 "    // 23 group holding a nested group 24
        "C5 01 00 00 80 3F");                        // 24 fixed 32
    const std::string known = hex_bytes("08 04 30 01");
    // The group holds 08 01, which has the number of count. If its content leaked out, the copy
    // after the known fields would set count to 1 instead of leaving 4.
    const auto result = read_bytes_of(unknown + known + unknown);
    EXPECT_EQ(result->count, 4);
    EXPECT_TRUE(result->on);
    // The same inside a sub-message, which must still end where its length says.
    const std::string inner = unknown + known;
    // A single char can serve as the length varint because inner is 43 bytes; from 128 on it would
    // need two bytes.
    const auto nested = read_bytes_of(hex_bytes("7A") + static_cast<char>(inner.size()) + inner + hex_bytes("08 09"));
    EXPECT_EQ(nested->child->count, 4);
    EXPECT_EQ(nested->count, 9);
}

TEST(ProtoReader, PaddedHeadersWithinThirtyTwoBitsRead)
{
    EXPECT_EQ(read_bytes_of(hex_bytes("88 80 80 80 00 05"))->count, 5);
    EXPECT_EQ(read_bytes_of(hex_bytes("88 80 80 80 80 80 80 80 80 00 06"))->count, 6);
}

TEST(ProtoReader, Int32AcceptsTheFiveByteFormOfANegativeValue)
{
    // FF FF FF FF 0F is 4294967295, the 32 bits of -1 without sign extension. An Int32 is accepted
    // in this form and in the ten-byte one, while 2^32 is refused as an overflow further down.
    EXPECT_EQ(read_bytes_of(hex_bytes("08 FF FF FF FF 0F"))->count, -1);
    EXPECT_EQ(read_bytes_of(hex_bytes("08 80 80 80 80 F8 FF FF FF FF 01"))->count, INT32_MIN);
    EXPECT_EQ(read_bytes_of(hex_bytes("40 80 80 FE FF FF FF FF FF FF 01"))->offset, -32768);
}

struct Hostile {
    const char* what;
    const char* hex;
    const char* message; // expected text, or nullptr when only the kind matters
};

// Kind has to be named by the caller. Its handler stands before the one for std::exception, which
// would otherwise catch the expected error too. ADD_FAILURE does not leave the function, so one
// bad case does not hide those after it.
template <class Kind>
void expect_all_fail(const std::vector<Hostile>& cases, bool fromStream = false)
{
    for (const Hostile& c : cases) {
        const std::string bytes = hex_bytes(c.hex);
        try {
            if (fromStream) {
                read_stream_of(bytes);
            } else {
                read_bytes_of(bytes);
            }
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Kind& e) {
            if (c.message) {
                EXPECT_EQ(e.message(), c.message) << c.what;
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.what << ": wrong kind of error: " << e.what();
        }
    }
}

TEST(ProtoReader, MalformedBytesAreFormatErrors)
{
    // These inputs break the format itself, even where enough bytes follow. In "string past its
    // sub-message" the length 3 covers 22 05 61, so one byte is left for a text of 5 although all
    // five are present. The expected position of a malformed varint is where it starts; a wrong
    // wire type is reported after the header, and a cut value at the end of the sub-message.
    expect_all_fail<FormatException>({
        {"field number 0", "00", "Invalid field number 0 at position 0"},
        {"field number 0 with a wire type", "02 00", nullptr},
        {"zero byte after a sub-message", "7A 00 00", nullptr},
        {"zero byte at the end of a sub-message", "7A 01 00", nullptr},
        {"wire type 6", "0E 00", "Invalid wire type 6 for field 1 at position 1"},
        {"wire type 7", "0F", nullptr},
        {"end group without a start", "0C", "Unexpected end of group 1 at position 1"},
        {"varint of eleven bytes", "08 FF FF FF FF FF FF FF FF FF FF 01", "Malformed varint at position 1"},
        {"header varint of eleven bytes", "FF FF FF FF FF FF FF FF FF FF 01", nullptr},
        {"header over 32 bits in six bytes", "88 80 80 80 80 01 01", "Malformed varint at position 0"},
        {"header over 32 bits in five bytes", "08 01 88 80 80 80 10 01", "Malformed varint at position 2"},
        {"field number 0 in two bytes", "80 00", "Invalid field number 0 at position 2"},
        {"Int32 sent length-delimited", "0A 00", "Field 1 has wire type LengthDelimited where Varint was expected at position 1"},
        {"Single sent as a varint", "50 00", nullptr},
        {"string sent as fixed 32", "25 00 00 00 00", nullptr},
        {"Fix sent as a varint", "18 01", nullptr},
        {"record sent as fixed 64", "79 00 00 00 00 00 00 00 00", nullptr},
        {"Boolean 2", "30 02", "Unexpected boolean value"},
        {"Boolean in ten bytes", "30 FF FF FF FF FF FF FF FF FF 01", "Unexpected boolean value"},
        {"string past its sub-message", "7A 03 22 05 61 62 63 64 65", "Length 5 runs past the end of its sub-message at position 4"},
        {"sub-message past its parent", "7A 03 7A 05 08 01 08 01", nullptr},
        {"skipped block past its sub-message", "7A 02 B2 01 05 00 00 00 00 00", nullptr},
        {"varint cut by its sub-message end", "7A 02 08 80 01", "A value runs past the end of its sub-message at position 4"},
        {"packed varint cut by the block end", "2A 02 01 80 01", nullptr},
        {"Single cut by its sub-message end", "7A 03 55 00 00 00 00", nullptr},
        {"group closed by another number", "BB 01 C4 01", "Group 23 closed by the end of group 24 at position 4"},
        {"group left open in a sub-message", "7A 04 BB 01 08 01", "Group 23 is not closed before the end of its sub-message at position 6"},
        {"header cut by its sub-message end", "7A 01 A0 08 01", "A value runs past the end of its sub-message at position 3"},
    });
}

TEST(ProtoReader, AValueCutByItsSubMessageEndFailsAlikeWhateverFollows)
{
    // Far enough from the end of the input a varint is read eight bytes at a
    // time; bytes past the sub-message's end still never complete it.
    const std::vector<Hostile> cases{
        {"varint cut", "7A 02 08 80", "A value runs past the end of its sub-message at position 4"},
        {"header cut", "7A 01 A0", "A value runs past the end of its sub-message at position 3"},
        {"long varint cut", "7A 05 08 FF FF FF FF", "A value runs past the end of its sub-message at position 7"},
        {"varint over ten bytes", "7A 0C 08 FF FF FF FF FF FF FF FF FF FF 01", "Malformed varint at position 3"},
        {"Single cut", "7A 03 55 00 00", "A value runs past the end of its sub-message at position 5"},
    };
    // With nothing after it, the cut stands at the end of the input. The others offer bytes that
    // would complete the varint, as 80 01 gives 128, and must not be used.
    for (const char* after : {"", "01", "FF FF FF FF FF FF FF FF FF FF 01", "08 01 08 01 08 01 08 01 08 01"}) {
        std::vector<Hostile> followed;
        std::vector<std::string> texts;
        // All texts are gathered before the next loop takes c_str(): a later push_back can move
        // the strings and leave earlier pointers dangling.
        for (const Hostile& c : cases) texts.push_back(std::string(c.hex) + " " + after);
        for (size_t i = 0; i < cases.size(); ++i) followed.push_back({cases[i].what, texts[i].c_str(), cases[i].message});
        expect_all_fail<FormatException>(followed);
    }
}

TEST(ProtoReader, VarintsOfEveryLengthReadBackWhereverTheyStand)
{
    // Each length from one to ten bytes at its bounds, as the writer gives it,
    // read as the last bytes of the input and with fields after it.
    std::vector<uint64_t> values{0, UINT64_MAX, uint64_t{1} << 63};
    // A varint byte carries seven bits, so lengths change at multiples of 7: 127 takes one byte
    // and 128 takes two. The last round, bits = 63, stays within the 64-bit shift.
    for (int bits = 7; bits < 64; bits += 7) {
        values.push_back((uint64_t{1} << bits) - 1);
        values.push_back(uint64_t{1} << bits);
    }
    for (uint64_t value : values) {
        const std::string field = hex_bytes("68") + varint(value);  // field 13, UInt64
        EXPECT_EQ(written_bytes([&](ProtoWriter& w) {
                      w.write_field_header(13, WireType::Varint);
                      w.write_uint64(value);
                  }),
                  field)
            << value;
        EXPECT_EQ(read_bytes_of(field)->huge, value) << value;
        EXPECT_EQ(read_bytes_of(field + hex_bytes("08 01 08 01 08 01 08 01 08 01"))->huge, value) << value;
        // The last field of a sub-message, whatever bytes of the outer message follow.
        const std::string nested = hex_bytes("7A") + static_cast<char>(field.size()) + field;
        EXPECT_EQ(read_bytes_of(nested)->child->huge, value) << value;
        EXPECT_EQ(read_bytes_of(nested + hex_bytes("08 01 08 01 08 01 08 01 08 01"))->child->huge, value) << value;
    }
    // Padded forms of every length, zero groups in the middle.
    for (int length = 2; length <= 10; ++length) {
        std::string padded = hex_bytes("68 85");
        // The value 5 is spread over length bytes: 85, then length - 2 bytes of 80, then 00. For
        // length 4 that is 85 80 80 00. The zero is added as a char, since a C string would end
        // before it.
        padded += std::string(static_cast<size_t>(length - 2), '\x80') + '\x00';
        EXPECT_EQ(read_bytes_of(padded + hex_bytes("08 01 08 01 08 01 08 01"))->huge, 5u) << length;
        EXPECT_EQ(read_bytes_of(padded)->huge, 5u) << length;
    }
}

TEST(ProtoReader, ValuesOutsideTheDeclaredTypeAreOverflows)
{
    // Most cases lie just outside a limit, such as 256 for a byte or -32769 for an Int16. A UInt32
    // takes no sign-extended form: ten bytes of -1 are 2^64 - 1 here, not UINT32_MAX.
    expect_all_fail<OverflowException>({
        {"Byte 256", "38 80 02", "Arithmetic operation resulted in an overflow."},
        {"Int16 32768", "40 80 80 02", nullptr},
        {"Int16 -32769", "40 FF FF FD FF FF FF FF FF FF 01", nullptr},
        {"UInt16 65536", "48 80 80 04", nullptr},
        {"Int32 2^32", "08 80 80 80 80 10", nullptr},
        {"Int32 below its minimum", "08 FF FF FF FF F7 FF FF FF FF 01", nullptr},
        {"UInt32 2^32", "70 80 80 80 80 10", nullptr},
        {"UInt32 sent sign-extended", "70 FF FF FF FF FF FF FF FF FF 01", nullptr},
    });
}

TEST(ProtoReader, DataEndingInsideAFieldIsEndOfStream)
{
    const std::vector<Hostile> cases{
        {"header cut", "A0", nullptr},
        {"varint cut", "08 80", nullptr},
        {"no value after the header", "08", nullptr},
        {"fixed 32 cut", "55 00 00", nullptr},
        {"skipped fixed 64 cut", "A9 01 00", nullptr},
        {"string past the end", "22 05 61", nullptr},
        {"huge length", "22 FF FF FF FF 0F", nullptr},
        {"length beyond 64 bits of data", "22 FF FF FF FF FF FF FF FF FF 01", nullptr},
        {"sub-message past the end", "7A 05 08 01", nullptr},
        {"string in a huge sub-message", "7A FF FF FF FF 07 22 FF FF FF 7F 61", nullptr},
        {"group left open", "BB 01 08 01", nullptr},
    };
    // A length larger than the remaining input counts as missing data, even near 2^64, as long as
    // no enclosing sub-message sets a nearer end. A group left open is likewise a lack of data at
    // the top level but a format error inside a sub-message. Memory and stream have to agree on
    // this.
    expect_all_fail<EndOfStreamException>(cases);
    expect_all_fail<EndOfStreamException>(cases, true);
}

TEST(ProtoReader, NestingIsLimited)
{
    // Sub-messages: each level is field 15 holding the next one.
    const auto nested = [](int depth) {
        std::string message;
        // Built from the inside out: each round wraps the message so far in one more field 15. The
        // length needs a real varint, because deeper messages grow past 127 bytes.
        for (int i = 0; i < depth; ++i) message = hex_bytes("7A") + varint(message.size()) + message;
        return message;
    };
    EXPECT_NO_THROW(read_bytes_of(nested(ProtoReader::MaxNestingDepth)));
    try {
        read_bytes_of(nested(ProtoReader::MaxNestingDepth + 1));
        ADD_FAILURE() << "no error";
    } catch (const FormatException& e) {
        EXPECT_NE(e.message().find("nested deeper than 256 levels"), std::string::npos) << e.message();
    }
    // Groups share the same budget.
    std::string groups;
    // The <= makes one group start more than the limit, and no group is ever closed.
    // FormatException instead of EndOfStreamException shows that the depth is checked before the
    // data runs out.
    for (int i = 0; i <= ProtoReader::MaxNestingDepth; ++i) groups += hex_bytes("BB 01");
    EXPECT_THROW(read_bytes_of(groups), FormatException);
}

TEST(ProtoReader, TryReadFieldHeaderLeavesAnotherFieldForTheNextRead)
{
    const std::string bytes = hex_bytes("28 01 28 02 08 03");
    ProtoReader reader(as_span(bytes));
    ASSERT_EQ(reader.read_field_header(), 5);
    EXPECT_EQ(reader.read_int32(), 1);
    ASSERT_TRUE(reader.try_read_field_header(5));
    EXPECT_EQ(reader.read_int32(), 2);
    // The next header belongs to field 1, so the call refuses it and leaves it pending. Asking
    // twice must not lose it, and position stays at 4 until read_field_header takes it.
    EXPECT_FALSE(reader.try_read_field_header(5));
    EXPECT_FALSE(reader.try_read_field_header(5));
    EXPECT_EQ(reader.position(), 4);  // the other field's header is not counted yet
    ASSERT_EQ(reader.read_field_header(), 1);
    EXPECT_EQ(reader.wire_type(), WireType::Varint);
    EXPECT_EQ(reader.read_int32(), 3);
    EXPECT_FALSE(reader.try_read_field_header(1));
    EXPECT_EQ(reader.read_field_header(), 0);
    EXPECT_EQ(reader.position(), 6);
}

TEST(ProtoReader, SubMessageMustBeReadToItsEnd)
{
    const std::string bytes = hex_bytes("7A 02 08 01");
    ProtoReader reader(as_span(bytes));
    ASSERT_EQ(reader.read_field_header(), 15);
    ProtoReader::SubMessage child = reader.open_sub_message();
    // Both content bytes are still unread. Closing does not skip them, so a reading loop has to
    // run until read_field_header returns 0 before it closes.
    EXPECT_THROW(reader.close_sub_message(child), FormatException);
}

}
