// The visibility, colour, blink, motion and placement component kinds and
// their nested records: every kind at its constructor values and populated,
// their kind parts' bytes and their reading rules.
#include "schema/gui/gui_blink_components.h"
#include "schema/gui/gui_color_components.h"
#include "schema/gui/gui_motion_components.h"
#include "schema/gui/gui_placement_components.h"
#include "schema/gui/gui_visibility_components.h"
#include "schema/record_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using schema_checks::expect_round_trip;
using Component = std::shared_ptr<GuiComponentData>;

class GuiComponentKinds : public schema_checks::SchemaRecords {};

// Builds a record with its constructor's values and then lets `fill` change it. T is named at each
// call, which gives the generic lambdas their parameter type; without a `fill` the record keeps
// its initial values.
template <class T>
std::shared_ptr<T> make(std::function<void(T&)> fill = nullptr)
{
    auto record = std::make_shared<T>();
    if (fill) fill(*record);
    return record;
}

// The component message of kind `kind` whose kind part holds `partHex`.
std::string component_hex(int32_t kind, const std::string& partHex)
{
    // The part is turned into bytes before the header is written, because its length comes first
    // in the message. Kind 29 gives 29 << 3 | 2 = 234, written EA 01, and kind 79 gives 634,
    // written FA 04. The result is hex text again, so the caller can compare it or convert it
    // back.
    std::string bytes;
    const auto varint = [&](uint32_t value) {
        for (; value >= 0x80; value >>= 7) bytes.push_back(static_cast<char>((value & 0x7F) | 0x80));
        bytes.push_back(static_cast<char>(value));
    };
    const std::string part = hex_bytes(partHex);
    varint(static_cast<uint32_t>(kind) << 3 | 2);
    varint(static_cast<uint32_t>(part.size()));
    return to_hex(bytes + part);
}

// The reverse of component_hex: it strips the kind number and the length and returns what follows.
// Both are varints, whose bytes have the high bit set except for the last, so each loop stops on
// the last byte and the increment steps past it. It relies on the kind part being the first and
// only field of the message; for B2 05 00 the result is empty.
std::string part_hex(const Component& component)
{
    const std::string bytes = proto_write(component);
    size_t header = 0;
    while (static_cast<uint8_t>(bytes[header]) & 0x80) ++header;  // the kind number
    ++header;
    while (static_cast<uint8_t>(bytes[header]) & 0x80) ++header;  // the length
    ++header;
    return to_hex(bytes.substr(header));
}

// Reads through the component base type, as stored data is read, and then checks that the kind
// number gave a T. A wrong kind is reported and null returned, while an exception from reading
// passes to the caller, which the test of a blink of another kind needs.
template <class T>
std::shared_ptr<T> read_part(int32_t kind, const std::string& partHex)
{
    const auto component = proto_read<Component>(hex_bytes(component_hex(kind, partHex)));
    auto typed = std::dynamic_pointer_cast<T>(component);
    EXPECT_NE(typed, nullptr);
    return typed;
}

// Colour and scale vary so that the selected, unselected and validated styles can be told apart
// after reading. The remaining values are the same in each, which is enough to show they are
// stored.
GuiHighlightIfSelectedData::SelectionStyle_s style(Color_s color, float scale)
{
    GuiHighlightIfSelectedData::SelectionStyle_s s;
    s.color = color;
    s.fxColor = Color_s::green;
    s.scale = scale;
    s.font = AssetRef_s<MetaFont>(String("GUI/Fonts/FntBig"));
    s.blink = {2.0f, 0.5f, 3.0f};
    return s;
}

// One entry for each component kind covered here. A new kind needs an entry and a higher count in
// the round-trip test. Kinds built without a lambda are compared at their initial values alone.
std::vector<Component> populated_components()
{
    return {
        make<GuiHideIftrueData>([](auto& c) {
            c.value = {GuiValueEnum::isModeArcade, GuiValueEnum::characterNameHud};
            c.anyOf = false;
        }),
        make<GuiHideIfFalseData>([](auto& c) {
            c.value = {GuiValueEnum::menuEntrySprite2};
            c.anyOf = false;
        }),
        make<GuiHideIfNotSelectedData>([](auto& c) { c.playerNum = 2; }),
        make<GuiHideIfNotCharacterValidatedData>(),
        make<GuiHideIfData>([](auto& c) { c.condition = GuiHideIfData::ConditionEnum::count; }),
        make<GuiHideIfUnassignedData>(),
        make<GuiHideIfNotValidatedData>([](auto& c) { c.playerNum = -1; }),
        make<GuiShowOnEventData>([](auto& c) {
            c.eventType = UiEventTypeEnum::comboScore;
            c.displayTime = 30;
            c.displayTimeAddedValue = GuiValueEnum::characterLife;
            c.displayTimeAddedMax = 60;
            // The initial value is 1100, so this zero has to be written: if zeros were left out,
            // it would read back as 1100.
            c.addedValueAtMaxAdddedTime = 0;
        }),
        make<GuiHideIfVisibleData>([](auto& c) { c.nodeNameArray = {String("pause"), String("")}; }),
        make<GuiHideIfValueData>([](auto& c) {
            // One condition is filled and the other left as constructed, so the array must keep
            // both its length and its order. The filled one also uses the enum's `count`, which
            // has to be accepted as a stored value.
            c.conditionArray = {make<GuiHideIfValueData::Condition>([](auto& k) {
                                    k.value1 = GuiValueEnum::bossCount;
                                    k.condition = GuiHideIfValueData::ConditionEnum::count;
                                    k.value2 = 2.5f;
                                }),
                                make<GuiHideIfValueData::Condition>()};
        }),
        make<GuiSetColorData>([](auto& c) { c.value = Color_s::pink; }),
        make<GuiColorSwitchData>([](auto& c) {
            c.colorStateArray = {make<GuiColorSwitchData::ColorState>([](auto& s) {
                s.value = GuiValueEnum::isMaster;
                s.color = Color_s::cyan;
            })};
        }),
        make<GuiChallengeStarColorData>([](auto& c) {
            c.starId = 2;
            c.winnableColor = Color_s::green;
            c.failedColor = Color_s::red;
        }),
        make<GuiSetColorIfSelectedData>([](auto& c) {
            c.defaultColors = false;
            c.playerNum = -1;
            c.highlighted = Color_s::grey;
            c.selected = Color_s::white;
            c.usePlayerSlotContext = true;
        }),
        make<GuiSetColorIfMenuEntryIsSelectedData>([](auto& c) {
            c.selectedColor = Color_s::white;
            c.unselectedColor = Color_s::grey;
            c.inactive = Color_s::blacken;
        }),
        make<GuiSetColorToCharSelectionData>([](auto& c) {
            c.onlyIfSelected = true;
            // Zero differs from the initial strength of 1.0, so it tests that a zero float is
            // stored too.
            c.strength = 0.0f;
            c.lockedTint = Color_s::grey;
            c.onlyIfLocked = true;
        }),
        make<GuiSetColorToControllerData>([](auto& c) {
            c.controllerId = -1;
            c.onlyIfConnected = true;
            c.colorIfDisconnected = Color_s::lightGrey;
        }),
        make<GuiSetColorToBestComboData>(),
        make<GuiBlinkData>([](auto& c) {
            c.speed = 4.0f;
            c.bias = 0.5f;
            c.smooth = 2.0f;
            c.maxBlinkCount = 3;
            c.feedback = AssetRef_s<FeedbackData>(String("Feedbacks/blink"));
            c.globalTimer = true;
            c.affectTextFx = true;
            c.isGo = true;
        }),
        make<GuiBlinkIfSelectedData>([](auto& c) {
            c.blinkDepth = 1.0f;
            c.blinSpeed = 0.0f;
            c.useScrollMenuSelectedItem = true;
            c.spinnerId = 7;
        }),
        make<GuiHighlightIfSelectedData>([](auto& c) {
            c.menuEntryId = 3;
            // The three styles get different colours and scales, so a mix-up between their fields
            // would show in the comparison.
            c.selected = style(Color_s::red, 1.25f);
            c.unselected = style(Color_s::blue, 0.75f);
            c.offsetDuration = 0.5f;
            c.offsetTweenType = CurveKeyTypeEnum::count;
            c.xOffset = {12.0f, 0.0f};
            c.validated = style(Color_s::yellow, 2.0f);
        }),
        make<GuiHighlightIfLeaderboardIdMatchData>([](auto& c) {
            c.leaderboardIndex = 9;
            c.highlightColor1 = Color_s::white;
            c.highlightColor2 = Color_s::orange;
            c.blinkDepth = 0.0f;
            c.blinSpeed = 1.0f;
        }),
        make<GuiHighlightOnValueChangeData>([](auto& c) {
            c.value = GuiValueEnum::playerScore;
            c.fadeTimer = 0;
            c.color = Color_s::white;
            c.additive = true;
            c.increaseOnly = true;
            c.textFxUnmask = true;
        }),
        make<GuiHighlightOnValidationData>([](auto& c) {
            c.action = ActionEnum::actionCount;
            c.blink = {0.0f, 0.0f, 0.0f};
            c.color = Color_s::red;
            c.scale = 1.5f;
        }),
        make<GuiBlinkIfValueData>([](auto& c) {
            // The blink is a component inside a component and is stored with its own kind header,
            // not as a bare record.
            c.blinkData = make<GuiBlinkData>([](auto& b) { b.maxBlinkCount = 2; });
            c.value = GuiValueEnum::isPadConnected;
            c.valueIs = false;
        }),
        make<GuiSetTweenCursorData>([](auto& c) {
            c.source = GuiValueEnum::characterLifeAbsolute;
            c.tweenFactor = 0.1f;
            c.preTweenDelay = 20;
            c.delayOn = GuiSetTweenCursorData::waitEventEnum::count;
            c.noDownTween = true;
            c.linear = true;
        }),
        make<GuiSetBlockFallData>([](auto& c) {
            c.bankedLife = GuiValueEnum::playerBankedLife;
            c.fallTime = 30;
            c.offset = {0.0f, -40.0f};
            c.acceleration = 2.0f;
            c.life = GuiValueEnum::characterLife;
        }),
        make<GuiSpinnerData>([](auto& c) {
            c.roationSpeed = -1.0f;
            c.origin = {0.5f, 0.5f};
        }),
        make<GuiWiggleData>([](auto& c) {
            c.amplitude = {0.0f, 3.0f};
            c.frequency = 0.0f;
        }),
        make<GuiPlayToKeyData>([](auto& c) {
            // Three keys replace the four zeros of the constructor, so the round trip also shows
            // that the stored length is the one kept. The -1 takes the long form of a negative
            // varint.
            c.stateKeyArray = {0, 30, -1};
            c.value = GuiValueEnum::stageResultStep;
        }),
        make<GuiAddedScoreData>([](auto& c) {
            c.displayDuration = 1.0f;
            c.offset = {0.0f, 0.0f};
            c.acceleration = 2.0f;
            c.extraScale = 0.0f;
            c.scaleDuration = 1.0f;
            c.cutoffTime = 0.0f;
            c.extraTimeForText = 0.0f;
            c.newLifeColor = Color_s::green;
            c.newStarColor = Color_s::blue;
        }),
        make<GuiSetCharacterToLastHitData>(),
        make<GuiScissorData>([](auto& c) { c.scissorRect = {-5.0f, 5.0f, 1920.0f, 0.0f}; }),
        make<GuiXOffsetWithStarIdData>([](auto& c) {
            c.starId = -1;
            c.maxBarSize = 400;
        }),
        make<GuiSetPlayerSlotContextData>([](auto& c) { c.playerNum = 3; }),
        make<GuiSetPositionWithPlayerCountData>([](auto& c) {
            c.playerId = 1;
            c.isPlayerAnimatedSprite = true;
        }),
        make<GuiSetLeaderboardContextData>([](auto& c) {
            // The second item has null texts and is stored as an element of length zero, which
            // must still count as an element.
            c.leaderboardList = {GuiSetLeaderboardContextData::LeaderboardItem_s{String("arcade"), String("ARCADE")},
                                 GuiSetLeaderboardContextData::LeaderboardItem_s{}};
        }),
        make<GuiSetLeaderboardEntryInfoData>([](auto& c) {
            c.rankId = 4;
            c.type = platform::LeaderboardTypeEnum::friends;
        }),
        make<GuiYOffsetToPlayfieldData>(),
        make<GuiScaleWithValueData>([](auto& c) {
            c.baseValue = 0.0f;
            c.value = GuiValueEnum::comboHitCount;
            c.multiplier = 0.0f;
            // The initial value is a very large limit, so a small one makes the difference
            // visible.
            c.maxValue = 3.0f;
            c.onChangeAddedFactor = 0.0f;
            c.onChangeTimer = 0.0f;
            c.maxValueFactorIn3P4P = 0.5f;
            c.vibrationFactor = 0.0f;
            c.levelScaleUp = 1.0f;
            c.isComboResult = true;
            c.ignoreComboStuff = true;
        }),
        make<GuiOffsetWithValueData>([](auto& c) {
            c.value = GuiValueEnum::subBarAmount;
            c.multiplier = {2.0f, 0.0f};
        }),
        make<GuiSetOffsetWithMultiSelectData>([](auto& c) {
            c.baseOffset = 0.0f;
            c.playerNum = 1;
        }),
        make<GuiSetControllerData>([](auto& c) { c.controllerId = 4; }),
        make<GuiSetScaleIn4PData>([](auto& c) { c.scale = 0.8f; }),
        make<GuiFlipXData>(),
        make<GuiSetCharacterToBossData>([](auto& c) { c.bossId = 1; }),
        make<GuiSetMenuEntryToSubMenuEntryData>(),
    };
}

TEST_F(GuiComponentKinds, EveryKindAtItsDefaultsAndPopulatedComesBackEqualAndCopiesShareNothing)
{
    const auto components = populated_components();
    // Guards the list above: an entry dropped by mistake would otherwise go unnoticed, since the
    // loop simply covers fewer kinds.
    EXPECT_EQ(components.size(), 47u);
    for (const Component& populated : components) {
        // All the kinds share one loop, so a failure needs the name of the record's own type to be
        // traced.
        SCOPED_TRACE(typeid(*populated).name());
        // Creates a second record of the same derived type with nothing filled in, so each kind is
        // checked both as constructed and as populated.
        expect_round_trip(unbox<Component>(reflection::create_instance(box(populated).type())));
        expect_round_trip(populated);
    }
}

TEST_F(GuiComponentKinds, KindPartBytes)
{
    const auto hideIfTrue = make<GuiHideIftrueData>();
    const auto hideIfFalse = make<GuiHideIfFalseData>();
    // The value list is null and writes nothing, while `anyOf` is written as 1. The twins hold the
    // same members under different numbers: fields 2 and 3 in one, 1 and 2 in the other.
    EXPECT_EQ(part_hex(hideIfTrue), "18 01");
    EXPECT_EQ(part_hex(hideIfFalse), "10 01");
    // Both records get the same values, so the two expected strings differ in their headers alone.
    // Each value has its own header, 5F being 95 and 61 being 97; the writer does not pack them.
    hideIfTrue->value = hideIfFalse->value = {GuiValueEnum::isModeArcade, GuiValueEnum::isModeStory};
    hideIfTrue->anyOf = hideIfFalse->anyOf = false;
    EXPECT_EQ(part_hex(hideIfTrue), "10 5F 10 61 18 00");
    EXPECT_EQ(part_hex(hideIfFalse), "08 5F 08 61 10 00");

    // The constructor supplies one condition, so a new record already writes field 4: nine bytes
    // holding two zero enums and a zero float.
    EXPECT_EQ(part_hex(make<GuiHideIfValueData>()), "22 09 08 00 10 00 1D 00 00 00 00");
    // CC 08 is 76 + 8 * 128 = 1100, the initial addedValueAtMaxAdddedTime.
    EXPECT_EQ(part_hex(make<GuiShowOnEventData>()), "08 00 10 00 18 43 20 00 28 CC 08");
    EXPECT_EQ(part_hex(make<GuiHideIfData>([](auto& c) { c.condition = GuiHideIfData::ConditionEnum::count; })), "08 09");
    // Unset colours are written as four zero components, eight bytes each time, and are not left
    // out as null records are.
    EXPECT_EQ(part_hex(make<GuiSetColorIfSelectedData>()),
              "08 01 10 00 1A 08 08 00 10 00 18 00 20 00 22 08 08 00 10 00 18 00 20 00 28 00");
    EXPECT_EQ(part_hex(make<GuiSetColorToCharSelectionData>()), "08 00 15 00 00 80 3F 1A 08 08 00 10 00 18 00 20 00 20 00");
    // 25 opens field 4 as a float, and FF FF 7F 7F is 0x7F7FFFFF, the largest finite one. The
    // search looks at these bytes alone, leaving the other members to the round-trip test.
    EXPECT_NE(part_hex(make<GuiScaleWithValueData>()).find("25 FF FF 7F 7F"), std::string::npos);
    // -1 is sign-extended to 64 bits: nine bytes of FF and a final 01, where a small positive
    // number would take one byte.
    EXPECT_EQ(part_hex(make<GuiHideIfNotValidatedData>([](auto& c) { c.playerNum = -1; })),
              "08 FF FF FF FF FF FF FF FF FF 01");
    // 0A 1D is field 1 with 29 bytes, and 7A 1B inside it is the blink's own kind part, field 15
    // with 27 bytes. The two extra bytes are that kind header. Fields 2 and 3 of the outer
    // component follow after the blink.
    EXPECT_EQ(part_hex(make<GuiBlinkIfValueData>([](auto& c) { c.blinkData = std::make_shared<GuiBlinkData>(); })),
              "0A 1D 7A 1B 0D 00 00 80 3F 15 00 00 80 3F 1D 00 00 00 00 20 00 2A 02 0A 00 30 00 38 00 40 00 10 00 18 01");
    // A kind without members still writes its header, 86 << 3 | 2 = 690 as B2 05, with length
    // zero. Without it the reader could not tell which kind to create.
    EXPECT_EQ(proto_write(Component(make<GuiFlipXData>())), hex_bytes("B2 05 00"));
    // An empty list leaves no bytes, while the list below, with one item of null texts, writes 0A
    // 00. The header alone records that the item exists.
    EXPECT_EQ(part_hex(make<GuiSetLeaderboardContextData>()), "");
    EXPECT_EQ(part_hex(make<GuiSetLeaderboardContextData>(
                  [](auto& c) { c.leaderboardList = {GuiSetLeaderboardContextData::LeaderboardItem_s{}}; })),
              "0A 00");
    // A changed displayDuration leaves no trace, so this member is not part of the stored form;
    // reading likewise ignores a field 1 sent for it.
    EXPECT_EQ(part_hex(make<GuiSetCharacterToLastHitData>([](auto& c) { c.displayDuration = 1.0f; })), "");
}

TEST_F(GuiComponentKinds, TheTwinsReadPackedBlocksAndRunsAndSkipTheOthersNumbers)
{
    // The block 12 02 holds both values behind one header. The writer does not produce this form,
    // but the reader takes it. `anyOf` is absent and keeps its initial true.
    const auto packed = read_part<GuiHideIftrueData>(29, "12 02 5F 61");
    ASSERT_EQ(packed->value.Length(), 2);
    EXPECT_EQ(packed->value[1], GuiValueEnum::isModeStory);
    EXPECT_TRUE(packed->anyOf);
    EXPECT_EQ(read_part<GuiHideIfFalseData>(34, "0A 02 5F 61")->value.Length(), 2);

    // Field 3 splits the values into two runs. The second run starts a new array instead of adding
    // to the first, so 5F is lost and 61 remains.
    const auto later = read_part<GuiHideIftrueData>(29, "10 5F 18 00 10 61");
    ASSERT_EQ(later->value.Length(), 1);
    EXPECT_EQ(later->value[0], GuiValueEnum::isModeStory);
    EXPECT_FALSE(later->anyOf);

    // Field 1 holds the values in the other twin but means nothing in this one, so it is skipped
    // and the list stays null. The next check does the same with field 3.
    EXPECT_TRUE(read_part<GuiHideIftrueData>(29, "08 05")->value.is_null());
    EXPECT_TRUE(read_part<GuiHideIfFalseData>(34, "18 00")->anyOf);
    // A packed block of length zero still counts as a stored array, so the list is empty and not
    // null, unlike a list whose field is missing.
    const auto empty = read_part<GuiHideIfFalseData>(34, "0A 00");
    EXPECT_FALSE(empty->value.is_null());
    EXPECT_EQ(empty->value.Length(), 0);

    // In the record model the member keeps its name "or".
    EXPECT_EQ(reflection::get_member_by_tag(type_of<GuiHideIftrueData>(), 3).Name(), "or");
}

TEST_F(GuiComponentKinds, EmptyPartsReadAsTheConstructorsValues)
{
    // An empty part creates the component and sets nothing, so what is read here is the
    // constructor's work: one condition, not an empty array.
    const auto conditions = read_part<GuiHideIfValueData>(73, "")->conditionArray;
    ASSERT_EQ(conditions.Length(), 1);
    EXPECT_EQ(conditions[0]->value1, GuiValueEnum::characterLife);
    EXPECT_EQ(conditions[0]->condition, GuiHideIfValueData::ConditionEnum::equals);

    const auto highlight = read_part<GuiHighlightIfSelectedData>(41, "");
    EXPECT_EQ(highlight->menuEntryId, -1);
    EXPECT_EQ(highlight->unselected.color, Color_s(237, 169, 0, 255));
    EXPECT_EQ(highlight->unselected.fxColor, Color_s::black);
    EXPECT_EQ(highlight->validated.blink, Vec3(15.0f, 1.0f, 0.0f));
    // A style holding only its colour keeps the other values of that style.
    const auto merged = read_part<GuiHighlightIfSelectedData>(41, "12 04 0A 02 08 07");
    // 12 04 is the selected style, 0A 02 its colour and 08 07 a red of 7. The other components
    // keep 255, so merging reaches down into the colour as well as the style.
    EXPECT_EQ(merged->selected.color, Color_s(7, 255, 255, 255));
    EXPECT_EQ(merged->selected.scale, 1.0f);
    EXPECT_EQ(merged->selected.blink, Vec3(1.0f, 0.0f, 1.0f));

    // With no field the four initial zeros stay, while the empty packed block 12 00 replaces them
    // with an array of no elements.
    const auto keys = read_part<GuiPlayToKeyData>(75, "")->stateKeyArray;
    EXPECT_TRUE(reflection::deep_equals(keys, Array<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(read_part<GuiPlayToKeyData>(75, "12 00")->stateKeyArray.Length(), 0);

    const auto tween = read_part<GuiSetTweenCursorData>(13, "");
    EXPECT_EQ(tween->delayOn, GuiSetTweenCursorData::waitEventEnum::enemyHit);
    EXPECT_EQ(tween->tweenFactor, 0.0f);
    EXPECT_EQ(read_part<GuiSetBlockFallData>(14, "")->fallTime, 0);

    // The second message sets field 3 of the rectangle to 10.0 (00 00 20 41) and nothing else, so
    // a partly stored rectangle is filled in from the initial 0, 0, 100, 100.
    EXPECT_TRUE(reflection::deep_equals(read_part<GuiScissorData>(21, "")->scissorRect, Rect_s(0.0f, 0.0f, 100.0f, 100.0f)));
    EXPECT_TRUE(reflection::deep_equals(read_part<GuiScissorData>(21, "0A 05 1D 00 00 20 41")->scissorRect,
                                        Rect_s(0.0f, 0.0f, 10.0f, 100.0f)));
    // Field 2 of the vector is set to 2.0, and the first component keeps its initial 1.0.
    EXPECT_EQ(read_part<GuiOffsetWithValueData>(69, "1A 05 15 00 00 00 40")->multiplier, Vec2(1.0f, 2.0f));

    const auto leaderboards = read_part<GuiSetLeaderboardContextData>(55, "")->leaderboardList;
    EXPECT_FALSE(leaderboards.is_null());
    EXPECT_EQ(leaderboards.Length(), 0);
    // Field 2 between the two items ends the first run, so the second item alone forms the array.
    // Its id was stored as empty text and its display name was not stored, which gives an empty
    // and a null text.
    const auto item = read_part<GuiSetLeaderboardContextData>(55, "0A 00 10 01 0A 02 0A 00")->leaderboardList;
    ASSERT_EQ(item.Length(), 1);
    EXPECT_EQ(item[0].leaderBoardId, "");
    EXPECT_TRUE(item[0].leaderBoardDisplayName.is_null());

    const auto shown = read_part<GuiShowOnEventData>(64, "10 05");
    EXPECT_EQ(shown->displayTimeAddedValue, GuiValueEnum::lastComboTotalDamages);
    EXPECT_EQ(shown->addedValueAtMaxAdddedTime, 1100);
    EXPECT_EQ(read_part<GuiAddedScoreData>(76, "")->newStarColor, Color_s(255, 255, 0, 255));
    // The message carries a zero in field 1, yet the initial 5.0 remains, because this kind skips
    // that field.
    EXPECT_EQ(read_part<GuiSetCharacterToLastHitData>(10, "0D 00 00 00 00")->displayDuration, 5.0f);
}

TEST_F(GuiComponentKinds, ABlinkInsideABlinkIfValueGoesThroughTheComponentRoot)
{
    // The constructor leaves the blink null, so it exists only when field 1 is present.
    EXPECT_TRUE(read_part<GuiBlinkIfValueData>(79, "")->blinkData == nullptr);
    // Two fields 1: the second merges into the blink the first made.
    const auto merged = read_part<GuiBlinkIfValueData>(79, "0A 04 7A 02 20 03 0A 07 7A 05 15 00 00 00 40 18 00");
    ASSERT_NE(merged->blinkData, nullptr);
    // The first field 1 sets the count to 3 and the second sets the bias to 2.0. Finding both
    // values in one blink shows that the second did not start a new record.
    EXPECT_EQ(merged->blinkData->maxBlinkCount, 3);
    EXPECT_EQ(merged->blinkData->bias, 2.0f);
    EXPECT_FALSE(merged->valueIs);

    // A component of another kind (86) as the blink.
    EXPECT_THROW(read_part<GuiBlinkIfValueData>(79, "0A 03 B2 05 00"), InvalidCastException);
}

TEST_F(GuiComponentKinds, ArraysOfClassRecordsSkipMissingElements)
{
    // A null element cannot be written, so it vanishes and the elements after it move up: two
    // slots come back as one.
    auto colors = make<GuiColorSwitchData>(
        [](auto& c) { c.colorStateArray = {nullptr, std::make_shared<GuiColorSwitchData::ColorState>()}; });
    EXPECT_EQ(std::dynamic_pointer_cast<GuiColorSwitchData>(proto_read<Component>(proto_write(Component(colors))))
                  ->colorStateArray.Length(),
              1);
    auto names = make<GuiHideIfVisibleData>([](auto& c) { c.nodeNameArray = {String(), String(""), String("a")}; });
    const auto back = std::dynamic_pointer_cast<GuiHideIfVisibleData>(proto_read<Component>(proto_write(Component(names))));
    // The null name is dropped while the empty name is stored with length zero, so three names
    // come back as two, with the empty one first.
    ASSERT_EQ(back->nodeNameArray.Length(), 2);
    EXPECT_EQ(back->nodeNameArray[0], "");
}

}  // namespace
