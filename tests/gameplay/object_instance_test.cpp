// The stored form of pickups, level-object instances and the run-time robot:
// the kind parts inside the animated-sprite and physical-object forms.
#include "gameplay/objects/activable_instance.h"
#include "gameplay/objects/ball_instance.h"
#include "gameplay/objects/damage_instances.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "gameplay/objects/hazard_instance.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/projectile_instance.h"
#include "gameplay/objects/robot_instance.h"
#include "gameplay/objects/thrown_pickup.h"

#include "support/proto_fields.h"
#include "support/record_test.h"
#include "support/thrown_message.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using test_support::message_of;

namespace {

using Body = std::shared_ptr<PhysicalObjectBase>;
using Sprite = std::shared_ptr<AnimatedSprite>;

// Adds nothing to RecordTest; it only gathers these tests under a name of their own.
class ObjectInstances : public RecordTest {};

TEST_F(ObjectInstances, EveryRecordComesBackNewAndFilled)
{
    // Nested records such as JointFx::Shock are listed beside their owners, since each is a type
    // with its own stored form. A new stored type gets its round trip by being added here.
    for (const Type* type :
         {type_of<PickupInstance>(), type_of<ThrownPickup>(), type_of<ProjectileInstance>(),
          type_of<ProjectileInstance::UidTimer_s>(), type_of<DamageAreaInstance>(), type_of<DamageWallInstance>(),
          type_of<HazardInstance>(), type_of<ActivableInstance>(), type_of<BallInstance>(),
          type_of<DestroyableObjectInstance>(), type_of<RobotInstance>(), type_of<RobotInstance::JointFx>(),
          type_of<RobotInstance::JointFx::Shock>(), type_of<RobotInstance::JointFx::Shake>(),
          type_of<RobotJointInstance>(), type_of<RobotPartInstance>()})
        expect_default_and_filled_round_trip(type);
}

TEST_F(ObjectInstances, APickupIsAnAnimatedSpriteWhosePickupPartComesFirst)
{
    auto pickup = std::make_shared<PickupInstance>();
    pickup->pickupDataRef.set_Path(String("Pickups/bat"));
    pickup->dataRef.set_Path(String("Sprites/bat"));
    // Written through the base pointer, as a holder of sprites would do it, so the bytes must say
    // which kind of sprite they carry.
    const std::string bytes = proto_write<Sprite>(pickup);
    // 0x12 is the tag of field 2 with a length-delimited value: 2 * 8 + 2.
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0x12);
    // The byte skipped at index 1 is the part's length. 0x0A opens field 1, and 0x0D is 13: a
    // nested message of one tag byte, one length byte and the 11 letters of "Pickups/bat".
    EXPECT_EQ(bytes.substr(2, 2), proto_bytes({0x0A, 0x0D}));  // its own field 1, the definition's path
    const auto back = std::dynamic_pointer_cast<PickupInstance>(proto_read<Sprite>(bytes));
    ASSERT_NE(back, nullptr);
    // These three were never set above, so they show that the constructor's defaults survive the
    // trip.
    EXPECT_EQ(back->teamId, 1);
    EXPECT_EQ(back->playerId, -1);
    EXPECT_EQ(back->life, Fix::from_int(1));

    // A thrown pickup carries it as its sprite: kind part 8 (from field 2), then the base, whose field 1 is the pickup.
    auto thrown = std::make_shared<ThrownPickup>();
    thrown->sprite = pickup;
    const std::string thrownBytes = proto_write<Body>(thrown);
    // 0x42 is 8 * 8 + 2, field 8 with a length. The length byte is compared with itself and so is
    // not checked; 0x10 then shows the part opening with its field 2.
    EXPECT_EQ(thrownBytes.substr(0, 3), proto_bytes({0x42, static_cast<uint8_t>(thrownBytes[1]), 0x10}));
    const auto thrownBack = std::dynamic_pointer_cast<ThrownPickup>(proto_read<Body>(thrownBytes));
    ASSERT_NE(thrownBack, nullptr);
    ASSERT_NE(thrownBack->get_Pickup(), nullptr);
    EXPECT_EQ(thrownBack->get_Pickup()->pickupDataRef.Path(), "Pickups/bat");
    // get_Pickup looks at whatever sprite is held at the time: once a plain sprite takes the
    // pickup's place, it answers null.
    thrownBack->sprite = std::make_shared<AnimatedSprite>();
    EXPECT_EQ(thrownBack->get_Pickup(), nullptr);
}

TEST_F(ObjectInstances, KindPartsHoldTheirOwnMembers)
{
    auto hazard = std::make_shared<HazardInstance>();
    // The largest unsigned 32-bit value. It must be stored as five varint bytes after tag 0x20,
    // field 4; treated as a negative number it would take ten.
    hazard->timer = 4294967295u;
    const std::string hazardBytes = proto_write<Body>(hazard);
    EXPECT_NE(hazardBytes.find(proto_bytes({0x20, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F})), std::string::npos);
    const std::vector<int32_t> hazardFields = field_numbers(first_field_payload(hazardBytes));
    EXPECT_EQ(std::count(hazardFields.begin(), hazardFields.end(), 3), 0);  // an empty hit list writes nothing
    const auto hazardBack = std::dynamic_pointer_cast<HazardInstance>(proto_read<Body>(hazardBytes));
    EXPECT_EQ(hazardBack->timer, 4294967295u);
    // The list had no bytes to be read from, yet it comes back as an empty list and not as null.
    EXPECT_FALSE(hazardBack->hitObjectList.is_null());
    EXPECT_EQ(hazardBack->spawnerId, -1);

    auto projectile = std::make_shared<ProjectileInstance>();
    projectile->hitObjectList.Add({3, 4});
    projectile->hitObjectList.Add({5, 6});
    // Each hit is a field 3 entry of its own: 0x1A, length 4, then 08 03 for the first number and
    // 10 04 for the second. The order of adding is kept.
    EXPECT_NE(first_field_payload(proto_write<Body>(projectile))
                  .find(proto_bytes({0x1A, 0x04, 0x08, 0x03, 0x10, 0x04, 0x1A, 0x04, 0x08, 0x05, 0x10, 0x06})),
              std::string::npos);

    auto shake = std::make_shared<RobotInstance::JointFx::Shake>();
    // A Shake has no members of its own, so its part, field 4, has length 0. The base follows with
    // fields 1 and 2, written out although both are zero.
    EXPECT_EQ(proto_write<std::shared_ptr<RobotInstance::JointFx>>(shake), proto_bytes({0x22, 0x00, 0x08, 0x00, 0x10, 0x00}));
    auto shock = std::make_shared<RobotInstance::JointFx::Shock>();
    shock->jointId = 2;
    // The Shock part is field 3 with ten bytes: three zero fields of two bytes each, then field 6
    // holding a two-byte message. The base comes after the part, with jointId 2 in its field 1.
    EXPECT_EQ(proto_write<std::shared_ptr<RobotInstance::JointFx>>(shock),
              proto_bytes({0x1A, 0x0A, 0x18, 0x00, 0x20, 0x00, 0x28, 0x00, 0x32, 0x02, 0x08, 0x00, 0x08, 0x02, 0x10, 0x00}));
}

TEST_F(ObjectInstances, ReadingRefusesUndeclaredStatesAndAcceptsPackedUids)
{
    // ActivableInstance kind part (23) holding state (9) 7.
    EXPECT_NE(message_of([] { proto_read<Body>(proto_bytes({0xBA, 0x01, 0x02, 0x48, 0x07})); }), "<no error>");
    auto activable = std::make_shared<ActivableInstance>();
    // The cast forges a value the enum does not declare, since writing must refuse it just as
    // reading does.
    activable->state = static_cast<ActivableInstance::StateEnum>(7);
    EXPECT_NE(message_of([&] { proto_write<Body>(activable); }), "<no error>");

    // 0x2A is field 5 with a length: the three uids lie packed in a single block of three bytes.
    const auto robot = proto_read<std::shared_ptr<RobotInstance>>(proto_bytes({0x2A, 0x03, 0x01, 0x02, 0x03}));
    ASSERT_EQ(robot->partUidArray.Length(), 3);
    EXPECT_EQ(robot->partUidArray[2], 3u);
    // Neither of these two members is in the bytes, so both keep what the constructor gave them.
    EXPECT_EQ(robot->driverUids.Length(), 2);
    EXPECT_TRUE(robot->isFirstDriver);
}

TEST_F(ObjectInstances, ARobotLeavesOutMissingJointsAndItsUidStaysOutOfTheTextForm)
{
    auto robot = std::make_shared<RobotInstance>();
    auto joint = std::make_shared<RobotJointInstance>();
    joint->robotId = 4;
    // The null stands last, so the real joint keeps index 0. A null in front would shift the
    // joints after it, as null entries are dropped and not stored as gaps.
    robot->jointArray = Array<std::shared_ptr<RobotJointInstance>>{joint, nullptr};
    const auto back = proto_read<std::shared_ptr<RobotInstance>>(proto_write(robot));
    ASSERT_EQ(back->jointArray.Length(), 1);
    EXPECT_EQ(back->jointArray[0]->robotId, 4);

    // Asks the reflected member list, once for each form, so the check needs no text to be written
    // or parsed.
    const auto has_uid = [](bool textForm) {
        for (const reflection::Member_s& member : reflection::get_member_array(type_of<RobotInstance>(), textForm))
            if (member.Name() == "uid") return true;
        return false;
    };
    EXPECT_TRUE(has_uid(false));
    EXPECT_FALSE(has_uid(true));
}

}  // namespace
