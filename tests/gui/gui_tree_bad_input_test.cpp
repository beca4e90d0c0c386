// GUI layouts are data: a layout that makes no tree is reported naming its
// asset and leaves its owner nothing to draw; a record other than the one a
// tree was made from is refused by a checked error, never a wrong access.
#include "gui/gui_component_factory.h"
#include "gui/gui_tree.h"
#include "gui_draw_fixture.h"
#include "schema/gui/gui_placement_components.h"
#include "support/log_capture.h"
#include "support/thrown_message.h"

#include <gtest/gtest.h>

namespace {

using Node = std::shared_ptr<GuiNodeInstance>;
using test_support::message_of;

// Hands malformed layouts, built in memory, to the two ways a GUI tree comes about:
// create_full_instance, which throws, and update_root on an asset, which leaves the tree null and
// logs the failure. The other tests start from a good tree. One updates it with records that
// differ from its own in a single respect, so each exception has one possible cause. The last
// swaps what the asset reference resolves to between calls and checks that the tree follows.
class GuiTreeBadInput : public GuiDrawFixture {};

// A component kind no run-time kind is made for.
class UnknownComponentData final : public GuiComponentData {};

TEST_F(GuiTreeBadInput, LayoutsThatMakeNoTree)
{
    // The container is its own child, so a descent through it ends only at the depth limit.
    auto cyclic = container("loop", {});
    cyclic->childArray = {cyclic};
    // The quad is there only to give childArray a slot that the next line can empty.
    auto withNullChild = container("root", {quad("q", {0, 0})});
    withNullChild->childArray[0] = nullptr;
    auto withNullComponent = container("root", {});
    withNullComponent->componentArray = {nullptr};
    auto withUnknownComponent = container("root", {});
    withUnknownComponent->componentArray = {std::make_shared<UnknownComponentData>()};
    const struct {
        const char* what;
        std::shared_ptr<GuiNodeData> layout;
        const char* message;
    } cases[] = {
        {"a cycle", cyclic, "GUI nodes nested deeper than 256 levels."},
        {"a missing child", withNullChild, "A GUI container holds a missing child."},
        {"a missing component", withNullComponent, "A GUI node holds a missing component."},
        {"a component of no run-time kind", withUnknownComponent, "makes no run-time component."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A substring search, because the last case gives only the end of its message.
        EXPECT_NE(message_of<FormatException>([&] { create_full_instance(*c.layout); }).find(c.message),
                  std::string::npos);
        install<GuiNodeData>("gui/broken", c.layout);
        AssetRef_s<GuiNodeData> asset(String("gui/broken"));
        Node tree;
        // Starts after the direct call above, so only the two updates below can add lines.
        LogLinesSince log;
        update_root(asset, tree);
        update_root(asset, tree);
        EXPECT_EQ(tree, nullptr);
        ASSERT_EQ(log.lines().size(), 1u);  // reported once
        EXPECT_NE(log.lines()[0].find("[gui/broken]"), std::string::npos) << log.lines()[0];
        // The cyclic layout owns itself through a shared_ptr, so its count would never reach zero
        // if childArray were not cleared here. The checks need the layout intact, so this comes
        // last.
        c.layout->componentArray = nullptr;
        if (auto* box = dynamic_cast<GuiContainerData*>(c.layout.get())) box->childArray = nullptr;
    }
}

TEST_F(GuiTreeBadInput, AnotherRecordThanTheTreesIsRefused)
{
    // Two children and one component: each record below departs from this in one way.
    auto made = container("root", {quad("a", {0, 0}), quad("b", {0, 0})});
    made->componentArray = {std::make_shared<GuiSetColorData>()};
    Node tree = create_full_instance(*made);

    auto fewerChildren = container("root", {quad("a", {0, 0})});
    fewerChildren->componentArray = {std::make_shared<GuiSetColorData>()};
    auto fewerComponents = container("root", {quad("a", {0, 0}), quad("b", {0, 0})});
    fewerComponents->componentArray = Array<std::shared_ptr<GuiComponentData>>(0);
    for (const auto& other : {fewerChildren, fewerComponents}) {
        EXPECT_THROW(update_root(std::shared_ptr<GuiNodeData>(other), tree), IndexOutOfRangeException);
    }
    // Both counts match the tree's here, so only the component's type can be refused.
    auto otherComponentKind = container("root", {quad("a", {0, 0}), quad("b", {0, 0})});
    otherComponentKind->componentArray = {std::make_shared<GuiFlipXData>()};
    EXPECT_EQ(message_of<InvalidCastException>([&] { update_root(otherComponentKind, tree); }),
              "Unable to cast object of type 'GuiFlipXData' to type 'GuiSetColorData'.");
    // A quad where the tree has a container: the node's own kind is checked too.
    EXPECT_THROW(update_root(quad("root", {0, 0}), tree), InvalidCastException);
}

TEST_F(GuiTreeBadInput, AnAssetThatResolvesToNothingLeavesNoTreeAndAReplacedOneANewTree)
{
    AssetRef_s<GuiNodeData> empty;
    // Starts with a tree, so the null below shows that update_root dropped it.
    Node tree = create_full_instance(*quad("q", {0, 0}));
    update_root(empty, tree);
    EXPECT_EQ(tree, nullptr);

    install<GuiNodeData>("gui/layout", container("root", {quad("a", {0, 0})}));
    AssetRef_s<GuiNodeData> asset(String("gui/layout"));
    update_root(asset, tree);
    ASSERT_NE(tree, nullptr);
    EXPECT_NE(tree->find_node_in_children("a"), nullptr);
    // Reloaded with fewer children: a new tree, not an index error.
    install<GuiNodeData>("gui/layout", container("root", {}));
    update_root(asset, tree);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->find_node_in_children("a"), nullptr);
}

}  // namespace
