// The stored form of sprites, animated sprites and the sprite drawer.
#include "schema/sprite_data.h"
#include "schema/sprite_drawer_data.h"
#include "schema/sprite_effect_enum.h"

#include "support/proto_fields.h"
#include "support/record_test.h"
#include "support/thrown_message.h"

#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Command = AnimatedSpriteData::SpriteDrawingCommand_s;

class SpriteRecords : public RecordTest {};

TEST_F(SpriteRecords, EveryRecordComesBackFromItsBytesNewAndFilled)
{
    // The nested types are listed beside their owners so that each is also tested as a message of
    // its own, not just as part of a sprite.
    for (const Type* type :
         {type_of<SpriteData>(), type_of<SpriteData::Quad_s>(), type_of<AnimatedSpriteData>(),
          type_of<AnimatedSpriteData::Animation>(), type_of<AnimatedSpriteData::RuntimeFrame_s>(),
          type_of<Command>(), type_of<AnimatedSpriteData::GrabDummy_s>(),
          type_of<AnimatedSpriteData::WeaponDummy_s>(), type_of<AnimatedSpriteData::Box_s>(),
          type_of<AnimatedSpriteData::SpriteReplace_s>(), type_of<SpriteDrawerData>()})
        expect_default_and_filled_round_trip(type);
}

TEST_F(SpriteRecords, AnUnsetSpriteReferenceIsWrittenAsAnEmptyPath)
{
    // The outer 0A 02 is field 1 with two bytes, and the inner 0A 00 is the path with length 0.
    // Only the first four bytes are compared because other fields of the command may follow.
    EXPECT_EQ(proto_write(Command{}).substr(0, 4), proto_bytes({0x0A, 0x02, 0x0A, 0x00}));
}

TEST_F(SpriteRecords, AbsentFieldsKeepTheConstructorValues)
{
    // One animation, stored without any of its fields.
    const auto data = proto_read<std::shared_ptr<AnimatedSpriteData>>(proto_bytes({0x0A, 0x00}));
    // The length is asserted because the next line indexes the array.
    ASSERT_EQ(data->animationArray.Length(), 1);
    EXPECT_EQ(data->animationArray[0]->Name(), String(""));
    EXPECT_EQ(data->referenceWalkSpeed, Fix::from_int(-1));
    EXPECT_EQ(data->ellipseRadiusX, Fix::from_int(1));
}

TEST_F(SpriteRecords, AMissingAnimationIsLeftOutWhenWritten)
{
    auto data = std::make_shared<AnimatedSpriteData>();
    // Both slots start out null and only slot 1 is filled below, so slot 0 is the missing
    // animation.
    data->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>(2);
    data->animationArray[1] = std::make_shared<AnimatedSpriteData::Animation>();
    data->animationArray[1]->set_Name("walk");
    const auto back = proto_read<std::shared_ptr<AnimatedSpriteData>>(proto_write(data));
    // The gap closes on the way through: "walk" was at index 1 and comes back at index 0. Indexes
    // into this array do not survive a save when an earlier slot is null.
    ASSERT_EQ(back->animationArray.Length(), 1);
    EXPECT_EQ(back->animationArray[0]->Name(), String("walk"));
}

TEST_F(SpriteRecords, UndeclaredEnumerationValuesAreRejectedBothWays)
{
    // pixelStyle (field 4) of a sprite, spriteEffect (field 3) of a drawing command.
    EXPECT_NE(test_support::message_of([] { proto_read<std::shared_ptr<SpriteData>>(proto_bytes({0x20, 0x03})); }),
              "<no error>");
    // 0x18 is field 3 as a varint, here with the value 4. The check asks only that some error is
    // raised and does not compare its text.
    EXPECT_NE(test_support::message_of([] { proto_read<Command>(proto_bytes({0x18, 0x04})); }), "<no error>");
    auto sprite = std::make_shared<SpriteData>();
    // The same value, 3, that was refused on reading is now put in by a cast to test the writing
    // side.
    sprite->pixelStyle = static_cast<SpriteData::PixelStyleEnum>(3);
    EXPECT_NE(test_support::message_of([&] { proto_write(sprite); }), "<no error>");

    Command command;
    command.spriteEffect = SpriteEffectEnum::count;  // declared, so accepted
    EXPECT_EQ(proto_read<Command>(proto_write(command)).spriteEffect, SpriteEffectEnum::count);
}

TEST_F(SpriteRecords, ADrawerReadFromOneFieldKeepsTheOtherDefaultsAndWritesAllFourteen)
{
    // Field 4 (0x22) holds eight bytes: the inner key 0A, the length 6 and the six letters of the
    // path.
    const std::string glowOnly = proto_bytes({0x22, 0x08, 0x0A, 0x06, 'm', 'y', 'g', 'l', 'o', 'w'});
    const auto drawer = proto_read<std::shared_ptr<SpriteDrawerData>>(glowOnly);
    const auto defaults = std::make_shared<SpriteDrawerData>();
    EXPECT_EQ(drawer->glow.Path(), String("myglow"));
    // Putting the default glow back removes the one intended difference, so the deep comparison
    // covers all the other members at once.
    drawer->glow = defaults->glow;
    EXPECT_TRUE(reflection::deep_equals(drawer, defaults));

    std::vector<int32_t> oneToFourteen(14);
    std::iota(oneToFourteen.begin(), oneToFourteen.end(), 1);
    // The bytes are read afresh because glow was reset on the first drawer. The numbers must come
    // out as 1 to 14 in ascending order, each once, although one field was stored.
    EXPECT_EQ(field_numbers(proto_write(proto_read<std::shared_ptr<SpriteDrawerData>>(glowOnly))), oneToFourteen);
    EXPECT_TRUE(reflection::deep_equals(proto_read<std::shared_ptr<SpriteDrawerData>>(std::string()), defaults));
}

}  // namespace
