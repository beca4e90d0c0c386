// The exact bytes of commands, command instances and cameras: the documented
// examples, and the default records whose bytes follow from the wire rules.
// (The camera's own bytes are tested with the camera, in the gameplay tests.)
#include "command_holders.h"
#include "schema/camera_target.h"
#include "schema/commands/command_kinds.h"
#include "support/asset_test_records.h"
#include "support/proto_bytes.h"

#include <gtest/gtest.h>

namespace {

class CommandBytes : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::install_asset_record_model();
        register_command_holders();
    }
};

// The parameter type converts a pointer to a kind into a pointer to the base, so proto_write sees
// a FunctionData and the bytes start with the kind's field.
std::shared_ptr<FunctionData> as_command(std::shared_ptr<FunctionData> command) { return command; }

TEST_F(CommandBytes, AKeyframeCommandAndAMemberlessCommand)
{
    auto phase = std::make_shared<FunctionData::chr_set_phase>();
    phase->phase = 2;
    auto keyframe = std::make_shared<KeyframeHolder>();
    keyframe->function = phase;
    // 0x12 is field 2 with 5 bytes. C2 03 is 66 + 3 * 128 = 450 = 56 << 3 | 2, so kind 56 with a
    // body of 2 bytes, {1: 2}.
    EXPECT_EQ(proto_write(keyframe), proto_bytes({0x12, 0x05, 0xC2, 0x03, 0x02, 0x08, 0x02}));
    // A kind without members still writes its key (51 << 3 | 2 = 410) and a zero length, since the
    // key alone tells which command it is.
    EXPECT_EQ(proto_write(as_command(std::make_shared<FunctionData::chr_force_falling>())),
              proto_bytes({0x9A, 0x03, 0x00}));
}

TEST_F(CommandBytes, DefaultCommands)
{
    // Kind 102 with 10 bytes: {3: 0, 5: 60, 6: 0, 10: 0, 11: 120}. Zeros are written too.
    EXPECT_EQ(proto_write(as_command(std::make_shared<FunctionData::wait_objective>())),
              proto_bytes({0xB2, 0x06, 0x0A, 0x18, 0x00, 0x28, 0x3C, 0x30, 0x00, 0x50, 0x00, 0x58, 0x78}));
    EXPECT_EQ(proto_write(as_command(std::make_shared<FunctionData::chr_players_auto_goto>())),
              proto_bytes({0xF2, 0x01, 0x10, 0x0A, 0x00, 0x12, 0x02, 0x08, 0x00, 0x18, 0x01, 0x22, 0x06, 0x08, 0xFF,
                           0xFF, 0xFF, 0xFF, 0x07}));
    // Field 1 holds 2147483647 in five bytes. Field 3 holds -2147483648, which is sign-extended to
    // 64 bits and so takes ten.
    EXPECT_EQ(proto_write(as_command(std::make_shared<FunctionData::set_camera_scrolling_direction>())),
              proto_bytes({0xDA, 0x03, 0x17, 0x0A, 0x06, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x10, 0x00, 0x1A, 0x0B,
                           0x08, 0x80, 0x80, 0x80, 0x80, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}));
}

TEST_F(CommandBytes, ACommandInstanceWritesItsKindPartFirst)
{
    auto instance = std::make_shared<FunctionData::wait_objective::Instance>();
    instance->functionDataId = 5;
    const std::string bytes = proto_write(std::shared_ptr<FunctionInstance>(instance));
    // Field 102 comes before field 1 (08 05, the functionDataId), against the order of the
    // numbers, because a reader needs the kind to create the record.
    EXPECT_EQ(bytes, proto_bytes({0xB2, 0x06, 0x19, 0x08, 0x00, 0x10, 0x00, 0x18, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                  0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x20, 0x00, 0x28, 0x00, 0x30, 0x00, 0x38, 0x00,
                                  0x40, 0x00, 0x08, 0x05}));
    const auto back = proto_read<std::shared_ptr<FunctionInstance>>(bytes);
    EXPECT_EQ(back->functionDataId, 5);
    // The cast to a reference throws if the reading created another kind of instance.
    EXPECT_EQ(dynamic_cast<FunctionData::wait_objective::Instance&>(*back).parentTimelineId, -1);
}

TEST_F(CommandBytes, ATargetWithoutACharacterWritesAnEmptyPath)
{
    // position (0, 0), sizeY 10.8, dampingFactor 0.2, maxSpeed 1.0, then
    // field 5 holding an empty path.
    EXPECT_EQ(proto_write(std::make_shared<CameraTarget>()).substr(0, 31),
              proto_bytes({0x0A, 0x08, 0x0A, 0x02, 0x08, 0x00, 0x12, 0x02, 0x08, 0x00, 0x12, 0x04, 0x08, 0xCC, 0x99,
                           0x2B, 0x1A, 0x03, 0x08, 0xB3, 0x66, 0x22, 0x04, 0x08, 0x80, 0x80, 0x04, 0x2A, 0x02, 0x0A,
                           0x00}));
}

}  // namespace
