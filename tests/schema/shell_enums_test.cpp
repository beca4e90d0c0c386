// The declared values of the shell's shared enumerations: the last declared
// value (count included) passes both ways, the next one and undeclared gaps
// fail, inside a record and written on their own.
#include "persistence/proto_registration.h"
#include "persistence/type_definition.h"
#include "persistence/record_types.h"
#include "schema/schema_types.h"
#include "persistence/type_definition.h"
#include "persistence/proto_types.h"
#include "persistence/type_definition.h"
#include "schema/collision_box_enum.h"
#include "schema/detail_enum.h"
#include "schema/game_pad_enums.h"
#include "schema/keyboard_key_enum.h"
#include "schema/platform_enums.h"
#include "schema/render_layer_enum.h"
#include "schema/text_align_enums.h"
#include "support/proto_bytes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One member of each enumeration, so that values are read the way records
// read them.
struct ShellEnumHolder {
    // Each member starts at a declared value. Writing a holder checks all ten members, so an
    // undeclared start value would make the accepted cases throw as well.
    KeyboardKeyEnum key = KeyboardKeyEnum::None;
    GamePadButtonEnum button = GamePadButtonEnum::none;
    GamePadDisplayTypeEnum display = GamePadDisplayTypeEnum::XboxOne;
    PlatformEnum platform = PlatformEnum::Computer;
    xna::GraphicApiEnum api = xna::GraphicApiEnum::Default;
    TextAlignEnum align = TextAlignEnum::left;
    TextVAlignEnum vAlign = TextVAlignEnum::top;
    CollisionBoxEnum box = CollisionBoxEnum::hit;
    RenderLayerEnum layer = RenderLayerEnum::behindGround;
    DetailEnum detail = DetailEnum::auto_;
};

}  // namespace

// These numbers are repeated in the field column of the case table and go into the hand-built
// bytes. Renumbering a member here without changing its cases would compare the wrong field.
KEX_STRUCT(ShellEnumHolder,
    KEX_FIELD(1, key),
    KEX_FIELD(2, button),
    KEX_FIELD(3, display),
    KEX_FIELD(4, platform),
    KEX_FIELD(5, api),
    KEX_FIELD(6, align),
    KEX_FIELD(7, vAlign),
    KEX_FIELD(8, box),
    KEX_FIELD(9, layer),
    KEX_FIELD(10, detail))
KEX_DEFINE_TYPES(ShellEnumHolder)

namespace {

// The holder is registered along with the persistence and schema types before each test. With two
// tests in one process the registrations run twice, so they have to tolerate being repeated.
class ShellEnums : public testing::Test {
protected:
    void SetUp() override
    {
        register_persistence_record_types();
        register_schema_record_types();
        register_persistence_proto_types();
        register_schema_proto_types();
        register_proto_types<ShellEnumHolder>();
    }
};

// The field and value build the expected bytes, set puts the same value into a holder, and
// declared chooses whether both directions must succeed or both must throw.
struct EnumCase {
    const char* name;
    int32_t field;
    int32_t value;
    bool declared;
    // A common signature lets setters for different enumeration types stand in one table.
    std::function<void(ShellEnumHolder&, int32_t)> set;
};

// The member pointer is a template argument, so each instantiation is an ordinary function that
// needs no captured state.
template <class E, E ShellEnumHolder::*Member>
void set_member(ShellEnumHolder& holder, int32_t value)
{
    // The cast does no checking, which is how undeclared values such as 1 for TextAlignEnum get
    // into a record at all.
    holder.*Member = static_cast<E>(value);
}

// Builds one field as it stands in a message: a key with wire type 0, then the value in groups of
// seven bits, lowest first. Field 1 with 226 gives 08 E2 01: the low seven bits are 0x62, marked
// with 0x80 as continued, and 1 is left over.
std::string varint_field(int32_t field, int32_t value)
{
    std::string bytes = proto_bytes({field << 3});
    // The unsigned copy makes the shift bring in zeros, so the loop ends for negative values too:
    // -1 becomes FF FF FF FF 0F.
    for (uint32_t v = static_cast<uint32_t>(value); ; v >>= 7) {
        if (v < 0x80) { bytes.push_back(static_cast<char>(v)); break; }
        bytes.push_back(static_cast<char>((v & 0x7F) | 0x80));
    }
    return bytes;
}

TEST_F(ShellEnums, OnlyDeclaredValuesAreWrittenAndRead)
{
    using H = ShellEnumHolder;
    // Accepted values are paired with refused neighbours, such as 15 and 16 for the button. For
    // enumerations with gaps a value inside the range is tried as well: TextAlignEnum accepts 0,
    // 2, 4 and 8 but not 1.
    const EnumCase cases[] = {
        {"GamePadButtonEnum count", 2, 15, true, set_member<GamePadButtonEnum, &H::button>},
        {"GamePadButtonEnum past count", 2, 16, false, set_member<GamePadButtonEnum, &H::button>},
        {"CollisionBoxEnum count", 8, 6, true, set_member<CollisionBoxEnum, &H::box>},
        {"CollisionBoxEnum past count", 8, 7, false, set_member<CollisionBoxEnum, &H::box>},
        {"TextAlignEnum left", 6, 0, true, set_member<TextAlignEnum, &H::align>},
        {"TextAlignEnum 1", 6, 1, false, set_member<TextAlignEnum, &H::align>},
        {"TextAlignEnum center", 6, 2, true, set_member<TextAlignEnum, &H::align>},
        {"TextAlignEnum right", 6, 4, true, set_member<TextAlignEnum, &H::align>},
        {"TextAlignEnum justify", 6, 8, true, set_member<TextAlignEnum, &H::align>},
        {"TextVAlignEnum bottom", 7, 32, true, set_member<TextVAlignEnum, &H::vAlign>},
        {"TextVAlignEnum 8", 7, 8, false, set_member<TextVAlignEnum, &H::vAlign>},
        {"KeyboardKeyEnum OemBackslash", 1, 226, true, set_member<KeyboardKeyEnum, &H::key>},
        {"KeyboardKeyEnum OemClear", 1, 254, true, set_member<KeyboardKeyEnum, &H::key>},
        {"KeyboardKeyEnum 1", 1, 1, false, set_member<KeyboardKeyEnum, &H::key>},
        {"KeyboardKeyEnum 255", 1, 255, false, set_member<KeyboardKeyEnum, &H::key>},
        {"GamePadDisplayTypeEnum Switch", 3, 2, true, set_member<GamePadDisplayTypeEnum, &H::display>},
        {"GamePadDisplayTypeEnum 3", 3, 3, false, set_member<GamePadDisplayTypeEnum, &H::display>},
        {"PlatformEnum Switch", 4, 3, true, set_member<PlatformEnum, &H::platform>},
        {"PlatformEnum 4", 4, 4, false, set_member<PlatformEnum, &H::platform>},
        {"GraphicApiEnum GMNX", 5, 4, true, set_member<xna::GraphicApiEnum, &H::api>},
        {"GraphicApiEnum 5", 5, 5, false, set_member<xna::GraphicApiEnum, &H::api>},
        {"RenderLayerEnum count", 9, 4, true, set_member<RenderLayerEnum, &H::layer>},
        {"RenderLayerEnum past count", 9, 5, false, set_member<RenderLayerEnum, &H::layer>},
        {"DetailEnum isNotDetail", 10, 2, true, set_member<DetailEnum, &H::detail>},
        {"DetailEnum 3", 10, 3, false, set_member<DetailEnum, &H::detail>},
        {"negative", 2, -1, false, set_member<GamePadButtonEnum, &H::button>},
    };
    for (const EnumCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new holder for each case keeps the value set by one case, perhaps an undeclared one,
        // out of the next.
        ShellEnumHolder holder;
        c.set(holder, c.value);
        if (c.declared) {
            const std::string bytes = proto_write(holder);
            EXPECT_NE(bytes.find(varint_field(c.field, c.value)), std::string::npos);
            // The message holds just the field under test, so the other nine members must keep
            // their initial values. Writing the result again and comparing all bytes checks those
            // members together with the one that was read.
            ShellEnumHolder back = proto_read<ShellEnumHolder>(varint_field(c.field, c.value));
            EXPECT_EQ(proto_write(back), bytes);
        } else {
            // The write yields no bytes to read back when it throws, so the reading side gets a
            // hand-built field with the same value.
            EXPECT_ANY_THROW(proto_write(holder));
            EXPECT_ANY_THROW(proto_read<ShellEnumHolder>(varint_field(c.field, c.value)));
        }
    }
}

TEST_F(ShellEnums, AValueOnItsOwnIsField1)
{
    // 0x08 is the key of field 1 as a varint and 0x0F is 15, the same count value that the table
    // above accepts inside a record.
    EXPECT_EQ(proto_write(GamePadButtonEnum::count), proto_bytes({0x08, 0x0F}));
    EXPECT_EQ(proto_write(KeyboardKeyEnum::OemBackslash), proto_bytes({0x08, 0xE2, 0x01}));
    EXPECT_EQ(proto_write(TextVAlignEnum::middle), proto_bytes({0x08, 0x10}));
    EXPECT_ANY_THROW(proto_write(static_cast<TextAlignEnum>(1)));
}

}  // namespace
