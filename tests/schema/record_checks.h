#pragma once
// Checks shared by the tests of the schema record families: a record written
// through its family's root and read back is of the same class and deep-equal;
// its deep copy is deep-equal and shares no record or collection with it.
// SchemaRecords sets up the record model as start-up does.

#include "persistence/reflection.h"
#include "persistence/type_of.h"
#include "support/asset_test_records.h"
#include "support/proto_bytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

namespace schema_checks {

class SchemaRecords : public testing::Test {
protected:
    void SetUp() override { test_support::install_asset_record_model(); }
};

// Fails for every record or collection of `copy` that is the same instance as
// its counterpart in `original` (the two must be deep-equal).
void expect_nothing_shared(const Object& original, const Object& copy);

template <class Root>
void expect_round_trip(const std::shared_ptr<Root>& record)
{
    const std::string bytes = proto_write(record);
    const auto back = proto_read<std::shared_ptr<Root>>(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(typeid(*back), typeid(*record));
    EXPECT_TRUE(reflection::deep_equals(record, back)) << to_hex(bytes);
    EXPECT_EQ(proto_write(back), bytes);

    const auto copy = reflection::deep_clone(record);
    EXPECT_TRUE(reflection::deep_equals(record, copy));
    expect_nothing_shared(box(record), box(copy));
}

}  // namespace schema_checks
