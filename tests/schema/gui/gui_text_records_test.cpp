// The records nested in text nodes: inline images (insertables) through their
// root, text effects and patterns.
#include "schema/gui/gui_text_data.h"
#include "schema/record_checks.h"
#include "support/thrown_message.h"

#include <gtest/gtest.h>

namespace {

using schema_checks::expect_round_trip;
using Insertable = GuiTextData::Insertable;

class GuiTextRecords : public schema_checks::SchemaRecords {};

// Reads through the base type, so the bytes alone decide which kind is created.
std::shared_ptr<Insertable> read_insertable(const std::string& hex)
{
    return proto_read<std::shared_ptr<Insertable>>(hex_bytes(hex));
}

TEST_F(GuiTextRecords, EveryInsertableKindAtItsDefaultsAndPopulated)
{
    // The populated records use values away from the defaults, such as scale 0.5 against 1.0 and
    // controller 2 against -1, so a field lost on the way cannot pass as its default.
    auto sprite = std::make_shared<Insertable::Sprite>();
    sprite->spriteRef = AssetRef_s<SpriteData>(String("Sprites/coin"));
    sprite->scale = 0.5f;
    auto button = std::make_shared<Insertable::Button>();
    button->buttonAction = ActionEnum::actionCount;
    button->controllerId = 2;
    button->display = ButtonDisplayEnum::forceButton;
    button->scale = 3.0f;
    // The records are held as pointers to the base, so both kinds are handed to the round trip as
    // Insertable and not as their own class.
    for (const std::shared_ptr<Insertable>& record : {std::shared_ptr<Insertable>(std::make_shared<Insertable::Sprite>()),
                                                      std::shared_ptr<Insertable>(std::make_shared<Insertable::Button>()),
                                                      std::shared_ptr<Insertable>(sprite), std::shared_ptr<Insertable>(button)}) {
        // Dereferencing gives the dynamic type, so the trace names the concrete kind.
        SCOPED_TRACE(typeid(*record).name());
        expect_round_trip(record);
    }
}

TEST_F(GuiTextRecords, InsertableBytesPutTheKindPartBeforeTheScale)
{
    // 12 opens field 2, the button's kind number, with 0F for 15 bytes: 08 00 takes two, the
    // controller id -1 takes eleven as tag 10 and a ten-byte varint, and 18 00 takes two. The
    // scale of the base follows as 1D and the float 1.0.
    EXPECT_EQ(to_hex(proto_write(std::shared_ptr<Insertable>(std::make_shared<Insertable::Button>()))),
              "12 0F 08 00 10 FF FF FF FF FF FF FF FF FF 01 18 00 1D 00 00 80 3F");
    EXPECT_EQ(to_hex(proto_write(std::shared_ptr<Insertable>(std::make_shared<Insertable::Sprite>()))),
              "0A 04 0A 02 0A 00 1D 00 00 80 3F");
    // An empty kind part is enough to create the button, and the fields absent from the bytes keep
    // their defaults.
    const auto button = std::dynamic_pointer_cast<Insertable::Button>(read_insertable("12 00"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->controllerId, -1);
    EXPECT_EQ(button->scale, 1.0f);
}

TEST_F(GuiTextRecords, AnInsertableWithoutItsKindPartFirstCannotBeCreated)
{
    // In turn: no bytes, a scale alone, a scale ahead of the sprite part, and an unlisted field 4
    // ahead of the button part. The last two show that a kind part coming later does not help.
    for (const char* hex : {"", "1D 00 00 80 3F", "1D 00 00 80 3F 0A 00", "20 01 12 00"}) {
        SCOPED_TRACE(hex);
        EXPECT_EQ(test_support::message_of<FormatException>([&] { read_insertable(hex); }),
                  "No parameterless constructor found for GuiTextData+Insertable");
    }
}

TEST_F(GuiTextRecords, TextEffectsAndPatterns)
{
    const std::string defaultFx = "0A 09 08 00 10 00 18 00 20 FF 01 12 0A 0D 00 00 00 40 15 00 00 00 40 1D 00 00 00 40 20 00 28 00";
    EXPECT_EQ(to_hex(proto_write(std::make_shared<GuiTextData::TextFx>())), defaultFx);
    // Empty input gives a record at its defaults, not null, so writing it back yields the same
    // bytes.
    EXPECT_EQ(to_hex(proto_write(proto_read<std::shared_ptr<GuiTextData::TextFx>>(""))), defaultFx);

    auto fx = std::make_shared<GuiTextData::TextFx>();
    fx->color = Color_s::orange;
    // Zeros matter here. The defaults of these floats are 2.0, so a zero left out when writing
    // would come back as 2.0.
    fx->distance = {0.0f, 4.0f};
    fx->blur = 0.0f;
    fx->outline = true;
    fx->additive = true;
    expect_round_trip(fx);

    auto pattern = std::make_shared<GuiTextData::Pattern>();
    // The default bytes hold an empty texture reference, a pair of 1.0 floats and a pair of 0.0
    // floats; the zero pair is written out in full.
    EXPECT_EQ(to_hex(proto_write(pattern)),
              "0A 02 0A 00 12 0A 0D 00 00 80 3F 15 00 00 80 3F 1A 0A 0D 00 00 00 00 15 00 00 00 00");
    pattern->texture = AssetRef_s<TextureProxy>(String("Tex/stripes"));
    pattern->offset = {1.0f, 2.0f};
    expect_round_trip(pattern);
}

TEST_F(GuiTextRecords, ArraysOfTextRecordsSkipNullElementsAndAnEmptyArrayWritesNothing)
{
    auto text = std::make_shared<GuiTextData>();
    // An empty array, not a null one. Since nothing is written for it, the reader cannot tell the
    // two apart and the field comes back null.
    text->fxArray = Array<std::shared_ptr<GuiTextData::TextFx>>(0);
    text->imageArray = {nullptr, std::make_shared<Insertable::Sprite>()};
    const std::string bytes = proto_write(std::shared_ptr<GuiNodeData>(text));
    const auto back = std::dynamic_pointer_cast<GuiTextData>(proto_read<std::shared_ptr<GuiNodeData>>(bytes));
    EXPECT_TRUE(back->fxArray.is_null());
    // Two elements went in and one comes back: the null is dropped, and the sprite moves from
    // index 1 to index 0.
    ASSERT_EQ(back->imageArray.Length(), 1);
    EXPECT_NE(std::dynamic_pointer_cast<Insertable::Sprite>(back->imageArray[0]), nullptr);
}

}  // namespace
