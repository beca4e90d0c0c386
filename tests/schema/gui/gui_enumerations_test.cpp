// Enumerations in GUI records: the GUI value vocabulary on its own, declared
// values (count included) passing, and undeclared numbers failing on writing
// and on reading.
#include "persistence/proto_reader.h"
#include "schema/gui/gui_blink_components.h"
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_cutscene_data.h"
#include "schema/gui/gui_motion_components.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_placement_components.h"
#include "schema/gui/gui_text_components.h"
#include "schema/gui/gui_text_data.h"
#include "schema/gui/gui_value_enum.h"
#include "schema/gui/gui_visibility_components.h"
#include "schema/record_checks.h"
#include "support/thrown_message.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using test_support::message_of;

class GuiEnumerations : public schema_checks::SchemaRecords {};

// A value standing alone, read as the type model's dispatch reads it: the
// caller reads the field header, the enumeration's reader the value.
GuiValueEnum read_standalone(const std::string& hex)
{
    // The bytes are held in a named string because the reader works over a span of them; a
    // temporary would be gone before the first read.
    const std::string bytes = hex_bytes(hex);
    ProtoReader reader(proto_span(bytes));
    // The header has to be consumed before the value can be read. 08 is field 1 with the varint
    // wire type (1 * 8 + 0), so after this call the reader stands on the value itself.
    EXPECT_EQ(reader.read_field_header(), 1);
    return unbox<GuiValueEnum>(
        StandaloneTypeModel::Deserialize(StandaloneTypeModel::GetKeyImpl(type_of<GuiValueEnum>()), {}, reader));
}

TEST_F(GuiEnumerations, TheValueVocabularyStandingAlone)
{
    // Number 0 is written out in full: a value standing alone keeps its field 1 header even when
    // the number is zero.
    EXPECT_EQ(to_hex(proto_write(GuiValueEnum::characterLife)), "08 00");
    EXPECT_EQ(to_hex(proto_write(GuiValueEnum::zero)), "08 0E");
    // A number above 127 takes two varint bytes: BF gives 63 and 01 adds 128, so this is 191, the
    // highest declared number.
    EXPECT_EQ(to_hex(proto_write(GuiValueEnum::menuEntrySprite2)), "08 BF 01");
    EXPECT_EQ(read_standalone("08 BF 01"), GuiValueEnum::menuEntrySprite2);
    for (GuiValueEnum obsolete : {GuiValueEnum::stage, GuiValueEnum::characterNameHud})
        EXPECT_EQ(read_standalone(to_hex(proto_write(obsolete))), obsolete);

    const Type* type = type_of<GuiValueEnum>();
    // This is an ASSERT because the checks on entries 36 and 57 index the list and need it to be
    // long enough.
    ASSERT_EQ(type->enumValues.size(), 192u);
    // Index and number must agree, so the declared numbers run from 0 to 191 without gaps. That
    // makes 192 the first undeclared one, which the failing cases here and in the table further
    // down rely on.
    for (size_t i = 0; i < type->enumValues.size(); ++i) EXPECT_EQ(type->enumValues[i].value, static_cast<int64_t>(i));
    // Names are compared letter for letter as spelled here, so renaming either entry in the
    // enumeration fails the test.
    EXPECT_EQ(type->enumValues[36].name, "isHostSessiom");
    EXPECT_EQ(type->enumValues[57].name, "isControlllerNumberHidden");

    // The field header is written before the value is found undeclared.
    EXPECT_EQ(message_of<FormatException>([] { proto_write(static_cast<GuiValueEnum>(192)); }),
              "No wire-value is mapped to the enum GuiValueEnum.192 at position 1");
    // C0 01 decodes to 64 + 128 = 192. The header is valid, so the failure comes from the value
    // and not from the field.
    EXPECT_EQ(message_of<FormatException>([] { read_standalone("08 C0 01"); }),
              "No GuiValueEnum enum is mapped to the wire-value 192");
}

// T has to be named by the caller, since it cannot be deduced from a lambda passed as a
// std::function. Naming it also lets the callers write their lambdas with auto&.
template <class T>
std::shared_ptr<T> with(std::function<void(T&)> fill)
{
    auto record = std::make_shared<T>();
    fill(*record);
    return record;
}

// The cast does not check that the number has an enumerator, which is how the table below gets
// values such as -1 or 192 into typed members.
template <class E>
E number(int32_t value)
{
    return static_cast<E>(value);
}

TEST_F(GuiEnumerations, CountValuesAreDeclaredAndPass)
{
    // The record is written and read as the node root, so its kind must survive in the bytes. It
    // comes back typed as GuiNodeData, and the checks cast it down to reach members of the kind.
    const auto node = [](const std::shared_ptr<GuiNodeData>& n) { return proto_read<std::shared_ptr<GuiNodeData>>(proto_write(n)); };
    const auto component = [](const std::shared_ptr<GuiComponentData>& c) {
        return proto_read<std::shared_ptr<GuiComponentData>>(proto_write(c));
    };
    EXPECT_EQ(std::dynamic_pointer_cast<GuiStageData>(
                  node(with<GuiStageData>([](auto& s) { s.styleIn = GuiStageData::AnimStyleEnum::count; })))
                  ->styleIn,
              GuiStageData::AnimStyleEnum::count);
    EXPECT_EQ(std::dynamic_pointer_cast<GuiButtonFaceData>(
                  node(with<GuiButtonFaceData>([](auto& b) { b.value = ActionEnum::actionCount; })))
                  ->value,
              ActionEnum::actionCount);
    // No cast is needed here, because blendmode belongs to the node root and not to the quad.
    EXPECT_EQ(node(with<GuiQuadData>([](auto& q) { q.blendmode = BlendModeEnum::count; }))->blendmode, BlendModeEnum::count);
    EXPECT_EQ(std::dynamic_pointer_cast<GuiMultiChildrenData>(
                  component(with<GuiMultiChildrenData>([](auto& c) { c.layout = GuiMultiChildrenData::LayoutEnum::count; })))
                  ->layout,
              GuiMultiChildrenData::LayoutEnum::count);
    EXPECT_EQ(std::dynamic_pointer_cast<GuiMovestarsData>(
                  component(with<GuiMovestarsData>([](auto& c) { c.easing = CurveKeyTypeEnum::count; })))
                  ->easing,
              CurveKeyTypeEnum::count);
    EXPECT_EQ(std::dynamic_pointer_cast<GuiHideIfData>(
                  component(with<GuiHideIfData>([](auto& c) { c.condition = GuiHideIfData::ConditionEnum::count; })))
                  ->condition,
              GuiHideIfData::ConditionEnum::count);
    EXPECT_EQ(std::dynamic_pointer_cast<GuiSetTweenCursorData>(
                  component(with<GuiSetTweenCursorData>(
                      [](auto& c) { c.delayOn = GuiSetTweenCursorData::waitEventEnum::count; })))
                  ->delayOn,
              GuiSetTweenCursorData::waitEventEnum::count);
    EXPECT_EQ(std::dynamic_pointer_cast<GuiHighlightOnValidationData>(
                  component(with<GuiHighlightOnValidationData>([](auto& c) { c.action = ActionEnum::actionCount; })))
                  ->action,
              ActionEnum::actionCount);
    // These last two are written standing alone, which shows their numbers: count is 3 here and 6
    // in the next line. The table below uses the number after each, 4 and 7, as undeclared.
    EXPECT_EQ(to_hex(proto_write(GuiOneChildByMenuEntryData::LayoutEnum::count)), "08 03");
    EXPECT_EQ(to_hex(proto_write(GuiHideIfValueData::ConditionEnum::count)), "08 06");
}

// An undeclared number: the record holding it fails to write, and the bytes
// holding it fail to read, both naming the enumeration and the number.
struct Undeclared {
    // The name as the error messages print it, with a plus sign between an enclosing scope and a
    // nested enumeration.
    const char* enumeration;
    int64_t value;
    // The write is stored as a call so that its exception is thrown inside message_of and not
    // while the table is being built.
    std::function<void()> write;
    const char* bytesToRead;
    // The type the bytes are read as: the node root, the component root or the keyframe root, not
    // the kind that holds the enumeration.
    const Type* root;
};

// Root is given explicitly so that a record of a derived kind converts to a pointer to its root
// and is written through it. The returned function holds its own shared pointer, which keeps the
// record alive as long as the case.
template <class Root>
std::function<void()> writing(std::shared_ptr<Root> record)
{
    return [record] { proto_write(record); };
}

TEST_F(GuiEnumerations, UndeclaredNumbersFailOnWritingAndOnReading)
{
    using Node = GuiNodeData;
    using Component = GuiComponentData;
    using Keyframe = GuiCutsceneData::Keyframe;
    // The bytes are a shortest message reaching the member. In 42 04 62 02 28 06, field 8 (text
    // part) holds field 12 (stage part), which holds field 5 with the number 6. In 72 00 58 05 an
    // empty quad part comes first to pick the kind, then field 11 of the root holds 5. A -1 is
    // sign-extended to 64 bits and takes ten varint bytes, nine FF and one 01, so the part holding
    // it is 11 bytes long with its one-byte header.
    const Undeclared cases[] = {
        {"TextAlignEnum", 1, writing<Node>(with<GuiTextData>([](auto& t) { t.align = number<TextAlignEnum>(1); })),
         "42 02 30 01", type_of<Node>()},
        {"TextVAlignEnum", 8, writing<Node>(with<GuiTextData>([](auto& t) { t.vAlign = number<TextVAlignEnum>(8); })),
         "42 02 38 08", type_of<Node>()},
        {"GuiStageData+AnimStyleEnum", 6,
         writing<Node>(with<GuiStageData>([](auto& s) { s.styleOut = number<GuiStageData::AnimStyleEnum>(6); })),
         "42 04 62 02 28 06", type_of<Node>()},
        {"BlendModeEnum", 5, writing<Node>(with<GuiQuadData>([](auto& q) { q.blendmode = number<BlendModeEnum>(5); })),
         "72 00 58 05", type_of<Node>()},
        {"ActionEnum", 20, writing<Node>(with<GuiButtonFaceData>([](auto& b) { b.value = number<ActionEnum>(20); })),
         "9A 01 02 08 14", type_of<Node>()},
        {"ButtonDisplayEnum", 3,
         writing<Node>(with<GuiButtonFaceData>([](auto& b) { b.display = number<ButtonDisplayEnum>(3); })),
         "9A 01 02 18 03", type_of<Node>()},
        {"GuiOneChildByMenuEntryData+LayoutEnum", 4,
         writing<Component>(with<GuiOneChildByMenuEntryData>(
             [](auto& c) { c.layout = number<GuiOneChildByMenuEntryData::LayoutEnum>(4); })),
         "22 02 20 04", type_of<Component>()},
        {"GuiMultiChildrenData+LayoutEnum", -1,
         writing<Component>(
             with<GuiMultiChildrenData>([](auto& c) { c.layout = number<GuiMultiChildrenData::LayoutEnum>(-1); })),
         "F2 05 0B 18 FF FF FF FF FF FF FF FF FF 01", type_of<Component>()},
        {"CurveKeyTypeEnum", 35,
         writing<Component>(with<GuiMovestarsData>([](auto& c) { c.easing = number<CurveKeyTypeEnum>(35); })),
         "DA 03 02 28 23", type_of<Component>()},
        {"CurveKeyTypeEnum", 35,
         writing<Keyframe>(with<Keyframe::Scale>([](auto& k) { k.easeType = number<CurveKeyTypeEnum>(35); })),
         "22 00 28 23", type_of<Keyframe>()},
        {"GuiValueEnum", 192,
         writing<Component>(with<GuiSetTextToValueData>([](auto& c) { c.value = number<GuiValueEnum>(192); })),
         "0A 03 08 C0 01", type_of<Component>()},
        {"GuiValueEnum", -1,
         writing<Component>(with<GuiSetTimerData>([](auto& c) { c.value = number<GuiValueEnum>(-1); })),
         "0A 0B 08 FF FF FF FF FF FF FF FF FF 01", type_of<Component>()},
        {"GuiValueEnum", 192,
         writing<Component>(with<GuiHideIftrueData>([](auto& c) { c.value = {GuiValueEnum::one, number<GuiValueEnum>(192)}; })),
         "EA 01 05 12 03 0F C0 01", type_of<Component>()},
        {"GuiHideIfData+ConditionEnum", 10,
         writing<Component>(with<GuiHideIfData>([](auto& c) { c.condition = number<GuiHideIfData::ConditionEnum>(10); })),
         "5A 02 08 0A", type_of<Component>()},
        {"GuiHideIfValueData+ConditionEnum", 7,
         writing<Component>(with<GuiHideIfValueData>(
             [](auto& c) { c.conditionArray[0]->condition = number<GuiHideIfValueData::ConditionEnum>(7); })),
         "CA 04 04 22 02 10 07", type_of<Component>()},
        {"GuiSetTweenCursorData+waitEventEnum", 7,
         writing<Component>(
             with<GuiSetTweenCursorData>([](auto& c) { c.delayOn = number<GuiSetTweenCursorData::waitEventEnum>(7); })),
         "6A 02 20 07", type_of<Component>()},
        {"platform+LeaderboardTypeEnum", 3,
         writing<Component>(
             with<GuiSetLeaderboardEntryInfoData>([](auto& c) { c.type = number<platform::LeaderboardTypeEnum>(3); })),
         "C2 03 02 10 03", type_of<Component>()},
        {"UiEventTypeEnum", 14,
         writing<Component>(with<GuiShowOnEventData>([](auto& c) { c.eventType = number<UiEventTypeEnum>(14); })),
         "82 04 02 08 0E", type_of<Component>()},
    };
    for (const Undeclared& c : cases) {
        // For example GuiValueEnum.-1: the form used in the writing message, and also the trace
        // label that tells failing cases apart.
        const std::string name = std::string(c.enumeration) + "." + std::to_string(c.value);
        SCOPED_TRACE(name);
        // Finding the text at index 0 is a prefix check. The position that follows depends on how
        // many bytes came before the member, so it is left out of the comparison.
        EXPECT_EQ(message_of<FormatException>(c.write).rfind("No wire-value is mapped to the enum " + name + " at position ", 0),
                  0u);
        // The empty Object means no record is handed in, so the reader builds one from the bytes.
        // This message is compared whole; for the -1 cases the ten bytes must therefore be
        // reported as a signed -1.
        EXPECT_EQ(message_of<FormatException>(
                      [&] { StandaloneTypeModel::deserialize(proto_span(hex_bytes(c.bytesToRead)), Object(), c.root); }),
                  std::string("No ") + c.enumeration + " enum is mapped to the wire-value " + std::to_string(c.value));
    }
}

}  // namespace
