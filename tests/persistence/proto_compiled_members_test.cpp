// Small records write and read their members through code made from their
// declaration; the member table stays for the others. Both must agree byte
// for byte and field for field, whatever order the fields come in.
#include "core/fix.h"
#include "persistence/proto_pairs.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "support/proto_bytes.h"
#include "support/proto_test_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Declared out of field-number order.
struct Unordered_s {
    int32_t first = 0;
    String second;
    Fix third;
};

}  // namespace

KEX_STRUCT(Unordered_s,
    KEX_FIELD(3, third),
    KEX_FIELD(1, first),
    KEX_FIELD(2, second))

namespace {

class ProtoCompiledMembers : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_proto_test_records();
        register_proto_types<Unordered_s>();
    }
};

std::string table_write(const std::shared_ptr<AllKinds>& kinds)
{
    const RecordWire& wire = type_of<AllKinds>()->wire;
    std::string bytes;
    ProtoWriter writer(bytes);
    for (const WireMember& member : wire.members) member.write(member.location(kinds.get()), member.tag, writer);
    writer.flush();
    return bytes;
}

std::shared_ptr<AllKinds> table_read(const std::string& bytes)
{
    const RecordWire& wire = type_of<AllKinds>()->wire;
    auto kinds = std::make_shared<AllKinds>();
    ProtoReader reader(proto_span(bytes));
    while (int32_t field = reader.read_field_header()) {
        if (const WireMember* member = wire.find(field)) member->read(member->location(kinds.get()), reader);
        else reader.skip_field();
    }
    return kinds;
}

// The top-level fields of a message, each with its header.
std::vector<std::string> fields_of(const std::string& bytes)
{
    std::vector<std::string> fields;
    ProtoReader reader(proto_span(bytes));
    int64_t start = 0;
    while (reader.read_field_header()) {
        reader.skip_field();
        fields.push_back(bytes.substr(static_cast<size_t>(start), static_cast<size_t>(reader.position() - start)));
        start = reader.position();
    }
    return fields;
}

TEST_F(ProtoCompiledMembers, WriteAndReadAgreeWithTheMemberTable)
{
    ASSERT_NE(type_of<AllKinds>()->wire.write_members, nullptr);
    const auto kinds = populated_all_kinds();
    const std::string bytes = proto_write(kinds);
    EXPECT_EQ(to_hex(bytes), to_hex(table_write(kinds)));

    // In field order, reversed, and reversed with unknown fields of every
    // wire type between them and varint fields repeated (a repeated
    // dictionary entry would be a duplicate key).
    std::vector<std::string> fields = fields_of(bytes);
    std::reverse(fields.begin(), fields.end());
    std::string reversed;
    std::string mixed;
    const std::vector<std::string> unknown{hex_bytes("98 06 01"), hex_bytes("92 06 01 00"), hex_bytes("9D 06 00 00 00 00"),
                                           hex_bytes("99 06 00 00 00 00 00 00 00 00"), hex_bytes("A3 06 08 01 A4 06")};
    for (size_t i = 0; i < fields.size(); ++i) {
        reversed += fields[i];
        const bool varint = (fields[i][0] & 7) == 0;
        mixed += unknown[i % unknown.size()] + fields[i] + (varint ? fields[i] : "");
    }
    for (const std::string& input : {bytes, reversed, mixed}) {
        const auto compiled = proto_read<std::shared_ptr<AllKinds>>(input);
        EXPECT_TRUE(reflection::deep_equals(compiled, table_read(input))) << to_hex(input);
    }
    EXPECT_TRUE(reflection::deep_equals(proto_read<std::shared_ptr<AllKinds>>(bytes), kinds));
}

TEST_F(ProtoCompiledMembers, MembersGoOutInFieldOrderAndComeInAnyOrder)
{
    const Unordered_s value{7, "b", Fix(2)};
    EXPECT_EQ(to_hex(proto_write(value)), "08 07 12 01 62 1A 02 08 02");

    // Reversed, an unknown field between, the first field twice: the last wins.
    const auto back = proto_read<Unordered_s>(hex_bytes("1A 02 08 05 12 01 63 28 01 08 07 08 09"));
    EXPECT_EQ(back.first, 9);
    EXPECT_EQ(back.second, "c");
    EXPECT_EQ(back.third.raw, 5);
}

}  // namespace

KEX_DEFINE_TYPES(Unordered_s)
