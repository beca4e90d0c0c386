// The run-time GUI trees' kinds as the record model knows them: each node
// instance kind at its number under its level, each component instance kind
// at its data kind's number, named after it and deriving from the generic
// base of that data kind; malformed and over-deep instance messages fail
// cleanly, and cycles built in memory are reported.
#include "gui/gui_component_instances.h"
#include "gui/gui_node_kind_instances.h"
#include "persistence/reflection.h"
#include "persistence/standalone_type_model.h"
#include "support/asset_test_records.h"
#include "support/nested_messages.h"
#include "support/proto_bytes.h"
#include "support/thrown_message.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using test_support::message_of;

class GuiInstanceKinds : public testing::Test {
protected:
    void SetUp() override { test_support::install_asset_record_model(); }
};

// The nearest ancestor that is itself a level, or null at a family's root. Bases in between that
// are not levels, such as the generic component bases, are skipped, so a kind's parent here need
// not be its direct base type.
const Type* parent_level(const Type* type)
{
    const Type* base = type->baseType;
    while (base && !base->isLevel) base = base->baseType;
    return base;
}

// Registered kinds nesting directly in `parent`, by number, as full names;
// each dispatches to its family's root.
std::map<int32_t, std::string> kinds_of(const Type* parent)
{
    // Climbs to the top level, so a nested parent such as GuiSpriteInstance still has its kinds'
    // dispatch keys compared with GuiNodeInstance.
    const Type* root = parent;
    while (parent_level(root)) root = parent_level(root);
    std::map<int32_t, std::string> kinds;
    // Only kinds whose nearest level is `parent` count; one nested deeper shows up when its own
    // parent is asked for.
    for (const Type* type : reflection::get_all_types_array())
        if (type->subclassTag > 0 && parent_level(type) == parent) {
            // emplace refuses a number already taken, so two kinds sharing one under the same
            // parent fail here instead of one hiding the other.
            EXPECT_TRUE(kinds.emplace(type->subclassTag, type->fullName.str()).second) << type->subclassTag;
            EXPECT_TRUE(type->isLevel) << type->fullName.str();
            EXPECT_EQ(StandaloneTypeModel::GetKeyImpl(type), StandaloneTypeModel::GetKeyImpl(root));
        }
    return kinds;
}

TEST_F(GuiInstanceKinds, NodeInstanceKindsStandAtTheirNumbers)
{
    const Type* root = type_of<GuiNodeInstance>();
    EXPECT_TRUE(root->isAbstract);
    EXPECT_TRUE(root->wire.strictKinds);
    // GuiSprite2sInstance and GuiStageInstance are absent because they nest under the sprite and
    // the text, which the two checks after this one cover.
    const std::map<int32_t, std::string> expected = {
        {1, "GuiContainerInstance"},       {2, "GuiSpriteInstance"},         {3, "GuiTextInstance"},
        {15, "GuiQuadInstance"},           {16, "GuiCutsceneInstance"},      {17, "GuiAnimatedSpriteInstance"},
        {18, "GuiTexturedQuadInstance"},   {19, "GuiButtonFaceInstance"},    {20, "GuiParticleEmitterInstance"},
        {21, "GuiMapMarkerInstance"},      {22, "GuiImageSpinnerInstance"}};
    EXPECT_EQ(kinds_of(root), expected);
    EXPECT_EQ(kinds_of(reflection::get_type_by_full_name("GuiSpriteInstance")),
              (std::map<int32_t, std::string>{{11, "GuiSprite2sInstance"}}));
    EXPECT_EQ(kinds_of(reflection::get_type_by_full_name("GuiTextInstance")),
              (std::map<int32_t, std::string>{{13, "GuiStageInstance"}}));
}

TEST_F(GuiInstanceKinds, EachComponentDataKindHasItsInstanceKindAtItsNumber)
{
    const Type* root = type_of<GuiComponentInstance>();
    EXPECT_TRUE(root->isAbstract);
    EXPECT_TRUE(root->wire.strictKinds);
    const std::map<int32_t, std::string> data = kinds_of(type_of<GuiComponentData>());
    ASSERT_EQ(data.size(), 77u);
    const std::map<int32_t, std::string> instances = kinds_of(root);
    // Equal counts, together with a match for every data number below, leave no instance kind
    // without a data kind.
    ASSERT_EQ(instances.size(), 77u);
    for (const auto& [number, dataName] : data) {
        SCOPED_TRACE(dataName);
        // Drops the four letters of "Data": GuiFlipXData gives GuiFlipX, hence GuiFlipXInstance.
        // GuiHideIftrue is the one stem whose instance is spelled differently.
        const std::string stem = dataName.substr(0, dataName.size() - 4);
        ASSERT_TRUE(instances.count(number));
        EXPECT_EQ(instances.at(number), stem == "GuiHideIftrue" ? "GuiHideIfTrueInstance" : stem + "Instance");
        const Type* instance = reflection::get_type_by_full_name(instances.at(number));
        ASSERT_EQ(instance->baseType->genericArguments.size(), 1u);
        EXPECT_EQ(instance->baseType->genericArguments[0]->fullName.str(), dataName);
        // Being no level, the generic base is stepped over by parent_level, which puts the
        // instance kind directly under the root.
        EXPECT_FALSE(instance->baseType->isLevel);
    }
}

TEST_F(GuiInstanceKinds, KindPartsOfUnrelatedKindsAreRefused)
{
    // Each message holds two empty kind parts in a row. 7A is field 15 and 0A field 1, both
    // length-delimited; 32 is field 6, and B2 05 is the varint 690, which is field 86.
    const struct {
        const char* hex;
        const Type* root;
        const char* first;
        const char* second;
    } cases[] = {
        {"7A 00 0A 00", type_of<GuiNodeInstance>(), "GuiQuadInstance", "GuiContainerInstance"},
        {"32 00 B2 05 00", type_of<GuiComponentInstance>(), "GuiSetColorInstance", "GuiFlipXInstance"},
    };
    for (const auto& c : cases) {
        const std::string message = message_of<FormatException>(
            [&] { StandaloneTypeModel::deserialize(proto_span(hex_bytes(c.hex)), {}, c.root); });
        for (const std::string& name : {c.root->fullName.str(), std::string(c.first), std::string(c.second)})
            EXPECT_NE(message.find(name), std::string::npos) << message;
    }
}

// Quad instances, each holding the next through a node spawner component.
TEST_F(GuiInstanceKinds, InstanceTreesNestedDeeperThanTheReaderAllowsFailCleanly)
{
    // One level wraps the inner quad in three messages: field 1 of the spawner (0A), component
    // kind 22 (B2 01) and field 4 of the node (22). Fifty levels make about 150, within the limit
    // of 256, while 100000 go far past it.
    const auto nested = [](int32_t depth) {
        return test_support::nested_messages(depth, hex_bytes("7A 00"), {"0A", "B2 01", "22"}, "7A 00");
    };
    EXPECT_NE(proto_read<std::shared_ptr<GuiNodeInstance>>(nested(50)), nullptr);
    const std::string message =
        message_of<FormatException>([&] { proto_read<std::shared_ptr<GuiNodeInstance>>(nested(100000)); });
    // rfind from position 0 can match only at the start, so this is a prefix test and the rest of
    // the message is free.
    EXPECT_EQ(message.rfind("Sub-messages nested deeper than 256 levels", 0), 0u) << message;
}

TEST_F(GuiInstanceKinds, CyclesBuiltInMemoryAreReportedAsRecursion)
{
    auto quad = std::make_shared<GuiQuadInstance>();
    auto spawner = std::make_shared<GuiNodeSpawnerInstance>();
    spawner->instance = quad;
    quad->componentArray = {spawner};
    EXPECT_EQ(message_of([&] { proto_write(std::shared_ptr<GuiNodeInstance>(quad)); }).rfind("Possible recursion detected", 0),
              0u);
    // The two shared pointers own each other, so without this reset neither record would be freed.
    spawner->instance = nullptr;
}

}  // namespace
