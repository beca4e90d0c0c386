/*
 * Checks records in two ways, by reflection's deep comparison and by their written bytes, using
 * the two helpers that wrap the type model.
 */
#include "support/record_round_trip.h"

#include "persistence/reflection.h"
#include "persistence/standalone_type_model.h"
#include "support/proto_bytes.h"

#include <gtest/gtest.h>

std::string written(const Object& record)
{
    std::string bytes;
    StandaloneTypeModel::serialize(bytes, record);
    return bytes;
}

Object read_message(const std::string& bytes, const Type* type, const Object& present)
{
    return StandaloneTypeModel::deserialize(proto_span(bytes), present, type);
}

void expect_round_trip(const Object& record, const Type* readAs)
{
    SCOPED_TRACE(record.type()->fullName.str());
    const std::string bytes = written(record);
    const Object back = read_message(bytes, readAs);
    // readAs may be a base type, so the bytes must lead back to the subclass.
    EXPECT_EQ(back.type(), record.type());
    EXPECT_TRUE(reflection::deep_equals(record, back, false));
    EXPECT_EQ(written(back), bytes);
    const Object copy = reflection::deep_clone(record);
    // If the clone were the same instance, the two checks after this would prove nothing.
    EXPECT_FALSE(copy.same_instance(record));
    EXPECT_TRUE(reflection::deep_equals(record, copy, false));
    EXPECT_EQ(written(copy), bytes);
}
