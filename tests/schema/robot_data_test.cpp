// The stored form of robot definitions: parts, joints, animations and their
// keyframe kinds.
#include "schema/robot_data.h"

#include "support/record_test.h"
#include "support/proto_fields.h"
#include "support/thrown_message.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using test_support::message_of;

namespace {

using Keyframe = RobotAnimation::Keyframe;
using KeyframeRef = std::shared_ptr<Keyframe>;

class RobotRecords : public RecordTest {};

// A keyframe type that no kind number names.
class UnlistedKeyframe : public Keyframe {};

TEST_F(RobotRecords, EveryRecordComesBackFromItsBytesNewAndFilled)
{
    // Each type goes through the same helper, so a new record type of this family is covered only
    // once it is added to this list.
    for (const Type* type : {type_of<RobotData>(), type_of<RobotData::RobotPartData>(),
                             type_of<RobotData::RobotJointData>(), type_of<RobotAnimation>(),
                             type_of<RobotAnimation::PartAnimation>(), type_of<Keyframe>(),
                             type_of<Keyframe::PosKey>(), type_of<Keyframe::HitKey>(), type_of<Keyframe::Shake>(),
                             type_of<Keyframe::Function>()})
        expect_default_and_filled_round_trip(type);
}

TEST_F(RobotRecords, TheKeyframeKindsHaveTheirNumbers)
{
    // Each pair is a keyframe kind and the field number its part is stored under.
    const std::pair<const Type*, int32_t> kinds[] = {{type_of<Keyframe::PosKey>(), 3},
                                                     {type_of<Keyframe::HitKey>(), 4},
                                                     {type_of<Keyframe::Shake>(), 5},
                                                     {type_of<Keyframe::Function>(), 6}};
    for (const auto& [kind, number] : kinds) {
        // The kind part is written ahead of the base members: a new PosKey gives fields 3, 1, 2,
        // and fields 1 and 2 appear although nothing was set on it.
        EXPECT_EQ(kind->subclassTag, number) << kind->fullName.str();
        EXPECT_EQ(field_numbers(written(reflection::create_instance(kind))), (std::vector<int32_t>{number, 1, 2}));
    }
    EXPECT_EQ(type_of<Keyframe::PosKey>()->fullName, "RobotAnimation+Keyframe+PosKey");
    // A shake is an empty kind part, then the time and the curve type.
    EXPECT_EQ(proto_write<KeyframeRef>(std::make_shared<Keyframe::Shake>()),
              proto_bytes({0x2A, 0x00, 0x08, 0x00, 0x10, 0x00}));
    // A plain keyframe has no kind part.
    EXPECT_EQ(proto_write<KeyframeRef>(std::make_shared<Keyframe>()), proto_bytes({0x08, 0x00, 0x10, 0x00}));
    // The unlisted keyframe sits in an array, so the error has to come out of a nested write.
    // Searching at position 0 matches only the start of the message and leaves its remainder open.
    auto part = std::make_shared<RobotAnimation::PartAnimation>();
    part->keyframeArray = Array<KeyframeRef>{std::make_shared<UnlistedKeyframe>()};
    EXPECT_EQ(message_of([&] { proto_write(part); }).rfind("Unexpected sub-type: ", 0), 0u);
}

TEST_F(RobotRecords, BaseMembersReadBeforeTheKindPartSurvive)
{
    // Time 5 (field 1) and curve type 3 (field 2) arrive before field 3 tells that the keyframe is
    // a PosKey. The reader must carry both over to the PosKey; starting afresh at field 3 would
    // lose them.
    const auto key = proto_read<KeyframeRef>(proto_bytes({0x08, 0x05, 0x10, 0x03, 0x1A, 0x02, 0x12, 0x00}));
    const auto position = std::dynamic_pointer_cast<Keyframe::PosKey>(key);
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->Time(), 5);
    EXPECT_EQ(position->CurveKeyType(), CurveKeyTypeEnum::easeIn);

    // The curve type takes every declared value, `count` included, and nothing past it.
    EXPECT_EQ(proto_read<KeyframeRef>(proto_bytes({0x10, 0x22}))->type, CurveKeyTypeEnum::count);
    // 0x23 is 35, one past `count`, which the line above reads from 0x22, or 34.
    EXPECT_EQ(message_of([] { proto_read<KeyframeRef>(proto_bytes({0x10, 0x23})); }),
              "No CurveKeyTypeEnum enum is mapped to the wire-value 35");
}

TEST_F(RobotRecords, ANewDefinitionHasItsInitialValuesAndKeepsEveryDriverReference)
{
    const auto robot = proto_read<std::shared_ptr<RobotData>>("");
    EXPECT_EQ(robot->shockDuration, 15);
    EXPECT_EQ(robot->swapTime, 30);
    EXPECT_EQ(robot->shakeDuration, 30);
    EXPECT_EQ(robot->swapCooldown, Fix::from_int(5));
    EXPECT_EQ(robot->hitDamageFactor, Fix::from_int(1));
    // The part and joint arrays start with length 0 while the animation array starts null, a
    // difference that code walking them has to respect.
    EXPECT_EQ(robot->partArray.Length(), 0);
    EXPECT_EQ(robot->jointArray.Length(), 0);
    EXPECT_TRUE(robot->animationArray.is_null());
    EXPECT_EQ(proto_read<std::shared_ptr<RobotData::RobotJointData>>("")->jointCount, 8);
    const auto animation = proto_read<std::shared_ptr<RobotAnimation>>("");
    EXPECT_EQ(animation->duration, 60);
    EXPECT_EQ(animation->aiWeight, 1);
    EXPECT_EQ(proto_read<std::shared_ptr<RobotAnimation::PartAnimation>>("")->keyframeArray.Length(), 0);

    auto drivers = std::make_shared<RobotData>();
    // Two of the three references name no asset. Each is still written as its own field 5, so the
    // count stays 3 and no reference moves to another index.
    drivers->potentialDriverCharacterArray = Array<AssetRef_s<CharacterData>>{
        AssetRef_s<CharacterData>(String("Characters/pilot")), AssetRef_s<CharacterData>(), AssetRef_s<CharacterData>()};
    const std::string bytes = proto_write(drivers);
    const std::vector<int32_t> fields = field_numbers(bytes);
    EXPECT_EQ(std::count(fields.begin(), fields.end(), 5), 3);
    EXPECT_EQ(proto_read<std::shared_ptr<RobotData>>(bytes)->potentialDriverCharacterArray.Length(), 3);

    // A nameless part writes no field 1 and reads back nameless.
    auto part = std::make_shared<RobotData::RobotPartData>();
    // Fields 2 to 4 appear although nothing was set on the part, so initial values are not dropped
    // from the stored form.
    EXPECT_EQ(field_numbers(proto_write(part)), (std::vector<int32_t>{2, 3, 4}));
    EXPECT_TRUE(proto_read<std::shared_ptr<RobotData::RobotPartData>>(proto_write(part))->Name().is_null());
}

}  // namespace
