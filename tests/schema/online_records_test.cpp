/*
 * Checks the stored form and the decoded meaning of per-frame inputs, then player slot tables and
 * the texts that describe machines and slots. An input record is two bytes, an angle and a set of
 * button bits, and the direction depends on both. Slot tables are written and read back to show
 * which slots survive, while the text tests work on objects in memory.
 */
#include "schema/online_records.h"
#include "schema/player_frame_inputs.h"

#include "support/asset_test_records.h"
#include "support/proto_bytes.h"
#include "support/thrown_message.h"

#include <gtest/gtest.h>

using com_to_meta_game::PlayerFrameInputs_s;

namespace {

class OnlineRecordForm : public testing::Test {
protected:
    void SetUp() override { test_support::install_asset_record_model(); }
};

}  // namespace

TEST_F(OnlineRecordForm, AnIdleInputRecordWritesBothBytesAndALargerByteCannotBeRead)
{
    EXPECT_EQ(to_hex(proto_write(PlayerFrameInputs_s{})), "08 00 10 00");
    // The varint A0 01 is 0x20 + 128 = 160: values from 128 up take two bytes on the wire though
    // they fit in one byte of memory.
    const auto back = proto_read<PlayerFrameInputs_s>(hex_bytes("08 A0 01 10 61"));
    EXPECT_EQ(back.encodedStickAngle, 160);
    EXPECT_EQ(back.encodedButtons, 0x61);
    // 80 02 is 256, one more than a byte holds. It must be refused, since cutting it down would
    // silently give angle 0.
    EXPECT_NE(test_support::message_of([] { proto_read<PlayerFrameInputs_s>(hex_bytes("08 80 02")); }), "<no error>");
}

TEST(PlayerFrameInputs, TheAngleByteReadsAsDegreesAndTheBitsAsButtons)
{
    struct Case {
        uint8_t angle;
        double degrees;
    };
    // Degrees are (angle - 128) * 360 / 256, or 1.40625 per step: 160 gives 32 * 1.40625 = 45. The
    // range runs from -180 to 178.59375, so +180 itself is not reached.
    for (const Case c : {Case{128, 0.0}, Case{160, 45.0}, Case{192, 90.0}, Case{64, -90.0}, Case{0, -180.0},
                         Case{255, 178.59375}}) {
        PlayerFrameInputs_s input;
        input.encodedStickAngle = c.angle;
        EXPECT_EQ(input.StickAngleDegrees(), Fix::from_float(static_cast<float>(c.degrees))) << int(c.angle);
    }
    PlayerFrameInputs_s input;
    input.encodedButtons = 0x61;  // jump, stick pushed, stick butt
    EXPECT_TRUE(input.Jump());
    EXPECT_TRUE(input.StickPushed());
    EXPECT_TRUE(input.StickButt());
    EXPECT_FALSE(input.AttackX() || input.AttackY() || input.PickupThrow() || input.BackAttack() || input.StarMove());
    input.encodedStickAngle = 192;
    EXPECT_EQ(input.StickDirection().x, Fix());
    EXPECT_EQ(input.StickDirection().y, Fix::from_int(1));
    input.encodedStickAngle = 128;
    EXPECT_EQ(input.StickDirection().x, Fix::from_int(1));
    EXPECT_EQ(input.StickDirection().y, Fix());
}

TEST(PlayerFrameInputs, ACentredStickHasNoDirectionWhateverItsAngleByte)
{
    for (const uint8_t angle : {uint8_t{0}, uint8_t{128}, uint8_t{200}}) {
        PlayerFrameInputs_s input;
        input.encodedStickAngle = angle;
        // The pushed bit is clear here, so the direction is zero. Angle 128 would otherwise point
        // along x.
        input.encodedButtons = PlayerFrameInputs_s::stickButtBit;
        EXPECT_EQ(input.StickDirection().x, Fix()) << int(angle);
        EXPECT_EQ(input.StickDirection().y, Fix()) << int(angle);
    }
}

TEST(PlayerFrameInputs, RecordsAreEqualOnlyWhenBothBytesAre)
{
    const PlayerFrameInputs_s a{128, 1};
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_TRUE((a == PlayerFrameInputs_s{128, 1}));
    EXPECT_FALSE((a == PlayerFrameInputs_s{129, 1}));
    EXPECT_FALSE((a == PlayerFrameInputs_s{128, 3}));
}

TEST_F(OnlineRecordForm, ATableWritesOnlyItsPresentSlotsAndReadsBackThatMany)
{
    auto table = std::make_shared<online::InternalAllPlayerSlots>();
    table->slotArray[0] = std::make_shared<online::InternalPlayerSlot>();
    table->slotArray[2] = std::make_shared<online::InternalPlayerSlot>();
    table->slotArray[2]->type = online::PlayerSlotTypeEnum::distantToMaster;
    const auto back = proto_read<std::shared_ptr<online::InternalAllPlayerSlots>>(proto_write(table));
    // Positions are not stored: the slot at index 2 comes back at index 1, so an index must not be
    // used to identify a slot across a round trip.
    ASSERT_EQ(back->slotArray.Length(), 2);
    EXPECT_EQ(back->slotArray[1]->type, online::PlayerSlotTypeEnum::distantToMaster);
    EXPECT_EQ(back->slotArray[1]->controller(), -1);
}

TEST(OnlineRecordTexts, MachinesPairsAndSlotsDescribeThemselves)
{
    const online::MachineControllerPair pair(MachineId_s{76561198000000001ull}, 4);
    EXPECT_EQ(pair.ToString(), "machineId: steamGamerId: 76561198000000001 controllerId: 4");
    EXPECT_TRUE(pair.is_valid());
    EXPECT_FALSE(online::MachineControllerPair(MachineId_s{}, 4).is_valid());
    // The two 32-bit halves are combined by exclusive or: 5 ^ 3 = 6.
    EXPECT_EQ(MachineId_s{0x0000000500000003ull}.GetHashCode(), 6);

    online::InternalPlayerSlot slot;
    slot.type = online::PlayerSlotTypeEnum::localToMaster;
    slot.machineAndController = std::make_shared<online::MachineControllerPair>(MachineId_s{7}, 2);
    slot.gameplayStatus = online::GameplayStatusEnum::pause;
    EXPECT_EQ(slot.ToString(), "PlayerType: localToMaster | device: machineId: steamGamerId: 7 controllerId: 2");
    EXPECT_EQ(slot.LocalControllerId(), 2);
    // Reset clears the type and the controller but leaves the gameplay status, so a caller who
    // wants that cleared must set it separately.
    slot.reset();
    EXPECT_EQ(slot.type, online::PlayerSlotTypeEnum::undetermined);
    EXPECT_EQ(slot.controller(), -1);
    EXPECT_EQ(slot.gameplayStatus, online::GameplayStatusEnum::pause);
}
