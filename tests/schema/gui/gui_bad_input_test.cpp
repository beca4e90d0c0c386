// Malformed GUI messages: kind parts of unrelated kinds in one message are
// refused with an error naming the root and both kinds, and trees nested
// deeper than the reader allows fail cleanly.
#include "schema/gui/gui_blink_components.h"
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_cutscene_data.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_text_components.h"
#include "schema/gui/gui_text_data.h"
#include "schema/record_checks.h"
#include "support/nested_messages.h"
#include "support/thrown_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::message_of;

class GuiBadInput : public schema_checks::SchemaRecords {};

// One refused message: its bytes, the type reading starts from, and the two kind names the error
// must mention.
struct UnrelatedParts {
    const char* what;
    const char* hex;
    const Type* root;
    const char* first;
    const char* second;
    // The record to read into. When it is empty, reading creates one from the kind parts; when it
    // is set, its existing kind already limits which parts are accepted.
    Object present;
};

TEST_F(GuiBadInput, KindPartsOfUnrelatedKindsAreRefused)
{
    // A kind part is a field whose number selects a derived type: in the node rows 72 is field 14
    // for a quad and 32 is field 6 for a container. Parts can nest, so 42 02 62 00 is a text part
    // holding a stage-title part, and the error names the most derived kind reached, GuiStageData.
    // In the last row both blink fields belong to one member, so the second meets the record made
    // by the first.
    const UnrelatedParts cases[] = {
        {"quad then container", "72 00 32 00", type_of<GuiNodeData>(), "GuiQuadData", "GuiContainerData", {}},
        {"sprite then text", "3A 00 42 00", type_of<GuiNodeData>(), "GuiSpriteData", "GuiTextData", {}},
        {"stage title then sprite", "42 02 62 00 3A 00", type_of<GuiNodeData>(), "GuiStageData", "GuiSpriteData", {}},
        {"a container part into a quad", "32 00", type_of<GuiNodeData>(), "GuiQuadData", "GuiContainerData",
         box(std::shared_ptr<GuiNodeData>(std::make_shared<GuiQuadData>()))},
        {"a quad part into a map marker's text", "AA 01 04 4A 02 72 00", type_of<GuiNodeData>(), "GuiTextData",
         "GuiQuadData", {}},
        {"two component kinds", "C2 05 00 F2 04 00", type_of<GuiComponentData>(), "GuiMultiTextData",
         "GuiForceTextLanguageData", {}},
        {"sprite and button images", "0A 00 12 00", type_of<GuiTextData::Insertable>(), "GuiTextData+Insertable+Sprite",
         "GuiTextData+Insertable+Button", {}},
        {"two keyframe kinds", "12 00 1A 00", type_of<GuiCutsceneData::Keyframe>(), "GuiCutsceneData+Keyframe+Offset",
         "GuiCutsceneData+Keyframe+Color", {}},
        {"a second blink of another kind", "FA 04 09 0A 02 7A 00 0A 03 B2 05 00", type_of<GuiComponentData>(),
         "GuiBlinkData", "GuiFlipXData", {}},
    };
    for (const UnrelatedParts& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = message_of<FormatException>(
            [&] { StandaloneTypeModel::deserialize(proto_span(hex_bytes(c.hex)), c.present, c.root); });
        // The root type, the kind already present and the kind refused are looked for separately,
        // which leaves the wording around them free to change.
        EXPECT_NE(message.find(c.root->fullName.str()), std::string::npos) << message;
        EXPECT_NE(message.find(c.first), std::string::npos) << message;
        EXPECT_NE(message.find(c.second), std::string::npos) << message;
    }
}

TEST_F(GuiBadInput, PartsOfADerivedKindStillExtendTheirBaseKind)
{
    using Node = std::shared_ptr<GuiNodeData>;
    // A sprite part, then one holding the two-slice part; then the reverse.
    EXPECT_NE(std::dynamic_pointer_cast<GuiSprite2sData>(proto_read<Node>(hex_bytes("3A 00 3A 02 52 00"))), nullptr);
    // The plain sprite part coming second must not turn the record back into its base kind, so the
    // most derived kind wins in either order.
    EXPECT_NE(std::dynamic_pointer_cast<GuiSprite2sData>(proto_read<Node>(hex_bytes("3A 02 52 00 3A 00"))), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<GuiStageData>(proto_read<Node>(hex_bytes("42 00 42 02 62 00"))), nullptr);
}

// Containers, each holding the next as its only child.
std::string nested_containers(int32_t depth)
{
    // The innermost container is empty, and each level wraps it first as child field 2 (12) and
    // then in a container part, field 6 (32). One container thus adds two nested messages.
    return test_support::nested_messages(depth, hex_bytes("32 00"), {"12", "32"});
}

TEST_F(GuiBadInput, ContainersNestedDeeperThanTheReaderAllowsFailCleanly)
{
    // A hundred containers make about 200 nested messages, still within the 256 the reader allows.
    // The count that matters is messages, not nodes.
    const std::string shallow = nested_containers(100);
    EXPECT_NE(proto_read<std::shared_ptr<GuiNodeData>>(shallow), nullptr);

    const std::string deep = nested_containers(100000);
    const std::string message =
        message_of<FormatException>([&] { proto_read<std::shared_ptr<GuiNodeData>>(deep); });
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the rest of the message is free.
    EXPECT_EQ(message.rfind("Sub-messages nested deeper than 256 levels", 0), 0u) << message;
}

TEST_F(GuiBadInput, CyclesBuiltInMemoryAreReportedAsRecursion)
{
    auto container = std::make_shared<GuiContainerData>();
    // The container becomes its own child, so a writer without a check would descend without end.
    container->childArray = {container};
    EXPECT_EQ(message_of([&] { proto_write(std::shared_ptr<GuiNodeData>(container)); }).rfind("Possible recursion detected", 0),
              0u);
    // Breaks the cycle: a container holding a shared pointer to itself would never reach a count
    // of zero and would leak.
    container->childArray = nullptr;
}

}  // namespace
