// GUI component records: every kind declared so far at its constructor values
// and populated, through the component root; their bytes and reading rules.
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_sprite_components.h"
#include "schema/gui/gui_text_components.h"
#include "schema/record_checks.h"
#include "support/thrown_message.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using schema_checks::expect_round_trip;
using test_support::message_of;
using Component = std::shared_ptr<GuiComponentData>;

// Checks that GUI component records survive being written to wire bytes and read back through a
// pointer to their abstract base. A component goes out as one length-delimited part whose field
// number names the concrete kind, and the reader picks the class from that part. One populated
// list feeds the round-trip test, which also derives the default records from it, while the later
// tests feed hand-written hex to the reader to pin its rules for missing, repeated, partial and
// unknown fields. The helpers convert between hex and components, so each expected byte can be
// read in the test itself.
class GuiComponentRecords : public schema_checks::SchemaRecords {};

// T has to be named by the caller, since it cannot be deduced from a lambda passed as a
// std::function; naming it also settles what auto& means in the fill lambdas. Without a fill the
// record keeps its constructor values, and the result is converted to the base pointer.
template <class T>
Component make(std::function<void(T&)> fill = nullptr)
{
    auto record = std::make_shared<T>();
    if (fill) fill(*record);
    return record;
}

// The parameter is the base pointer, so writing starts at the root and the kind part is included
// in the bytes.
std::string write_component(const Component& component)
{
    return to_hex(proto_write(component));
}

// The result has the base type, so tests cast it down to reach a kind's own members; a null after
// the cast means that another kind was created.
Component read_component(const std::string& hex)
{
    return proto_read<Component>(hex_bytes(hex));
}

AssetRef_s<GuiNodeData> layout(const char* path)
{
    return AssetRef_s<GuiNodeData>(String(path));
}

// Each kind populated with every member away from its constructor value.
std::vector<Component> populated_components()
{
    // A new kind needs one entry here to be covered both populated and at its defaults. Zero,
    // false and empty values below are deliberate where the constructor sets something else: a
    // reader that dropped them would bring the constructor's value back.
    return {
        make<GuiSetTextToValueData>([](auto& c) { c.value = GuiValueEnum::menuEntrySprite2; }),
        make<GuiSetTimerData>([](auto& c) { c.value = GuiValueEnum::screenTime; }),
        make<GuiShowDisplayableNameData>([](auto& c) {
            c.playerIdFromSlotContext = true;
            c.displayPing = true;
        }),
        make<GuiSetPlayerNumberTextData>([](auto& c) { c.screenOrder = -3; }),
        make<GuiSetLockedTextData>([](auto& c) {
            c.lockedText = "LOCKED";
            c.colorize = Color_s::blacken;
        }),
        make<GuiForceTextLanguageData>(),
        make<GuiMultiTextData>(),
        make<GuiOneChildByPlayerData>([](auto& c) {
            c.guiNodeRef = layout("GUI/hud_player");
            // Both this flag and isHud are true after construction, so false is the value that has
            // to be written out explicitly.
            c.hideIfDead = false;
            c.isHud = false;
            c.isArrow = true;
            c.isSurvivalResults = true;
        }),
        make<GuiOneChildByMenuEntryData>([](auto& c) {
            c.guiNodeRef = layout("GUI/entry");
            c.extraSpacing = 4.0f;
            c.subMenuId = -1;
            c.layout = GuiOneChildByMenuEntryData::LayoutEnum::count;
            c.controllerId = 2;
            c.gridSize = {4, 2};
            // The constructor leaves this array null. The 0 element checks that a zero inside an
            // array is kept and not dropped as a default.
            c.emptySlotArray = {0, 5};
        }),
        make<GuiExtraLifeBarsData>([](auto& c) {
            c.guiNodeRef = layout("GUI/bar");
            c.offset = {0.0f, -8.0f};
            c.colorArray = {Color_s::red, Color_s::yellow};
        }),
        make<GuiOneScrollableChildByMenuEntryData>([](auto& c) {
            c.guiNodeRef = layout("GUI/row");
            c.scrollSpeed = 0.0f;
            c.scrollCurveType = CurveKeyTypeEnum::count;
            c.verticalElementCount = 6;
        }),
        make<GuiNodeSpawnerData>([](auto& c) { c.guiNodeRef = layout("GUI/spawned"); }),
        make<GuiPlayerNodeData>([](auto& c) {
            c.guiNodeRef = layout("GUI/slot");
            c.spaceWidth = 1200.0f;
            c.count = 4;
        }),
        make<GuiMovestarsData>([](auto& c) {
            c.guiNodeRef = layout("GUI/star");
            c.offset = {20.0f, 0.0f};
            c.gainDuration = 10;
            c.spendDuration = 5;
            c.easing = CurveKeyTypeEnum::elasticEaseOut;
            c.max = 5;
        }),
        make<GuiOneChildPerBossData>([](auto& c) {
            c.guiNodeRef = layout("GUI/boss");
            c.guiNodeRefSurvival = layout("GUI/boss_survival");
        }),
        make<GuiOneChildPerObjectiveData>([](auto& c) {
            c.guiNodeRef = layout("GUI/objective");
            c.verticalSpacing = 2.0f;
            // An empty reference replaces the constructor's "GUI/Fonts/fntMenusLight", so the
            // emptiness itself must reach the bytes.
            c.fontWhenDone = AssetRef_s<MetaFont>();
            c.fxColorWhenDone = Color_s::transparent;
            c.stampDuration = 0;
            c.stampAmount = 1.0f;
            c.tutorialTextBoxName = "hint";
        }),
        make<GuiOneChildPerCommandData>([](auto& c) {
            c.guiNodeRef = layout("GUI/command");
            c.maxDisplayed = 8;
            c.verticalSpacing = 0.5f;
            c.totalFadeOut = 1.0f;
            c.moveNudge = 1.0f;
            c.moveEasing = 1.0f;
            c.moveLatency = 0;
        }),
        make<GuiOneChildByBonusData>([](auto& c) {
            c.guiNodeRef = layout("GUI/bonus");
            c.extraSpacing = Vec2::down;
            c.fromResults = true;
            c.altMovesNotBonus = true;
        }),
        make<GuiMultiChildrenData>([](auto& c) {
            c.guiNodeRef = layout("GUI/child");
            c.extraSpacing = -1.0f;
            c.layout = GuiMultiChildrenData::LayoutEnum::grid;
            c.gridSize = {1, 1};
        }),
        make<GuiSetSpriteFillData>([](auto& c) {
            c.valueMin = GuiValueEnum::zero;
            c.valueMax = GuiValueEnum::characterMaxLife;
        }),
        make<GuiStretchedSpriteData>([](auto& c) { c.spriteRef = AssetRef_s<SpriteData>(String("Sprites/frame")); }),
        make<GuiSetSpriteToValueData>([](auto& c) { c.value = GuiValueEnum::characterPortrait; }),
        make<GuiMultiSpriteData>([](auto& c) {
            // The second reference is empty and must still come back as an element, or the array
            // would shrink from two to one.
            c.spriteDataArray = {AssetRef_s<SpriteData>(String("F/1")), AssetRef_s<SpriteData>()};
            // The constructor's value is 60, so a 0 that went unwritten would read back as 60.
            c.frameRate = 0.0f;
            c.offset = -2;
        }),
        make<GuiAnimatedSpriteSpawnerData>([](auto& c) { c.dataRef = AssetRef_s<AnimatedSpriteData>(String("Anims/fx")); }),
        make<GuiSetAnimatedSpriteForPlayerSelectionData>([](auto& c) { c.animationName = "win"; }),
        make<GuiSetAvatarTextureData>(),
        make<GuiSetCutsceneFrameData>([](auto& c) { c.value = GuiValueEnum::stage; }),
        make<GuiSetButtonData>([](auto& c) { c.value = GuiValueEnum::currentInputButton; }),
        make<GuiSetButtonFromMenuentryData>(),
        make<GuiSetSpriteRorateAlphaData>([](auto& c) {
            c.baseValue = 1.5f;
            c.roationSpeed = -3.0f;
        }),
    };
}

TEST_F(GuiComponentRecords, EveryKindAtItsDefaultsAndPopulatedComesBackEqualAndCopiesShareNothing)
{
    for (const Component& populated : populated_components()) {
        SCOPED_TRACE(typeid(*populated).name());
        // Creates a fresh record from the runtime type of the populated one, which gives the same
        // kind at its constructor values without a second list to maintain. The type must be the
        // concrete one, because the abstract base cannot be created.
        expect_round_trip(Component(unbox<Component>(reflection::create_instance(box(populated).type()))));
        expect_round_trip(populated);
    }
}

TEST_F(GuiComponentRecords, KindPartsAndTheirBytes)
{
    // The hex serves twice, as the expected output of the writer and as the input of the reader.
    struct Case {
        Component component;
        const char* hex;
    };
    // Each text starts with the kind's tag, a varint of field number times 8 plus wire type 2,
    // then the length. C2 05 is 66 + 5 * 128 = 706, which is field 88, and 00 is an empty body.
    // Zeros, false flags and empty texts are written, while null texts and null arrays leave no
    // bytes. In the last case subMenuId = -1 takes ten varint bytes, because it is sign-extended
    // to 64 bits, and the body adds up to 1E, or 30 bytes.
    const Case cases[] = {
        {make<GuiMultiTextData>(), "C2 05 00"},
        {make<GuiForceTextLanguageData>(), "F2 04 00"},
        {make<GuiSetAvatarTextureData>(), "D2 03 00"},
        {make<GuiSetButtonFromMenuentryData>(), "9A 05 00"},
        {make<GuiNodeSpawnerData>(), "B2 01 04 0A 02 0A 00"},
        {make<GuiStretchedSpriteData>(), "2A 04 0A 02 0A 00"},
        {make<GuiSetTextToValueData>(), "0A 02 08 00"},
        {make<GuiShowDisplayableNameData>(), "F2 01 04 08 00 10 00"},
        {make<GuiSetLockedTextData>(), "EA 04 0E 12 0C 08 FF 01 10 FF 01 18 FF 01 20 FF 01"},
        {make<GuiSetPlayerNumberTextData>([](auto& c) { c.screenOrder = 3; }), "92 03 02 08 03"},
        {make<GuiSetSpriteFillData>(), "1A 04 08 00 10 00"},
        {make<GuiSetAnimatedSpriteForPlayerSelectionData>([](auto& c) { c.animationName = ""; }), "82 03 02 12 00"},
        {make<GuiOneChildByMenuEntryData>([](auto& c) { c.subMenuId = -1; }),
         "22 1E 0A 02 0A 00 15 00 00 00 00 18 FF FF FF FF FF FF FF FF FF 01 20 00 28 00 32 04 08 03 10 03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(write_component(c.component), c.hex);
        // Reading the same bytes back catches a member whose number differs between writer and
        // reader.
        EXPECT_TRUE(reflection::deep_equals(read_component(c.hex), c.component));
    }
}

TEST_F(GuiComponentRecords, MessagesWithoutAKindPartFirstCannotCreateTheAbstractComponent)
{
    // In turn: no bytes at all, field 17 alone, field 17 ahead of the valid kind part 88, and
    // field 95 as a plain number. The third shows that a valid kind part does not help once
    // another field has come first.
    for (const char* hex : {"", "8A 01 00", "8A 01 00 C2 05 00", "F8 05 01"}) {
        SCOPED_TRACE(hex);
        EXPECT_EQ(message_of<FormatException>([&] { read_component(hex); }),
                  "No parameterless constructor found for GuiComponentData");
    }
    // After the kind part, numbers of no kind are skipped; a second part of
    // the same kind merges into the record.
    const auto merged = std::dynamic_pointer_cast<GuiShowDisplayableNameData>(
        read_component("F2 01 02 08 01 8A 01 00 F2 01 02 10 01"));
    // Stops the test here on a null, since the next lines dereference the pointer.
    ASSERT_NE(merged, nullptr);
    // This flag comes from the first part and displayPing from the second. Had the second part
    // started a new record, this one would be back at false.
    EXPECT_TRUE(merged->playerIdFromSlotContext);
    EXPECT_TRUE(merged->displayPing);
}

TEST_F(GuiComponentRecords, AbsentMembersKeepTheConstructorsValues)
{
    // Kind part 2 with a two-byte body that sets field 4, isArrow, and nothing else.
    const auto player = std::dynamic_pointer_cast<GuiOneChildByPlayerData>(read_component("12 02 20 01"));
    EXPECT_TRUE(player->hideIfDead);
    EXPECT_TRUE(player->isHud);
    EXPECT_TRUE(player->isArrow);
    EXPECT_EQ(std::dynamic_pointer_cast<GuiOneChildPerObjectiveData>(read_component("CA 05 00"))->fontWhenDone.Path(),
              "GUI/Fonts/fntMenusLight");
    EXPECT_EQ(std::dynamic_pointer_cast<GuiMovestarsData>(read_component("DA 03 00"))->max, 3);
    EXPECT_EQ(std::dynamic_pointer_cast<GuiMultiSpriteData>(read_component("C2 02 00"))->frameRate, 60.0f);
    // Members of a kind without members are skipped.
    EXPECT_NE(std::dynamic_pointer_cast<GuiMultiTextData>(read_component("C2 05 02 08 01")), nullptr);
}

// A struct member is decoded over the value it already holds, so fields missing from its bytes
// keep what the constructor put there. An array element has no earlier value and begins with all
// fields zero.
TEST_F(GuiComponentRecords, ValueMembersMergeAndArrayElementsStartFromZero)
{
    // gridSize holding only x = 5.
    const auto entry = std::dynamic_pointer_cast<GuiOneChildByMenuEntryData>(read_component("22 04 32 02 08 05"));
    // The constructor's grid is 3 by 3, so y stays 3.
    EXPECT_EQ(entry->gridSize, IntVec2(5, 3));
    // fxColorWhenDone holding only r = 7 keeps the black's alpha.
    const auto objective = std::dynamic_pointer_cast<GuiOneChildPerObjectiveData>(read_component("CA 05 04 22 02 08 07"));
    EXPECT_EQ(objective->fxColorWhenDone, Color_s(7, 0, 0, 255));
    // extraSpacing holding only y = 1 keeps x = 1.
    const auto bonus = std::dynamic_pointer_cast<GuiOneChildByBonusData>(read_component("E2 05 07 12 05 15 00 00 80 3F"));
    EXPECT_EQ(bonus->extraSpacing, Vec2(1.0f, 1.0f));
    // A colour element holding only r = 7 starts from all zero.
    const auto bars = std::dynamic_pointer_cast<GuiExtraLifeBarsData>(read_component("62 04 1A 02 08 07"));
    ASSERT_EQ(bars->colorArray.Length(), 1);
    EXPECT_EQ(bars->colorArray[0], Color_s(7, 0, 0, 0));
}

TEST_F(GuiComponentRecords, NumberArraysReadPackedOrNotAndEachRunReplaces)
{
    // Returns the array itself, so that a null array and an empty one can be told apart.
    const auto read_slots = [](const char* hex) {
        return std::dynamic_pointer_cast<GuiOneChildByMenuEntryData>(read_component(hex))->emptySlotArray;
    };
    // Tag 38 is field 7 with one number per tag; tag 3A in the next text is the same field as one
    // packed block of two bytes. Both must give 5, 7.
    const auto separate = read_slots("22 04 38 05 38 07");
    const auto packed = read_slots("22 04 3A 02 05 07");
    ASSERT_EQ(packed.Length(), 2);
    EXPECT_TRUE(reflection::deep_equals(separate, packed));
    EXPECT_EQ(packed[1], 7);
    // A packed block of length zero still counts as the field being present, so the array is empty
    // but not null. Without field 7, as in "22 00" below, it stays null.
    const auto empty = read_slots("22 02 3A 00");
    EXPECT_FALSE(empty.is_null());
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_TRUE(read_slots("22 00").is_null());
    // Field 5 (28 01) interrupts the run 5, 7. The 9 after it starts a new run, which replaces the
    // earlier numbers instead of extending them.
    const auto later = read_slots("22 08 38 05 38 07 28 01 38 09");
    ASSERT_EQ(later.Length(), 1);
    EXPECT_EQ(later[0], 9);

    // Reference arrays: the later run alone stays.
    const auto sprites = std::dynamic_pointer_cast<GuiMultiSpriteData>(
        read_component("C2 02 0C 0A 03 0A 01 41 18 01 0A 03 0A 01 42"))->spriteDataArray;
    // Field 3 (18 01) sits between the elements "A" and "B" and ends the first run.
    ASSERT_EQ(sprites.Length(), 1);
    EXPECT_EQ(sprites[0].Path(), "B");
}

TEST_F(GuiComponentRecords, NullAndEmptyTextsStayApart)
{
    auto objective = std::make_shared<GuiOneChildPerObjectiveData>();
    // A text left null by the constructor must not turn into an empty one on the way through the
    // bytes.
    EXPECT_TRUE(std::dynamic_pointer_cast<GuiOneChildPerObjectiveData>(proto_read<Component>(proto_write(Component(objective))))
                    ->tutorialTextBoxName.is_null());
    objective->tutorialTextBoxName = "";
    const std::string bytes = proto_write(Component(objective));
    // 52 is field 10 with wire type 2 and 00 its length. A search is enough here because the
    // constructor values of other members are written around it.
    EXPECT_NE(to_hex(bytes).find("52 00"), std::string::npos);
    const auto back = std::dynamic_pointer_cast<GuiOneChildPerObjectiveData>(proto_read<Component>(bytes));
    EXPECT_FALSE(back->tutorialTextBoxName.is_null());
    EXPECT_EQ(back->tutorialTextBoxName, "");
}

}  // namespace
