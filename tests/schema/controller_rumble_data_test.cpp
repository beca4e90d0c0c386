/*
 * Pins the protobuf bytes of ControllerRumbleData: the fixture installs the record model, then the
 * tests write a record and compare it byte for byte, or read hand-made bytes back. The rumble goes
 * out as an embedded message under field 1 even when untouched, because zero members are written
 * too.
 */
#include "schema/feedback_data.h"

#include "support/asset_test_records.h"
#include "support/proto_bytes.h"
#include "support/thrown_message.h"

#include <gtest/gtest.h>

namespace {

class ControllerRumbleDataForm : public testing::Test {
protected:
    void SetUp() override { test_support::install_asset_record_model(); }
};

using ShapeEnum = ControllerRumbleData::Rumble::ShapeEnum;

}  // namespace

TEST_F(ControllerRumbleDataForm, ANewRecordWritesItsRumbleWithEveryMemberZero)
{
    const auto data = std::make_shared<ControllerRumbleData>();
    EXPECT_EQ(proto_write(data), proto_bytes({0x0A, 0x12, 0x08, 0x00, 0x15, 0, 0, 0, 0, 0x1D, 0, 0, 0, 0,
                                              0x20, 0x00, 0x28, 0x00, 0x30, 0x00}));
}

TEST_F(ControllerRumbleDataForm, FieldNumbersFollowTheStoredOrderNotTheMotorOrder)
{
    auto data = std::make_shared<ControllerRumbleData>();
    *data->defaultRumble = {4, 1.0f, ShapeEnum::rampDown, 6, 0.5f, ShapeEnum::count};
    // Fields 1 to 6 carry 4, 1.0, 0.5, rampDown as 2, 6 and count as 4, so the two intensities are
    // neighbours on the wire although the initializer keeps them apart.
    EXPECT_EQ(proto_write(data), proto_bytes({0x0A, 0x12, 0x08, 0x04, 0x15, 0x00, 0x00, 0x80, 0x3F, 0x1D, 0x00, 0x00, 0x00, 0x3F,
                                              0x20, 0x02, 0x28, 0x06, 0x30, 0x04}));
    const auto back = proto_read<std::shared_ptr<ControllerRumbleData>>(proto_write(data));
    EXPECT_EQ(back->defaultRumble->thinIntensity, 0.5f);
    EXPECT_EQ(back->defaultRumble->thinShape, ShapeEnum::count);
}

TEST_F(ControllerRumbleDataForm, AnUndeclaredShapeIsRejected)
{
    // The bytes are {1: {4: 5}}, one past count, which is 4 and still accepted.
    EXPECT_NE(test_support::message_of([] {
                  proto_read<std::shared_ptr<ControllerRumbleData>>(proto_bytes({0x0A, 0x02, 0x20, 0x05}));
              }),
              "<no error>");
}
