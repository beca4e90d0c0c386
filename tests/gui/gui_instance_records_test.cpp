// The run-time GUI tree's persisted form: every node and component instance
// kind at its constructor values and populated, their bytes, and trees of
// node instances nested through containers and components.
#include "gui/gui_component_instances.h"
#include "gui/gui_node_kind_instances.h"
#include "persistence/reflection.h"
#include "support/asset_test_records.h"
#include "support/proto_bytes.h"
#include "support/thrown_message.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

namespace {

using test_support::message_of;
using Node = std::shared_ptr<GuiNodeInstance>;
using Component = std::shared_ptr<GuiComponentInstance>;

class GuiInstanceRecords : public testing::Test {
protected:
    void SetUp() override { test_support::install_asset_record_model(); }
};

// Builds a record of type T and lets `fill` set its fields; with no `fill` it keeps its
// constructor values.
template <class T>
std::shared_ptr<T> make(std::function<void(T&)> fill = nullptr)
{
    auto record = std::make_shared<T>();
    if (fill) fill(*record);
    return record;
}

// Written through the root, read back of the same class and deep-equal.
template <class Root>
void expect_round_trip(const std::shared_ptr<Root>& record)
{
    // Root comes from the static type of the argument, so callers pass a Node or Component to have
    // the kind's part written and read through its root.
    const std::string bytes = proto_write(record);
    const auto back = proto_read<std::shared_ptr<Root>>(bytes);
    // Stops this helper before `back` is dereferenced; the calling test carries on.
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(typeid(*back), typeid(*record));
    EXPECT_TRUE(reflection::deep_equals(record, back)) << to_hex(bytes);
}

// Every registered class whose parts nest under `level`, and theirs.
std::vector<const Type*> kinds_under(const Type* level)
{
    // Takes descendants at any depth, since the cast test follows the whole chain, and leaves out
    // `level` itself.
    std::vector<const Type*> kinds;
    for (const Type* type : reflection::get_all_types_array())
        if (type->subclassTag > 0 && reflection::can_be_cast_to(type, level) && type != level) kinds.push_back(type);
    return kinds;
}

Node quad_with(std::vector<Component> components)
{
    return make<GuiQuadInstance>([&](auto& q) { q.componentArray = Array<Component>::from(components); });
}

TEST_F(GuiInstanceRecords, EveryKindAtItsConstructorValuesComesBackEqual)
{
    const auto nodes = kinds_under(type_of<GuiNodeInstance>());
    // Eleven kinds directly under the root, plus GuiSprite2sInstance under the sprite and
    // GuiStageInstance under the text.
    EXPECT_EQ(nodes.size(), 13u);
    for (const Type* type : nodes) {
        SCOPED_TRACE(type->fullName.str());
        expect_round_trip(unbox<Node>(reflection::create_instance(type)));
    }
    const auto components = kinds_under(type_of<GuiComponentInstance>());
    EXPECT_EQ(components.size(), 77u);
    for (const Type* type : components) {
        SCOPED_TRACE(type->fullName.str());
        expect_round_trip(unbox<Component>(reflection::create_instance(type)));
    }
}

TEST_F(GuiInstanceRecords, PopulatedKindsComeBackEqual)
{
    // Each call builds a fresh quad with its own component, so no two records below share a node.
    const auto child = [] { return quad_with({make<GuiSetColorInstance>()}); };
    const std::vector<Component> components = {
        make<GuiSetTextToValueInstance>([](auto& c) { c.previousValueForChangeCheck = 12; }),
        make<GuiOneChildByPlayerInstance>([&](auto& c) { c.childArray = {child(), make<GuiTextInstance>()}; }),
        make<GuiOneChildByMenuEntryInstance>([&](auto& c) {
            c.instanceArray = {child()};
            c.gridWidthOverride = 4;
            c.gridHeightOverride = 2;
            c.subMenuOverride = 1;
        }),
        make<GuiExtraLifeBarsInstance>([&](auto& c) { c.instanceArray = {child()}; }),
        make<GuiOneScrollableChildByMenuEntryInstance>([&](auto& c) { c.instanceArray = {child()}; }),
        make<GuiNodeSpawnerInstance>([&](auto& c) { c.instance = child(); }),
        make<GuiPlayerNodeInstance>([&](auto& c) { c.instanceArray = {child()}; }),
        make<GuiMovestarsInstance>([&](auto& c) {
            c.instanceArray = {child(), child()};
            c.tweenedValue = 1.5f;
        }),
        make<GuiOneChildPerBossInstance>([&](auto& c) { c.instanceArray = {make<GuiContainerInstance>()}; }),
        make<GuiMultiTextInstance>([](auto& c) {
            c.instanceArray = {make<GuiTextInstance>(), make<GuiStageInstance>()};
            c.instancePosArray = {Vec2(1.0f, 2.0f), Vec2(3.0f, 4.0f)};
        }),
        make<GuiOneChildPerObjectiveInstance>([&](auto& c) { c.instanceArray = {child()}; }),
        make<GuiOneChildPerCommandInstance>([&](auto& c) { c.instanceArray = {child()}; }),
        make<GuiOneChildByBonusInstance>([&](auto& c) { c.instanceArray = {child()}; }),
        make<GuiMultiChildrenInstance>([&](auto& c) {
            c.instanceArray = {child()};
            c.gridWidthOverride = 1;
            c.gridHeightOverride = 5;
            c.count = 1;
        }),
    };
    for (const Component& component : components) {
        SCOPED_TRACE(typeid(*component).name());
        expect_round_trip(component);
    }
    expect_round_trip(Node(make<GuiContainerInstance>([&](auto& c) {
        c.childArray = {make<GuiSprite2sInstance>(), make<GuiStageInstance>(), child()};
        // Positions 1 and 7 are the GuiOneChildByPlayerInstance and GuiMovestarsInstance records,
        // both holding nodes, so the tree runs from node to component and back to node. Reordering
        // the list above changes what is nested here.
        c.componentArray = {components[1], components[7]};
    })));
}

TEST_F(GuiInstanceRecords, Bytes)
{
    const auto hex = [](const auto& record) { return to_hex(proto_write(record)); };
    // 7A is field 15, length-delimited, and 00 its length: a kind with no content is still
    // written, as its number is what names the class.
    EXPECT_EQ(hex(Node(make<GuiQuadInstance>())), "7A 00");
    // A nested kind sits inside its parent's part: field 2 holds two bytes, which are field 11
    // (5A) with no content.
    EXPECT_EQ(hex(Node(make<GuiSprite2sInstance>())), "12 02 5A 00");
    EXPECT_EQ(hex(Node(make<GuiStageInstance>())), "1A 02 6A 00");
    EXPECT_EQ(hex(Node(make<GuiSpriteInstance>())), "12 00");
    EXPECT_EQ(hex(Component(make<GuiSetColorInstance>())), "32 00");
    // The starting value is the lowest int32. Negative numbers are sign-extended to 64 bits and
    // take ten varint bytes, which with the tag 08 makes the length 0B, eleven.
    EXPECT_EQ(hex(Component(make<GuiSetTextToValueInstance>())), "0A 0B 08 80 80 80 80 F8 FF FF FF FF 01");
    // Fields 2 and 3 are written although zero, and field 4 is -1 in ten bytes plus its tag: 2 + 2
    // + 11 = 15, or 0F.
    EXPECT_EQ(hex(Component(make<GuiOneChildByMenuEntryInstance>())),
              "22 0F 10 00 18 00 20 FF FF FF FF FF FF FF FF FF 01");
    // DA 03 is 474, field 59 length-delimited; its five bytes are tag 15 for field 2 and a
    // four-byte float of zero.
    EXPECT_EQ(hex(Component(make<GuiMovestarsInstance>())), "DA 03 05 15 00 00 00 00");
    // The kind's part comes ahead of the base's own fields: field 4 follows with one component,
    // three bytes long, whose part is field 86.
    EXPECT_EQ(hex(quad_with({make<GuiFlipXInstance>()})), "7A 00 22 03 B2 05 00");

    // Field 2 without 11 stays a plain sprite; 3 without 13 a plain text.
    EXPECT_EQ(typeid(*proto_read<Node>(hex_bytes("12 02 08 01"))), typeid(GuiSpriteInstance));
    EXPECT_EQ(typeid(*proto_read<Node>(hex_bytes("1A 00"))), typeid(GuiTextInstance));
    // An absent field leaves the constructor's value in place, so the result is the lowest int32
    // and not zero.
    const auto textValue = std::dynamic_pointer_cast<GuiSetTextToValueInstance>(proto_read<Component>(hex_bytes("0A 00")));
    EXPECT_EQ(textValue->previousValueForChangeCheck, std::numeric_limits<int32_t>::min());
}

TEST_F(GuiInstanceRecords, NullOrEmptyArraysReadBackAsNoneAndNullElementsLeaveNoGap)
{
    auto container = make<GuiContainerInstance>([](auto& c) {
        c.childArray = {make<GuiQuadInstance>(), nullptr, make<GuiSpriteInstance>()};
        c.componentArray = Array<Component>(0);
    });
    // The null writes no element, so the sprite moves from position 2 to 1. The empty component
    // array writes nothing either, so on reading it cannot be told from a null one.
    const auto back = std::dynamic_pointer_cast<GuiContainerInstance>(proto_read<Node>(proto_write(Node(container))));
    ASSERT_EQ(back->childArray.Length(), 2);
    EXPECT_EQ(typeid(*back->childArray[1]), typeid(GuiSpriteInstance));
    EXPECT_TRUE(back->componentArray.is_null());

    const auto entries = std::dynamic_pointer_cast<GuiOneChildByMenuEntryInstance>(
        proto_read<Component>(proto_write(Component(make<GuiOneChildByMenuEntryInstance>(
            [](auto& c) { c.instanceArray = Array<Node>(0); })))));
    EXPECT_TRUE(entries->instanceArray.is_null());
}

TEST_F(GuiInstanceRecords, MultiTextWritesItsInstancesThenTheirPositions)
{
    auto multi = make<GuiMultiTextInstance>([](auto& c) {
        c.instanceArray = {make<GuiTextInstance>(), make<GuiTextInstance>(), make<GuiStageInstance>()};
        c.instancePosArray = {Vec2(1.0f, 0.0f), Vec2(2.0f, 0.0f), Vec2(3.0f, 0.0f)};
    });
    const std::string hex = to_hex(proto_write(Component(multi)));
    // Field 88 holds 50 bytes (32 in hex): instances of 4, 4 and 6 bytes, then three positions of
    // 12 each. A position has ten bytes of content, two floats of five, so a zero coordinate is
    // written too.
    EXPECT_EQ(hex.rfind("C2 05 32 0A 02 1A 00 0A 02 1A 00 0A 04 1A 02 6A 00 12 0A 0D 00 00 80 3F", 0), 0u) << hex;
    const auto back = std::dynamic_pointer_cast<GuiMultiTextInstance>(proto_read<Component>(hex_bytes(hex)));
    EXPECT_EQ(typeid(*back->instanceArray[2]), typeid(GuiStageInstance));
    EXPECT_EQ(back->instancePosArray[2], Vec2(3.0f, 0.0f));
}

// Containers three levels deep, each with components, under a boss list.
Node boss_tree(int32_t depth)
{
    auto container = make<GuiContainerInstance>();
    container->componentArray = {make<GuiSetColorInstance>(), make<GuiBlinkInstance>()};
    // Values away from the defaults, so that expect_same_shape can tell whether they were carried
    // over.
    container->_isHidden = true;
    container->_scale = {3.0f, 3.0f};
    // Depth 3 gives three containers in a chain; the innermost gets no children and keeps its
    // childArray as constructed.
    if (depth > 1) container->childArray = {boss_tree(depth - 1), make<GuiTextInstance>()};
    return container;
}

void expect_same_shape(const Node& written, const Node& read)
{
    ASSERT_EQ(typeid(*read), typeid(*written));
    // Compared with the defaults and not with `written`, since boss_tree changes both fields on
    // its containers and neither belongs in the bytes.
    EXPECT_FALSE(read->_isHidden);
    EXPECT_EQ(read->_scale, Vec2(1.0f, 1.0f));
    EXPECT_EQ(read->componentArray.is_null(), written->componentArray.is_null());
    if (!written->componentArray.is_null()) {
        ASSERT_EQ(read->componentArray.Length(), written->componentArray.Length());
        for (int32_t i = 0; i < written->componentArray.Length(); ++i)
            EXPECT_EQ(typeid(*read->componentArray[i]), typeid(*written->componentArray[i]));
    }
    const auto container = std::dynamic_pointer_cast<GuiContainerInstance>(written);
    if (!container || container->childArray.is_null()) return;
    // The cast cannot give null, as both records were shown above to be of the same class.
    const auto& children = std::dynamic_pointer_cast<GuiContainerInstance>(read)->childArray;
    ASSERT_EQ(children.Length(), container->childArray.Length());
    for (int32_t i = 0; i < children.Length(); ++i) expect_same_shape(container->childArray[i], children[i]);
}

TEST_F(GuiInstanceRecords, TreesNestedThroughComponentsKeepTheirKindsAndNothingElse)
{
    auto bosses = make<GuiOneChildPerBossInstance>([](auto& c) { c.instanceArray = {boss_tree(3), boss_tree(1)}; });
    const auto back =
        std::dynamic_pointer_cast<GuiOneChildPerBossInstance>(proto_read<Component>(proto_write(Component(bosses))));
    ASSERT_EQ(back->instanceArray.Length(), 2);
    for (int32_t i = 0; i < 2; ++i) expect_same_shape(bosses->instanceArray[i], back->instanceArray[i]);
}

TEST_F(GuiInstanceRecords, MessagesWithoutAKindPartFirstCannotCreateTheAbstractRoots)
{
    // A kind part has to lead: in the last message field 5 comes before the quad's part, and that
    // is enough to fail. The middle one offers only field 4, the component array.
    for (const char* hex : {"", "22 02 32 00", "28 01 7A 00"}) {
        SCOPED_TRACE(hex);
        EXPECT_EQ(message_of<FormatException>([&] { proto_read<Node>(hex_bytes(hex)); }),
                  "No parameterless constructor found for GuiNodeInstance");
    }
    for (const char* hex : {"", "8A 01 00", "F8 05 01"}) {
        SCOPED_TRACE(hex);
        EXPECT_EQ(message_of<FormatException>([&] { proto_read<Component>(hex_bytes(hex)); }),
                  "No parameterless constructor found for GuiComponentInstance");
    }
}

TEST_F(GuiInstanceRecords, APlainSpriteOrTextInstanceMeetingItsNestedPartBecomesTheNestedKind)
{
    // The first part, empty, makes a GuiSpriteInstance; the second brings field 11, and the object
    // ends as the nested kind.
    EXPECT_EQ(typeid(*proto_read<Node>(hex_bytes("12 00 12 02 5A 00"))), typeid(GuiSprite2sInstance));
    // The same change applied to an object handed in, so the result has to be taken from the
    // returned pointer and not from the one passed.
    EXPECT_EQ(typeid(*proto_read<Node>(hex_bytes("1A 02 6A 00"), make<GuiTextInstance>())), typeid(GuiStageInstance));
}

TEST_F(GuiInstanceRecords, ARunTimeParentIsNoPartOfTheRecord)
{
    auto container = make<GuiContainerInstance>();
    auto child = make<GuiQuadInstance>();
    // A bare pointer from get() that owns nothing, whereas childArray holds the child by
    // shared_ptr, so the link upward makes no ownership cycle.
    child->_parent = container.get();
    container->childArray = {child};
    auto component = make<GuiSetColorInstance>();
    component->_parent = child.get();
    child->componentArray = {component};
    const auto copy = reflection::deep_clone(Node(container));
    // Equal even though the original's child has a parent and the copy's has none, so the
    // comparison passes over _parent.
    EXPECT_TRUE(reflection::deep_equals(Node(container), copy));
    EXPECT_TRUE(std::dynamic_pointer_cast<GuiContainerInstance>(copy)->childArray[0]->_parent == nullptr);
}

}  // namespace
