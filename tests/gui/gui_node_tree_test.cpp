// Run-time GUI trees made, updated and drawn on the recording device:
// placement down the tree, colours, hiding, drawing order, blend states and
// batch restarts, the root's fit into the render rectangle, look-ups and
// setters, the update order and the context each hook gets.
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "gui/gui_component_instances.h"
#include "gui/gui_container_instance.h"
#include "gui/gui_context.h"
#include "gui/gui_quad_instance.h"
#include "gui/gui_tree.h"
#include "gui_draw_fixture.h"

#include <gtest/gtest.h>

namespace {

using Node = std::shared_ptr<GuiNodeInstance>;

// Each test describes a tree as node data and passes it to update_root, which creates or refreshes
// the instance tree, then to draw_root, whose quads are read back from the recording backend.
// Values set on an instance by hand count for the draw that follows and give way at the next
// update, so tests that use such setters place them between the two calls instead of using frame.
// For hook order, a first update creates component slots from placeholder data, JournalComponents
// replace them, and a second update or a draw fills the journal.
class GuiNodeTree : public GuiDrawFixture {
protected:
    // The instance is taken by reference because an empty pointer is filled in by the update; the
    // draw dereferences it, so the update has to come first.
    void frame(const std::shared_ptr<GuiNodeData>& root, Node& instance)
    {
        update_root(root, instance);
        draw_root(*instance, true);
    }
    // Hook calls in the order they ran, as "name.hook". The fixture is built anew for each test,
    // so it starts empty.
    std::vector<std::string> journal;
};

TEST_F(GuiNodeTree, PlacementScaleAndColourAccumulateDownTheTree)
{
    auto child = quad("child", {10, 0}, {10, 10}, Color_s(255, 0, 255, 255));
    // Scales multiply to 2 * 2 = 4, while the child's offset is scaled by its parent alone: 100 +
    // 10 * 2 = 120.
    child->scale = 2;
    auto parent = container("parent", {child});
    parent->position = {100, 50};
    parent->scale = 2;
    // Colours multiply per channel: yellow times the child's magenta leaves red.
    parent->color = Color_s(255, 255, 0, 255);
    Node tree;
    frame(container("root", {parent}), tree);
    const auto drawn = quads();
    ASSERT_EQ(drawn.size(), 1u);
    // Origin (120, 50), scale 4: a 10-unit quad covers 40 pixels.
    EXPECT_EQ(drawn[0].left, 120);
    EXPECT_EQ(drawn[0].top, 50);
    EXPECT_EQ(drawn[0].right, 160);
    EXPECT_EQ(drawn[0].bottom, 90);
    EXPECT_EQ(drawn[0].color, (fna::Color{255, 0, 0, 255}));
}

TEST_F(GuiNodeTree, AColourOverrideLastsOneFrameButTheColourStays)
{
    auto root = container("root", {quad("q", {0, 0}, {10, 10}, Color_s(10, 20, 30, 255))});
    root->color = Color_s(255, 255, 255, 128);
    Node tree;
    update_root(root, tree);
    // The override is set after the update, since an update ends it.
    tree->set_child_color("q", Color_s(255, 0, 0, 255));
    draw_root(*tree, true);
    frame(root, tree);
    const auto drawn = quads();
    ASSERT_EQ(drawn.size(), 2u);
    // The override times the root's half alpha, premultiplied.
    EXPECT_EQ(drawn[0].color, (fna::Color{128, 0, 0, 128}));
    // The second frame is back on the data's colour: 10, 20 and 30 times 128/255 round to 5, 10
    // and 15.
    EXPECT_EQ(drawn[1].color, (fna::Color{5, 10, 15, 128}));
    auto* node = tree->find_node_in_children("q");
    EXPECT_FALSE(node->_overrideColor);
    // The field keeps the last colour set even though the cleared flag stops it from being used,
    // so read the two together.
    EXPECT_EQ(node->_color, Color_s(255, 0, 0, 255));
}

TEST_F(GuiNodeTree, AHiddenContainerDrawsNothingYetItsSubtreeStillUpdates)
{
    auto inner = quad("inner", {0, 0});
    // A placeholder: it makes the update create one component slot, which the journal then takes
    // over.
    inner->componentArray = {std::make_shared<GuiSetColorData>()};
    auto box = container("box", {inner});
    box->componentArray = {std::make_shared<GuiSetColorData>()};
    auto root = container("root", {box, quad("visible", {50, 0})});
    Node tree;
    update_root(root, tree);  // binds the records the look-ups read
    auto* boxNode = tree->find_node_in_children("box");
    boxNode->componentArray[0] = std::make_shared<JournalComponent>("box", journal);
    tree->find_node_in_children("inner")->componentArray[0] = std::make_shared<JournalComponent>("inner", journal);
    update_root(root, tree);
    // Hidden after the update, because an update shows the node again.
    tree->set_child_visible("box", false);
    draw_root(*tree, true);
    const auto drawn = quads();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].left, 50);
    // The quad has no "after" entry, as its own update does not run that hook, and the missing
    // predraw and draw entries show that the hidden container stops its subtree's hooks too.
    EXPECT_EQ(journal, (std::vector<std::string>{"box.update", "inner.update", "box.after"}));
    // The components of the hidden subtree know it.
    EXPECT_TRUE(tree->find_node_in_children("inner")->componentArray[0]->IsHidden());
    // A component that belongs to no node counts as visible.
    EXPECT_FALSE(JournalComponent("free", journal).IsHidden());
}

TEST_F(GuiNodeTree, TheFirstChildIsDrawnLastSoItEndsOnTop)
{
    Node tree;
    frame(container("root", {quad("A", {1, 0}), quad("B", {2, 0})}), tree);
    const auto drawn = quads();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].left, 2);
    EXPECT_EQ(drawn[1].left, 1);
}

TEST_F(GuiNodeTree, BlendModesRestartTheBatchOnlyWhenTheStateChanges)
{
    // Drawn last to first: m2, m1 (multiply), then the inherit quad, then the add quad.
    auto added = quad("add", {0, 0}, {10, 10}, Color_s(255, 255, 255, 128));
    // Add needs no blend state of its own. It is drawn under AlphaBlend with a zero alpha, which
    // keeps the whole destination and adds the source colour to it.
    added->blendmode = BlendModeEnum::add;
    auto plain = quad("inherit", {10, 0});
    auto m1 = quad("m1", {20, 0});
    m1->blendmode = BlendModeEnum::multiply;
    auto m2 = quad("m2", {30, 0});
    m2->blendmode = BlendModeEnum::multiply;
    auto root = container("root", {added, plain, m1, m2});
    // The quad without a mode of its own takes this one, and normal maps to AlphaBlend.
    root->blendmode = BlendModeEnum::normal;
    Node tree;
    frame(root, tree);
    const auto drawn = quads();
    ASSERT_EQ(drawn.size(), 4u);
    const fna::BlendState* multiply = global_content::multiplyBlendState().get();
    const fna::BlendState* alpha = fna::BlendState::AlphaBlend().get();
    EXPECT_EQ(drawn[0].blendState, multiply);
    EXPECT_EQ(drawn[1].blendState, multiply);
    EXPECT_EQ(drawn[2].blendState, alpha);
    EXPECT_EQ(drawn[3].blendState, alpha);
    // One draw for the two multiply quads, one for the two others: a single restart each way.
    EXPECT_EQ(backend->draws.size(), 2u);
    // White at alpha 128 premultiplies to 128 per channel, and then the alpha is dropped to 0.
    EXPECT_EQ(drawn[3].color, (fna::Color{128, 128, 128, 0}));
    EXPECT_EQ(gui_context::currentBlending, fna::BlendState::AlphaBlend());
}

TEST_F(GuiNodeTree, TheNodeDrawTrustsTheBatchNotAStaleRecord)
{
    auto m = quad("m", {0, 0});
    m->blendmode = BlendModeEnum::multiply;
    Node tree;
    update_root(container("root", {m}), tree);
    // Another owner began the shared batch with AlphaBlend while the record still says multiply.
    gui_context::currentBlending = global_content::multiplyBlendState();
    draw_root(*tree, true);
    const auto drawn = quads();
    ASSERT_EQ(drawn.size(), 1u);
    // A draw that compared its mode with the record would find multiply on both sides, skip the
    // restart and leave the quad under AlphaBlend.
    EXPECT_EQ(drawn[0].blendState, global_content::multiplyBlendState().get());
}

TEST_F(GuiNodeTree, TheRootFillsTheRenderRectanglesWidth)
{
    graphics::currentRenderRect = {0, 60, 1280, 720};
    Node tree;
    frame(container("root", {quad("q", {300, 150}, {30, 30})}), tree);
    const auto drawn = quads();
    ASSERT_EQ(drawn.size(), 1u);
    // The scale is 1280 / 1920 = 2/3, so x is 300 * 2/3 = 200, y is 60 + 150 * 2/3 = 160, and the
    // 30-unit width becomes 20.
    EXPECT_EQ(drawn[0].left, 200);
    EXPECT_EQ(drawn[0].top, 160);
    EXPECT_EQ(drawn[0].right, 220);
}

TEST_F(GuiNodeTree, ARootWithoutAUsableWidthDrawsNothing)
{
    // A zero width would make the fit scale infinite and an infinite one would make it zero. NaN
    // fails every ordered comparison, so a plain "width <= 0" check would let it through.
    for (float width : {0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        auto root = container("root", {quad("q", {0, 0})});
        root->localSize = {width, 1080};
        Node tree;
        frame(root, tree);
        EXPECT_TRUE(quads().empty()) << width;
    }
}

TEST_F(GuiNodeTree, LookUpsArePreOrderAndSkipDynamicChildren)
{
    auto a = container("A", {quad("X", {1, 0})});
    a->childArray[0]->name = "target";
    auto b = quad("target", {2, 0});
    auto root = container("root", {a, b});
    root->componentArray = {std::make_shared<GuiOneChildByPlayerData>()};
    Node tree;
    update_root(root, tree);
    // Both nodes are fetched by position, so that the look-ups under test are not used to check
    // themselves.
    GuiNodeInstance* x = (*tree->find_node_in_children("A")->Children())[0].get();
    GuiNodeInstance* secondTarget = (*tree->Children())[1].get();
    EXPECT_EQ(tree->find_node_in_children("target"), x);
    EXPECT_EQ(tree->find_node_in_children("missing"), nullptr);
    // The type look-up passes over container A and returns the first quad beneath it.
    EXPECT_EQ(tree->find_instance_in_children<GuiQuadInstance>(), x);

    // A component's own child is a dynamic child: not found, but reached by set_all_children_visible.
    auto dynamic = create_full_instance(*quad("target", {3, 0}));
    auto& players = *tree->find_component<GuiOneChildByPlayerInstance>();
    players.childArray = {dynamic};
    // Binds the record that holds the name. Without it the next look-up could miss the node for
    // lack of a name, not because dynamic children are skipped.
    update_root(quad("target", {3, 0}), dynamic);
    EXPECT_EQ(tree->find_node_in_children("target"), x);
    tree->set_all_children_visible("target", false);
    EXPECT_TRUE(dynamic->_isHidden);
    EXPECT_TRUE(x->_isHidden);
    EXPECT_TRUE(secondTarget->_isHidden);
    EXPECT_EQ(tree->DynamicChildList().Count(), 1);
    // The accessor hands out the node's own list, not a copy.
    EXPECT_TRUE(tree->DynamicChildList().same_instance(tree->dynamicChildList));
}

TEST_F(GuiNodeTree, HidingBeforeTheUpdateHasNoEffectOnThatFrame)
{
    auto root = container("root", {quad("q", {0, 0})});
    Node tree;
    update_root(root, tree);
    tree->set_child_visible("q", false);
    // The update inside frame restores the visibility, undoing the call above.
    frame(root, tree);
    EXPECT_EQ(quads().size(), 1u);
}

TEST_F(GuiNodeTree, ComponentsRunBeforeChildrenAndAfterHooksAfterTheSubtree)
{
    auto leaf = quad("leaf", {0, 0});
    leaf->componentArray = {std::make_shared<GuiSetColorData>()};
    auto empty = container("empty", {});
    empty->componentArray = {std::make_shared<GuiSetColorData>()};
    auto root = container("root", {leaf, empty});
    root->componentArray = {std::make_shared<GuiSetColorData>(), std::make_shared<GuiSetColorData>()};
    Node tree;
    update_root(root, tree);
    tree->componentArray[0] = std::make_shared<JournalComponent>("root0", journal);
    tree->componentArray[1] = std::make_shared<JournalComponent>("root1", journal);
    tree->find_node_in_children("leaf")->componentArray[0] = std::make_shared<JournalComponent>("leaf", journal);
    tree->find_node_in_children("empty")->componentArray[0] = std::make_shared<JournalComponent>("empty", journal);
    update_root(root, tree);
    // Updates go in array order, opposite to drawing. The childless container still runs its after
    // hook; the leaf quad does not.
    EXPECT_EQ(journal, (std::vector<std::string>{"root0.update", "root1.update", "leaf.update", "empty.update",
                                                 "empty.after", "root0.after", "root1.after"}));
    journal.clear();
    draw_root(*tree, true);
    // Children draw inside the container's own draw: after its predraws, before its draws.
    EXPECT_EQ(journal, (std::vector<std::string>{"root0.predraw", "root1.predraw", "empty.predraw", "empty.draw",
                                                 "leaf.predraw", "leaf.draw", "root0.draw", "root1.draw"}));
}

TEST_F(GuiNodeTree, NodesAndComponentsWithoutRecordsRunWhatTheyCan)
{
    // No component array: nothing runs. A component without a record draws, but skips its updates.
    auto bare = quad("bare", {0, 0});
    // Created but not yet updated, so it has no record at this point.
    Node tree = create_full_instance(*bare);
    EXPECT_TRUE(tree->componentArray.is_null());
    update_root(bare, tree);
    auto orphan = std::make_shared<JournalComponent>("orphan", journal);
    tree->componentArray = {orphan};
    tree->update(bare, nullptr);
    // Called by hand because a quad's update would not reach this hook.
    tree->find_component<GuiComponentInstance>()->after_container_children_update();
    // The node is drawn directly here, so the test prepares the context and opens the batch
    // itself.
    gui_context::init(*global_content::spriteBatch);
    global_content::spriteBatch->Begin();
    tree->draw({{0, 0}, 1.0f});
    global_content::spriteBatch->End();
    EXPECT_EQ(journal, (std::vector<std::string>{"orphan.predraw", "orphan.draw-without-record"}));
}

TEST_F(GuiNodeTree, TheContextsTransformMovesTheMinAndScalesTheSize)
{
    const GuiNodeInstance::DrawingContext_s context({100, 50}, Vec2(2, 3));
    // The min moves without being scaled: 10 + 100 = 110 and 10 + 50 = 60. The size of 10 by 20
    // becomes 20 by 60, which puts the max at (130, 120).
    EXPECT_EQ(context.get_transformed({{10, 10}, {20, 30}}), (BoundingBox2d_s{{110, 60}, {130, 120}}));
    // A single number becomes the same scale on both axes.
    EXPECT_EQ(GuiNodeInstance::DrawingContext_s({0, 0}, 0.5f).scale, Vec2(0.5f, 0.5f));
    EXPECT_EQ(GuiNodeInstance::DrawingContext_s({0, 0}, 1.0f).blendmode, BlendModeEnum::normal);
}

}  // namespace
