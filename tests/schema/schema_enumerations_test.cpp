// The enumerations of fighters, tuning, level-object definitions and
// behaviour trees: each declared value is stored and read, the first value
// past the last declared one and -1 are refused both ways, and each stands
// alone through the type model's dispatch as field 1.
#include "schema/ai_token_enum.h"
#include "schema/blend_mode_enum.h"
#include "schema/bt_composite_nodes.h"
#include "schema/bt_leaf_nodes.h"
#include "schema/character_data.h"
#include "schema/activable_data.h"
#include "schema/destroyable_object_data.h"
#include "schema/extras_screen_data.h"
#include "schema/move_vocabulary.h"
#include "schema/projectile_data.h"
#include "schema/training_move_enum.h"
#include "schema/ui_event_type_enum.h"
#include "schema/weapon_type_enum.h"

#include "persistence/proto_reader.h"
#include "support/record_test.h"
#include "support/thrown_message.h"

#include <cstdint>
#include <string>

using test_support::message_of;

namespace {

class SchemaEnumerations : public RecordTest {
protected:
    static std::string varint_message(int64_t value)
    {
        // 0x08 is the tag of field 1 as a varint. The value follows in groups of seven bits,
        // lowest first, with the high bit set on each byte except the last: 41 is the single byte
        // 0x29.
        std::string bytes = proto_bytes({0x08});
        // The cast lets -1 run through the loop as a 64-bit pattern: nine bytes of 0xFF, then
        // 0x01. As a signed number it would be below 0x80 at once and end as one byte.
        auto bits = static_cast<uint64_t>(value);
        for (; bits >= 0x80; bits >>= 7) bytes.push_back(static_cast<char>((bits & 0x7F) | 0x80));
        bytes.push_back(static_cast<char>(bits));
        return bytes;
    }

    // The dispatch reads the value after its caller read the field header.
    static Object read_standalone(const std::string& bytes, const Type* type)
    {
        ProtoReader reader(proto_span(bytes));
        // The check also does work: reading the header moves the reader on to the value, where the
        // dispatch expects it.
        EXPECT_EQ(reader.read_field_header(), 1);
        return StandaloneTypeModel::Deserialize(StandaloneTypeModel::GetKeyImpl(type), Object(), reader);
    }
};

TEST_F(SchemaEnumerations, TheLastDeclaredValuePassesAndTheNextOrMinusOneFails)
{
    // Each row holds the full name, the type and the last declared value. When an enumeration
    // gains a value at its end, its number here has to follow.
    const struct {
        const char* name;
        const Type* type;
        int64_t last;
    } enumerations[] = {
        {"CharacterData+StanceArmorEnum", type_of<CharacterData::StanceArmorEnum>(), 1},
        {"CharacterData+HitAnimationEnum", type_of<CharacterData::HitAnimationEnum>(), 4},
        {"CharacterData+GrabbedCharacterConditionEnum", type_of<CharacterData::GrabbedCharacterConditionEnum>(), 2},
        {"MoveConditionEnum", type_of<MoveConditionEnum>(), 31},
        {"MoveCommandEnum", type_of<MoveCommandEnum>(), 16},
        {"StanceEnum", type_of<StanceEnum>(), 4},
        {"SuperArmorEnum", type_of<SuperArmorEnum>(), 7},
        {"CharacterMoveAutoMoveEnum", type_of<CharacterMoveAutoMoveEnum>(), 2},
        {"MoveTypeEnum", type_of<MoveTypeEnum>(), 5},
        {"RawButtonEnum", type_of<RawButtonEnum>(), 5},
        {"TrainingMoveEnum", type_of<TrainingMoveEnum>(), 41},
        {"UiEventTypeEnum", type_of<UiEventTypeEnum>(), 13},
        {"WeaponTypeEnum", type_of<WeaponTypeEnum>(), 12},
        {"PickupData+FoodTypeEnum", type_of<PickupData::FoodTypeEnum>(), 2},
        {"ProjectileTypeEnum", type_of<ProjectileTypeEnum>(), 3},
        {"BlendModeEnum", type_of<BlendModeEnum>(), 4},
        {"DestroyAnimationEnum", type_of<DestroyAnimationEnum>(), 2},
        {"ActivationTypeEnum", type_of<ActivationTypeEnum>(), 2},
        {"BtParallel+TypeEnum", type_of<BtParallel::TypeEnum>(), 2},
        {"BtSmallMove+MoveDirEnum", type_of<BtSmallMove::MoveDirEnum>(), 8},
        {"AiTokenEnum", type_of<AiTokenEnum>(), 3},
        {"BtCheckForOtherCharactersDistance+CharacterFilterEnum",
         type_of<BtCheckForOtherCharactersDistance::CharacterFilterEnum>(), 0},
        {"BtWaitFor+ConditionEnum", type_of<BtWaitFor::ConditionEnum>(), 1},
        {"BtCheckTargetDecorator+TypeEnum", type_of<BtCheckTargetDecorator::TypeEnum>(), 6},
        {"BtJumpTo+MethodEnum", type_of<BtJumpTo::MethodEnum>(), 4},
        {"CreditsScreen+SectionStyleEnum", type_of<CreditsScreen::SectionStyleEnum>(), 4},
    };
    for (const auto& e : enumerations) {
        SCOPED_TRACE(e.name);
        // The name is checked first because both error messages below are built from it.
        EXPECT_EQ(e.type->fullName, e.name);
        // read_standalone dispatches by this key, so a negative one ends the test before the key
        // is used.
        ASSERT_GE(StandaloneTypeModel::GetKeyImpl(e.type), 0);
        // The last entry of enumValues has to be the last declared value, so the order of that
        // list matters.
        EXPECT_EQ(e.type->enumValues.back().value, e.last);

        const std::string last = varint_message(e.last);
        // Written alone, the value is a complete message with field 1, the same bytes that
        // varint_message builds.
        EXPECT_EQ(written(e.type->ops.from_integer(e.last)), last);
        const Object back = read_standalone(last, e.type);
        EXPECT_EQ(back.type()->ops.to_integer(back.data()), e.last);

        // For StanceArmorEnum, whose last value is 1, this tries 2 and -1. The braces around -1
        // give both items the type int64_t; a plain -1 would be an int and the list would not
        // compile.
        for (int64_t undeclared : {e.last + 1, int64_t{-1}}) {
            const std::string value = std::to_string(undeclared);
            // Only the start of the write error is compared, so text may follow the number. The
            // read error below has to match in full.
            EXPECT_EQ(message_of([&] { written(e.type->ops.from_integer(undeclared)); })
                          .rfind("No wire-value is mapped to the enum " + std::string(e.name) + "." + value, 0),
                      0u);
            EXPECT_EQ(message_of([&] { read_standalone(varint_message(undeclared), e.type); }),
                      "No " + std::string(e.name) + " enum is mapped to the wire-value " + value);
        }
    }
}

TEST_F(SchemaEnumerations, AnUndeclaredValueInsideARecordFailsTheRecord)
{
    // A stance whose armour is 2, stored or to be written.
    auto fighter = std::make_shared<CharacterData>();
    // The cast puts a number into the enumeration that it does not declare. The error has to
    // surface from the nested stance when the whole fighter is written.
    fighter->stanceArray = Array<CharacterData::Stance_s>(1);
    fighter->stanceArray[0].armor = static_cast<CharacterData::StanceArmorEnum>(2);
    EXPECT_EQ(message_of([&] { proto_write(fighter); })
                  .rfind("No wire-value is mapped to the enum CharacterData+StanceArmorEnum.2", 0),
              0u);
    // 0xF2 0x01 is the tag of field 30, the stance, with 2 bytes inside: field 3, the armour,
    // holding 2. The reader must refuse the whole record instead of keeping the value or skipping
    // the field.
    EXPECT_EQ(message_of([] { proto_read<std::shared_ptr<CharacterData>>(proto_bytes({0xF2, 0x01, 0x02, 0x18, 0x02})); }),
              "No CharacterData+StanceArmorEnum enum is mapped to the wire-value 2");
}

}  // namespace
