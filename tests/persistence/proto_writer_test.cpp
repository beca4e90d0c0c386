/*
 * Holds ProtoWriter to exact bytes. The expected side is a hex literal, or is put together from
 * varint() and, for nested trees, from reference_body, which works without the writer. Most cases
 * pass a lambda to written_bytes, which gives it a fresh writer, flushes, and returns the output.
 * The rest keep a writer at hand to look at its position, its errors, or its state between calls.
 * Sub-messages follow one order throughout: header, open, body, close with the token from that
 * open, innermost first, and flush once none is open.
 */
#include "persistence/proto_writer.h"

#include "core/exceptions.h"
#include "persistence/proto_sample_record.h"
#include "persistence/proto_test_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

namespace {

TEST(ProtoWriter, ScalarsTakeTheirCanonicalForm)
{
    // The first expected byte or bytes are the field key, the field number shifted left by three
    // plus the wire type: field 10 as Fixed32 is 10 * 8 + 5 = 0x55, and field 11 length-delimited
    // is 11 * 8 + 2 = 0x5A. The largest field number gives the key 0xFFFFFFF8, which takes five
    // varint bytes, F8 FF FF FF 0F.
    struct Case {
        const char* what;
        std::function<void(ProtoWriter&)> write;
        const char* expected;
    };
    // Varint payloads go out seven bits at a time, lowest first, with the top bit set on all but
    // the last byte. 300 is 2 * 128 + 44, so it becomes AC (44 with the top bit) and 02. Negative
    // Int32 values are widened to 64 bits first, hence ten bytes for -1 against five for
    // UINT32_MAX.
    const Case cases[] = {
        {"Int32 -1 sign-extended to ten bytes", [](ProtoWriter& w) { w.write_field_header(1, WireType::Varint); w.write_int32(-1); }, "08 FF FF FF FF FF FF FF FF FF 01"},
        {"Int32 0 is written", [](ProtoWriter& w) { w.write_field_header(1, WireType::Varint); w.write_int32(0); }, "08 00"},
        {"Int32 min", [](ProtoWriter& w) { w.write_field_header(1, WireType::Varint); w.write_int32(INT32_MIN); }, "08 80 80 80 80 F8 FF FF FF FF 01"},
        {"Int32 300", [](ProtoWriter& w) { w.write_field_header(1, WireType::Varint); w.write_int32(300); }, "08 AC 02"},
        {"UInt32 max in five bytes", [](ProtoWriter& w) { w.write_field_header(2, WireType::Varint); w.write_uint32(UINT32_MAX); }, "10 FF FF FF FF 0F"},
        {"Int64 -2", [](ProtoWriter& w) { w.write_field_header(2, WireType::Varint); w.write_int64(-2); }, "10 FE FF FF FF FF FF FF FF FF 01"},
        {"UInt64 max", [](ProtoWriter& w) { w.write_field_header(2, WireType::Varint); w.write_uint64(UINT64_MAX); }, "10 FF FF FF FF FF FF FF FF FF 01"},
        {"Boolean false is written", [](ProtoWriter& w) { w.write_field_header(6, WireType::Varint); w.write_bool(false); }, "30 00"},
        {"Boolean true", [](ProtoWriter& w) { w.write_field_header(6, WireType::Varint); w.write_bool(true); }, "30 01"},
        {"Single 1.0 little-endian", [](ProtoWriter& w) { w.write_field_header(10, WireType::Fixed32); w.write_single(1.0f); }, "55 00 00 80 3F"},
        {"Single -0.0 keeps its sign", [](ProtoWriter& w) { w.write_field_header(10, WireType::Fixed32); w.write_single(-0.0f); }, "55 00 00 00 80"},
        {"empty string has a zero length", [](ProtoWriter& w) { w.write_field_header(4, WireType::LengthDelimited); w.write_string(""); }, "22 00"},
        {"string as UTF-8", [](ProtoWriter& w) { w.write_field_header(4, WireType::LengthDelimited); w.write_string("h\xC3\xA9"); }, "22 03 68 C3 A9"},
        {"byte block", [](ProtoWriter& w) { const uint8_t b[] = {0, 255}; w.write_field_header(11, WireType::LengthDelimited); w.write_bytes(b); }, "5A 02 00 FF"},
        {"large field number", [](ProtoWriter& w) { w.write_field_header(proto_wire::MaxFieldNumber, WireType::Varint); w.write_uint32(1); }, "F8 FF FF FF 0F 01"},
    };
    // The description is printed on a mismatch, since the loop would otherwise not tell which row
    // failed.
    for (const Case& c : cases) EXPECT_EQ(to_hex(written_bytes(c.write)), c.expected) << c.what;
}

TEST(ProtoWriter, VarintsOfMixedBitsOfEveryLengthAreCanonicalBackToBack)
{
    // Each value of a walking mixed pattern, cut to every length, through the
    // single writers and the repeated-field writer, back to back.
    std::vector<uint64_t> values;
    for (int bits = 1; bits <= 64; ++bits) {
        // Shifting a 64-bit value by 64 is undefined, so the full width gets its mask directly.
        // With bits at 1 the two patterns give 1 and 0, so zero is covered as well.
        const uint64_t mask = bits == 64 ? UINT64_MAX : (uint64_t{1} << bits) - 1;
        values.push_back(0xA5C3F00F5A3C0FF1ull & mask);
        values.push_back(0x5A3C0FF0A5C3F00Eull & mask);
    }
    std::string expected;
    // 0x68 is the key of field 13 as a varint: 13 * 8 + 0.
    for (uint64_t value : values) expected += hex_bytes("68") + varint(value);
    EXPECT_EQ(written_bytes([&](ProtoWriter& w) {
                  for (uint64_t value : values) {
                      w.write_field_header(13, WireType::Varint);
                      w.write_uint64(value);
                  }
              }),
              expected);
    // The repeated-field writer puts the key before each element, so its output has to equal that
    // of the single calls above.
    EXPECT_EQ(written_bytes([&](ProtoWriter& w) { w.write_unpacked<uint64_t>(13, values.begin(), values.size()); }), expected);

    std::vector<int32_t> numbers;
    // The cast keeps the low 32 bits. From 32 bits up, the second pattern ends in 0xA5C3F00E,
    // which is negative, so ten-byte encodings turn up among the short ones.
    for (uint64_t value : values) numbers.push_back(static_cast<int32_t>(value));
    std::string expected32;
    // Going through int64_t copies the sign into the upper half, as the wire form of a negative
    // Int32 requires.
    for (int32_t number : numbers) expected32 += hex_bytes("08") + varint(static_cast<uint64_t>(int64_t{number}));
    EXPECT_EQ(written_bytes([&](ProtoWriter& w) {
                  for (int32_t number : numbers) {
                      w.write_field_header(1, WireType::Varint);
                      w.write_int32(number);
                  }
              }),
              expected32);
    EXPECT_EQ(written_bytes([&](ProtoWriter& w) { w.write_unpacked<int32_t>(1, numbers.begin(), numbers.size()); }), expected32);
}

TEST(ProtoWriter, FixMemberIsASubMessageWithItsRawValue)
{
    const std::string bytes = written_bytes([](ProtoWriter& w) {
        w.write_field_header(3, WireType::LengthDelimited);
        ProtoWriter::SubMessage fix = w.open_sub_message();
        write_fix(Fix(0x10000), w);
        w.close_sub_message(fix);
    });
    // 1A is field 3, length-delimited, and 04 counts the four bytes after it. Inside, 08 is field
    // 1 as a varint and 80 80 04 is 4 * 16384 = 65536, the raw 0x10000.
    EXPECT_EQ(to_hex(bytes), "1A 04 08 80 80 04");
}

TEST(ProtoWriter, EmptySubMessageHasZeroLength)
{
    const std::string bytes = written_bytes([](ProtoWriter& w) {
        w.write_field_header(15, WireType::LengthDelimited);
        // The token of the open call goes straight into the close, so no body byte lies between
        // them and the length is a single 00.
        w.close_sub_message(w.open_sub_message());
    });
    EXPECT_EQ(to_hex(bytes), "7A 00");
}

// A tree of sub-messages: field 1 holds fill bytes, field 2 each child.
struct Node {
    size_t fill;
    std::vector<Node> children;
};

// The encoding built bottom-up, each body complete before its length.
std::string reference_body(const Node& node)
{
    // A fill of zero still yields a field, 0A 00, so even a childless node has a body of two
    // bytes.
    std::string body = "\x0A" + varint(node.fill) + std::string(node.fill, 'x');
    for (const Node& child : node.children) {
        const std::string inner = reference_body(child);
        body += "\x12" + varint(inner.size()) + inner;
    }
    return body;
}

// Has to visit the tree in the order of reference_body, fill first and then the children, or the
// bytes could not match. Here a child's length is unknown when its sub-message is opened; it is
// settled at the close, after the recursion has written the whole body.
void write_node(const Node& node, ProtoWriter& writer)
{
    writer.write_field_header(1, WireType::LengthDelimited);
    writer.write_string(std::string(node.fill, 'x'));
    for (const Node& child : node.children) {
        writer.write_field_header(2, WireType::LengthDelimited);
        ProtoWriter::SubMessage token = writer.open_sub_message();
        write_node(child, writer);
        writer.close_sub_message(token);
    }
}

TEST(ProtoWriter, NestedLengthsMatchABottomUpEncodingAcrossVarintSizes)
{
    // Bodies around the 1-, 2- and 3-byte length boundaries, nested and side by
    // side, and top-level fields large enough to put out several times.
    const Node leaf127{124, {}};
    // A leaf's body is its fill, one key byte and the varint of the fill. A fill of 125 makes 127
    // bytes, the longest body whose own length fits one byte.
    const Node leaf128{125, {}};
    // 16380 + 1 + 2 = 16383 bytes, the longest body with a two-byte length.
    const Node leaf16384{16380, {}};
    // The third child crosses into three-byte lengths: 5 bytes for its own fill field, 1 + 2 +
    // 16383 for the large leaf and 1 + 1 + 126 for the small one add up to 16519, which is above
    // 16383.
    const Node middle{0, {leaf127, leaf128, Node{3, {leaf16384, leaf127}}, Node{0, {}}}};
    const Node trees[] = {
        Node{0, {}},
        Node{1, {leaf127}},
        Node{2, {leaf128, middle}},
        Node{5, {Node{1, {Node{1, {Node{1, {leaf16384}}}}}}}},
        Node{0, {Node{40000, {}}, Node{40000, {middle}}, middle, Node{70000, {}}}},
    };
    for (const Node& tree : trees) {
        const std::string expected = reference_body(tree);
        // Text already in the target has to survive, as the writer appends to it. The position
        // counts the writer's own bytes, so these five are not part of it.
        std::string toString = "kept:";
        ProtoWriter stringWriter(toString);
        write_node(tree, stringWriter);
        stringWriter.flush();
        EXPECT_EQ(stringWriter.position(), static_cast<int64_t>(expected.size()));
        EXPECT_EQ(toString, "kept:" + expected);

        std::ostringstream toStream;
        ProtoWriter streamWriter(toStream);
        write_node(tree, streamWriter);
        streamWriter.flush();
        EXPECT_EQ(toStream.str(), expected);
    }
}

TEST(ProtoWriter, PositionCountsClosedPrefixesAndEarlierOutput)
{
    std::string out;
    ProtoWriter writer(out);
    writer.write_field_header(1, WireType::Varint);
    writer.write_int32(-1);
    // One key byte and the ten bytes of a negative Int32.
    EXPECT_EQ(writer.position(), 11);
    writer.write_field_header(2, WireType::LengthDelimited);
    ProtoWriter::SubMessage outer = writer.open_sub_message();
    writer.write_field_header(3, WireType::LengthDelimited);
    writer.close_sub_message(writer.open_sub_message());
    // 11, plus the keys of fields 2 and 3, plus the zero length of the inner sub-message that has
    // just been closed.
    EXPECT_EQ(writer.position(), 14); // the open prefix of field 2 is not counted yet
    writer.close_sub_message(outer);
    // Closing the outer one adds its length, a single byte because its body is the two bytes 1A
    // 00.
    EXPECT_EQ(writer.position(), 15);
    writer.flush();
    writer.write_field_header(1, WireType::Varint);
    // Flushing does not reset the count: the next key takes it from 15 to 16.
    EXPECT_EQ(writer.position(), 16);
}

// A record chain that is open more than 25 times over: the check reports the
// distance between the two openings of the same record.
void open_chain(ProtoWriter& writer, const std::vector<const ProtoSample*>& cycle, int count)
{
    // The tokens are dropped on purpose, so all these levels stay open. A cycle shorter than count
    // repeats its records in turn.
    for (int i = 0; i < count; ++i) {
        writer.write_field_header(15, WireType::LengthDelimited);
        (void)writer.open_sub_message(cycle[static_cast<size_t>(i) % cycle.size()], &sample_text);
    }
}

std::string recursion_message(ProtoWriter& writer, const ProtoSample* record)
{
    try {
        // One opening more on top of the levels already there; the caller has brought the writer
        // to the depth where this should fail.
        open_chain(writer, {record}, 1);
    } catch (const Exception& e) {
        return e.message();
    }
    return "no recursion error";
}

TEST(ProtoWriter, RecursionIsReportedOnlyBeyondTwentyFiveOpenLevels)
{
    ProtoSample a, b, c;
    {
        std::string out;
        ProtoWriter writer(out);
        // The 26th opening passes although the same record is open at level 25, because the levels
        // up to 25 are not compared. The 27th meets the one at level 26, at a distance of 1.
        open_chain(writer, {&a}, 26);
        EXPECT_EQ(recursion_message(writer, &a), "Possible recursion detected (offset: 1 level(s)): ProtoSample");
    }
    {
        std::string out;
        ProtoWriter writer(out);
        open_chain(writer, {&a, &b, &c}, 28); // b opened at depth 26, again at 29
        EXPECT_EQ(recursion_message(writer, &b), "Possible recursion detected (offset: 3 level(s)): ProtoSample");
    }
    {
        // The same record within the first 25 levels, distinct records beyond
        // them and value records (no identity) are not limited.
        std::string out;
        ProtoWriter writer(out);
        open_chain(writer, {&a}, 25);
        // Sized once and never resized, so the 200 records keep distinct addresses while they are
        // open.
        std::vector<ProtoSample> distinct(200);
        for (const ProtoSample& record : distinct) open_chain(writer, {&record}, 1);
        for (int i = 0; i < 100; ++i) (void)writer.open_sub_message();
    }
}

TEST(ProtoWriter, MisuseIsRefused)
{
    std::string out;
    ProtoWriter writer(out);
    EXPECT_THROW(writer.write_field_header(0, WireType::Varint), ArgumentOutOfRangeException);
    EXPECT_THROW(writer.write_field_header(proto_wire::MaxFieldNumber + 1, WireType::Varint), ArgumentOutOfRangeException);
    ProtoWriter::SubMessage outer = writer.open_sub_message();
    ProtoWriter::SubMessage inner = writer.open_sub_message();
    // A refused call has to leave the writer usable: the closes and the flush below still succeed
    // after the four errors.
    EXPECT_THROW(writer.flush(), InvalidOperationException);
    EXPECT_THROW(writer.close_sub_message(outer), InvalidOperationException);
    writer.close_sub_message(inner);
    writer.close_sub_message(outer);
    writer.flush();
    // The refused headers left no bytes behind. 00 is the empty inner sub-message and 01 the
    // length of the outer one, which holds just that byte; neither has a key, as none was written.
    EXPECT_EQ(to_hex(out), "01 00");
}

TEST(ProtoWriter, FailingStreamIsReportedOnFlush)
{
    std::ostringstream broken;
    // The stream is bad before the writer sees it, yet the two writes must not throw; the error
    // comes out of flush.
    broken.setstate(std::ios::badbit);
    ProtoWriter writer(broken);
    writer.write_field_header(1, WireType::Varint);
    writer.write_int32(1);
    EXPECT_THROW(writer.flush(), IOException);
}

}
