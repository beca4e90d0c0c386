#pragma once
// Shared set-up of the record tests: the record model as start-up installs
// it (every family of every layer), the bytes of a record and a record read
// back from bytes through the type model's dispatch, and the round trip of a
// type's default and filled records.

#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "persistence/reflection.h"
#include "persistence/standalone_type_model.h"
#include "support/proto_bytes.h"
#include "support/record_populator.h"

#include <gtest/gtest.h>

#include <string>

class RecordTest : public testing::Test {
protected:
    void SetUp() override { program::install_serializer_delegates(); }

    static std::string written(const Object& record)
    {
        std::string bytes;
        StandaloneTypeModel::serialize(bytes, record);
        return bytes;
    }

    static Object read_back(const std::string& bytes, const Type* type)
    {
        return StandaloneTypeModel::deserialize(proto_span(bytes), Object(), type);
    }

    // A new record and a filled one of `type` (which differ unless it has no
    // members) both come back deep-equal from their bytes.
    static void expect_default_and_filled_round_trip(const Type* type)
    {
        SCOPED_TRACE(type->fullName.str());
        const Object fresh = reflection::create_instance(type);
        const Object filled = populated_record(type);
        if (reflection::get_member_array(type, false).Length() > 0) {
            EXPECT_FALSE(reflection::deep_equals(fresh, filled, false));
        }
        for (const Object& record : {fresh, filled})
            EXPECT_TRUE(reflection::deep_equals(record, read_back(written(record), type), false));
    }
};
