// The stored form of the run-time character: the physical-object form with
// the character's kind part, its controllers, its enumerations and the uid
// reference, and what reading refuses.
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_controller.h"
#include "gameplay/physical_object_base.h"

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
using Controller = std::shared_ptr<CharacterController>;

// Checks the byte form of characters and controllers by writing objects through their base pointer
// type, comparing the bytes, and reading them back or reading hand-built messages. An object's
// kind part comes first under its own field number, 5 for a character, 1 for an AI controller and
// 2 for a player controller, and the members of the base type follow it. The kind part decides
// which class reading creates. A new object starts from its constant initial values, and the
// fields in the message replace them. Bytes that name no kind, or carry a value the member's type
// can't hold, end in an exception.
class CharacterRecords : public RecordTest {};

TEST_F(CharacterRecords, EveryRecordOfTheFamilyComesBackNewAndFilled)
{
    // PhysicalObjectBase is in the list beside its derived Character, so the base type must also
    // survive the trip on its own, without a kind part.
    for (const Type* type : {type_of<Character>(), type_of<AiCharacterController>(), type_of<PlayerCharacterController>(),
                             type_of<AiCharacterController::MoveInfo_s>(), type_of<AiToken_s>(),
                             type_of<PhysicalObjectRef_s<Character>>(), type_of<PhysicalObjectBase>()})
        expect_default_and_filled_round_trip(type);
    // A nested type's full name joins the outer and inner names with a plus sign, not with the C++
    // double colon.
    EXPECT_EQ(type_of<Character::SpawnRenderingEnum>()->fullName, "Character+SpawnRenderingEnum");
    EXPECT_EQ(type_of<Character::Plane>()->fullName, "Character+Plane");
    EXPECT_EQ(type_of<AiCharacterController::BtRootEnum>()->fullName, "AiCharacterController+BtRootEnum");
}

TEST_F(CharacterRecords, ACharacterIsItsKindPartUnderFiveThenTheObjectsMembers)
{
    auto character = std::make_shared<Character>();
    character->uid = 12;
    character->IsBrenvik = true;
    character->DamageTakenForCounter = 1.5f;
    auto plain = std::make_shared<PhysicalObjectBase>();
    // The plain object gets the same uid as the character, so that its bytes can serve as the
    // expected tail of the character's bytes.
    plain->uid = 12;
    const std::string base = proto_write<Body>(plain);
    const std::string bytes = proto_write<Body>(character);

    // The three extra bytes are the least that a tag, a length and some content need. The
    // assertion also keeps the tail comparison below from starting before the string does.
    ASSERT_GT(bytes.size(), base.size() + 3);
    // 0x2A is 5 x 8 + 2: field 5, length-delimited.
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0x2A);
    EXPECT_EQ(bytes.substr(bytes.size() - base.size()), base);
    // A two-byte tag holds its low seven bits first: 0xF8 0x04 gives 0x78 + 4 x 128 = 632, which
    // is 79 x 8 + 0, a varint field. In the same way 0xC5 0x03 gives 453 = 56 x 8 + 5, a four-byte
    // field, and 1.5f is 0x3FC00000 with its lowest byte first.
    EXPECT_NE(bytes.find(proto_bytes({0xF8, 0x04, 0x01})), std::string::npos);                    // 79: IsBrenvik
    EXPECT_NE(bytes.find(proto_bytes({0xC5, 0x03, 0x00, 0x00, 0xC0, 0x3F})), std::string::npos);  // 56: float 1.5
    // No state, no held pickup, an empty grab list: no field 4, 19 or 2 in the kind part.
    const std::vector<int32_t> kindFields = field_numbers(first_field_payload(bytes));
    for (int32_t absent : {2, 4, 19}) EXPECT_EQ(std::count(kindFields.begin(), kindFields.end(), absent), 0);

    // The read is declared for the base pointer, so the cast succeeds only if the kind part made a
    // Character.
    const auto back = std::dynamic_pointer_cast<Character>(proto_read<Body>(bytes));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(reflection::deep_equals(box<Body>(back), box<Body>(character), false));
}

TEST_F(CharacterRecords, ANewCharacterHoldsTheConstantInitialValues)
{
    const Character character;
    EXPECT_EQ(character.teamId, -1);
    EXPECT_EQ(character.playerId, -1);
    EXPECT_EQ(character.CurrentPlane, Character::Plane::Middle);
    EXPECT_EQ(character.currentMoveId, -1);
    EXPECT_EQ(character.frictionCoef, Fix::from_int(1));
    EXPECT_EQ(character.sleepOnGroundTimer, -1.0f);
    EXPECT_EQ(character.overrideMaxLife, Fix::from_int(-1));
    EXPECT_TRUE(character.Collidable);
    EXPECT_FALSE(character.IsPlayer());
    // A member absent from the bytes keeps that value.
    const auto read = std::dynamic_pointer_cast<Character>(proto_read<Body>(proto_bytes({0x2A, 0x00})));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->autoAirRecoverTimer, -1);
    EXPECT_EQ(read->CurrentPlane, Character::Plane::Middle);
}

TEST_F(CharacterRecords, ReadingRefusesValuesOutsideTheirTypes)
{
    // stanceId is a byte; parryState and the controller's root have their declared values only.
    EXPECT_THROW(proto_read<Body>(proto_bytes({0x2A, 0x04, 0xD8, 0x05, 0x80, 0x02})), OverflowException);
    EXPECT_EQ(std::dynamic_pointer_cast<Character>(proto_read<Body>(proto_bytes({0x2A, 0x03, 0xD8, 0x05, 0x7F})))->stanceId, 127);
    // 0x88 0x05 is field 81, parryState, given the value 3. Only the presence of an error is
    // checked, not its wording.
    EXPECT_NE(message_of([] { proto_read<Body>(proto_bytes({0x2A, 0x03, 0x88, 0x05, 0x03})); }), "<no error>");
    auto parry = std::make_shared<Character>();
    // The cast puts an undeclared value into the member, to show that writing refuses it as
    // reading does.
    parry->parryState = static_cast<Character::ParryStateEnum>(3);
    EXPECT_NE(message_of([&] { proto_write<Body>(parry); }), "<no error>");

    // 0x50 is field 10 as a varint. The value 4 is the declared member count and is therefore
    // accepted, while 5, the next number, is not.
    const auto count = std::dynamic_pointer_cast<AiCharacterController>(
        proto_read<Controller>(proto_bytes({0x0A, 0x02, 0x50, 0x04})));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->currentBtRoot, AiCharacterController::BtRootEnum::count);
    EXPECT_NE(message_of([] { proto_read<Controller>(proto_bytes({0x0A, 0x02, 0x50, 0x05})); }), "<no error>");

    // A held pickup must be a pickup: a plain animated sprite under 19 is refused.
    EXPECT_THROW(proto_read<Body>(proto_bytes({0x2A, 0x05, 0x9A, 0x01, 0x02, 0x20, 0x01})), InvalidCastException);
}

TEST_F(CharacterRecords, AControllerIsItsKindPartFirstAndCannotBeMadeWithoutIt)
{
    auto player = std::make_shared<PlayerCharacterController>();
    const std::string bytes = proto_write<Controller>(player);
    // The length byte is copied from the output itself, so the check fixes only the tag of the
    // player part and the tag of its first member, field 2. Adding members to the controller
    // doesn't break it.
    EXPECT_EQ(bytes.substr(0, 3), proto_bytes({0x12, static_cast<int>(static_cast<uint8_t>(bytes[1])), 0x10}));
    // The three zeros of AttackButtonHeld, one field each.
    EXPECT_NE(bytes.find(proto_bytes({0xA8, 0x01, 0x00, 0xA8, 0x01, 0x00, 0xA8, 0x01, 0x00})), std::string::npos);

    // The message carries a member of the base type in field 3 but neither kind part, so there is
    // no concrete class to create.
    EXPECT_EQ(message_of([] { proto_read<Controller>(proto_bytes({0x18, 0x01})); }),
              "No parameterless constructor found for CharacterController");
    EXPECT_EQ(message_of([] { proto_read<Controller>(""); }), "No parameterless constructor found for CharacterController");

    // Packed or one field per element, the same array.
    const auto packed = proto_read<Controller>(proto_bytes({0x12, 0x00, 0xAA, 0x01, 0x03, 0x01, 0x02, 0x03}));
    const auto single = proto_read<Controller>(
        proto_bytes({0x12, 0x00, 0xA8, 0x01, 0x01, 0xA8, 0x01, 0x02, 0xA8, 0x01, 0x03}));
    // A new player controller already holds three zeros. A length of 3 rather than 6 shows that
    // the elements read take their place and aren't appended to them.
    ASSERT_EQ(packed->AttackButtonHeld.Length(), 3);
    EXPECT_EQ(packed->AttackButtonHeld[0], 1);
    EXPECT_EQ(packed->AttackButtonHeld[2], 3);
    EXPECT_TRUE(reflection::deep_equals(box(packed), box(single), false));
    EXPECT_TRUE(reflection::deep_equals(
        box(proto_read<Controller>(proto_bytes({0x12, 0x00, 0xA8, 0x01, 0x00, 0xA8, 0x01, 0x00, 0xA8, 0x01, 0x00}))),
        box(proto_read<Controller>(proto_bytes({0x12, 0x00, 0xAA, 0x01, 0x03, 0x00, 0x00, 0x00}))), false));
}

TEST_F(CharacterRecords, AnAiControllerWritesItsTargetEvenAtUidZeroAndNoMissingTree)
{
    auto ai = std::make_shared<AiCharacterController>();
    ai->currentBtRoot = AiCharacterController::BtRootEnum::count;
    const std::string bytes = proto_write<Controller>(ai);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0x0A);
    // After field 10 with the value 4 comes 0x5A, field 11, with two bytes of content: field 1,
    // the uid, written out although it is 0.
    EXPECT_NE(bytes.find(proto_bytes({0x50, 0x04, 0x5A, 0x02, 0x08, 0x00})), std::string::npos);  // 10 then 11
    const std::vector<int32_t> aiFields = field_numbers(first_field_payload(bytes));
    EXPECT_EQ(std::count(aiFields.begin(), aiFields.end(), 8), 0);  // no start tree

    // A reference without its field keeps its uid.
    PhysicalObjectRef_s<Character> present;
    present.uid = 9;
    // The bytes hold field 2 only, and the uid is field 1. The value passed in is the starting
    // point of the read, so its 9 survives.
    EXPECT_EQ(proto_read(proto_bytes({0x10, 0x01}), present).uid, 9u);
}

TEST_F(CharacterRecords, AMessageOfBothControllerKindsEndsAsTheLaterOneKeepingTheSharedMembers)
{
    // AI part (noAttackTimer 5), a base member (publicTimeTillTapStick 7), then a player part.
    const auto back = proto_read<Controller>(proto_bytes({0x0A, 0x02, 0x20, 0x05, 0x18, 0x07, 0x12, 0x02, 0x10, 0x09}));
    const auto player = std::dynamic_pointer_cast<PlayerCharacterController>(back);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->publicTimeTillTapStick, 7);
    EXPECT_EQ(player->timeTillTapStickBack, 9);
    // 999 isn't in the bytes: it is the player controller's own initial value, so the replacement
    // object was properly initialised before the shared members were carried over.
    EXPECT_EQ(player->timeSinceLastPressedJump, 999);
}

}  // namespace
