// The type table and dispatch of StandaloneTypeModel: keys, the bounds of the
// dispatch, boxed values, and the top-level write, read and clone.
#include "persistence/standalone_type_model.h"
#include "support/proto_test_records.h"

#include <gtest/gtest.h>

namespace {

class ProtoModel : public ::testing::Test {
protected:
    void SetUp() override { register_proto_test_records(); }
};

std::string bytes_of(const Object& value)
{
    std::string bytes;
    StandaloneTypeModel::serialize(bytes, value);
    return bytes;
}

std::span<const uint8_t> span_of(const std::string& bytes)
{
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

TEST_F(ProtoModel, SimpleRecordRoundTrips)
{
    auto leaf = std::make_shared<Leaf>();
    leaf->count = -1;
    leaf->label = "x";
    const std::string bytes = bytes_of(box(leaf));
    EXPECT_EQ(bytes, std::string("\x08\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01\x12\x01x", 14));
    const auto back = unbox<std::shared_ptr<Leaf>>(StandaloneTypeModel::deserialize(span_of(bytes), {}, type_of<Leaf>()));
    EXPECT_EQ(back->count, -1);
    EXPECT_EQ(back->label, "x");
}

}  // namespace
