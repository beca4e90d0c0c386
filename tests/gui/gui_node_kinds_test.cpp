// The container, sprite, two-slice sprite, animated sprite and quad node
// kinds drawn through a tree: each draws what the sprite record's own GUI
// draw would draw for the position, scale, colour and path the node works
// out, or the rectangle its size and anchor give.
#include "framework/graphics_host.h"
#include "gui/gui_animated_sprite_instance.h"
#include "gui/gui_sprite2s_instance.h"
#include "gui/gui_textured_quad_instance.h"
#include "gui/gui_tree.h"
#include "gui_draw_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Node = std::shared_ptr<GuiNodeInstance>;
using Vertices = std::vector<fna::VertexPositionColorTexture>;

// Compares exactly, without tolerance, because both sides come from the same draw code given the
// same numbers. Depth is left out, and two empty lists count as equal.
bool same(const Vertices& a, const Vertices& b)
{
    // Must come first, since the loop indexes `b` by the size of `a`.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Position.X != b[i].Position.X || a[i].Position.Y != b[i].Position.Y || !(a[i].Color == b[i].Color) ||
            a[i].TextureCoordinate.X != b[i].TextureCoordinate.X || a[i].TextureCoordinate.Y != b[i].TextureCoordinate.Y)
            return false;
    return true;
}

class GuiNodeKinds : public GuiDrawFixture {
protected:
    GuiNodeKinds()
    {
        white = add_texture("tex/white", 4, 4);
        // The two sprites differ in size, so a test can tell from the vertices which one was drawn
        // and which one the anchor used.
        box = add_sprite("sprites/box", 200, 100, "tex/white");
        other = add_sprite("sprites/other", 50, 40, "tex/white");
    }

    // The tree of one node under a root, updated; `prepare` then changes the
    // node's run-time fields before the draw; returns the vertices drawn.
    template <class TInstance = GuiNodeInstance>
    Vertices draw_one(const std::shared_ptr<GuiNodeData>& node, const std::function<void(TInstance&)>& prepare = {})
    {
        node->name = "n";
        // The node sits under a root because it is looked up among the tree's children by the name
        // given above.
        auto root = container("root", {node});
        // A new tree for each call, so run-time fields set by one `prepare` never reach the next
        // draw.
        Node tree;
        update_root(root, tree);
        // Has to follow the update, which creates the instance, and precede the draw, which reads
        // the fields. The cast to a reference throws if the node is of another kind than the test
        // asked for.
        if (prepare) prepare(dynamic_cast<TInstance&>(*tree->find_node_in_children("n")));
        // Anything drawn earlier in the test is left out of the result.
        mark();
        draw_root(*tree, true);
        return vertices_since_mark();
    }

    std::shared_ptr<GuiSpriteData> sprite_node(Vec2 position, bool noScale = false)
    {
        auto node = std::make_shared<GuiSpriteData>();
        // Refers to the sprite by path, not by pointer, so a sprite installed later under the same
        // path is picked up.
        node->spriteRef = AssetRef_s<SpriteData>(String("sprites/box"));
        node->position = position;
        node->noScale = noScale;
        return node;
    }

    std::shared_ptr<TextureProxy> white;
    std::shared_ptr<SpriteData> box, other;
};

TEST_F(GuiNodeKinds, TheSpriteFillChoosesThePath)
{
    const Color_s color = Color_s::white;
    // Equal edges leave nothing to show, so no vertices at all are drawn.
    EXPECT_TRUE((draw_one<GuiSpriteInstance>(sprite_node({10, 20}), [](auto& s) {
                    s._fillXmin = 0.5f;
                    s._fillXmax = 0.5f;
                })).empty());
    // With the fill untouched the plain sprite draw is used.
    EXPECT_TRUE(same(draw_one(sprite_node({10, 20})), vertices_drawn([&](auto& batch) {
                         box->gui_draw(batch, {10, 20}, {1, 1}, color, {0, 0}, 0, false, nullptr);
                     })));
    // Moving a single edge is enough to switch to the skew draw. Its last argument is the node's
    // skew of 1, negated and scaled by height over width: -100 / 200 = -0.5.
    EXPECT_TRUE(same(draw_one<GuiSpriteInstance>(sprite_node({10, 20}), [](auto& s) { s._fillXmax = 0.5f; }),
                     vertices_drawn([&](auto& batch) {
                         box->gui_draw_skew(batch, {10, 20}, {1, 1}, color, 0, 0.5f, -1.0f * 100 / 200);
                     })));
}

TEST_F(GuiNodeKinds, AFilledSpriteDrawsItsWholeFrameThroughTheSkewFillWithItsEdges)
{
    // The box is 200 by 100 at (10, 20): the whole frame goes to the
    // skew-fill shader, which keeps the part between the edges; the node's
    // skew of 1 becomes -1 x 100 / 200 of the sprite's width.
    const Vertices drawn = draw_one<GuiSpriteInstance>(sprite_node({10, 20}), [](auto& s) {
        s._fillXmin = 0.25f;
        s._fillXmax = 0.75f;
    });
    ASSERT_EQ(drawn.size(), 4u);
    // Each pair starts inverted, at the largest and the lowest float, so the first vertex replaces
    // both. `left` must be declared first because the others are set from it.
    float left = std::numeric_limits<float>::max(), right = -left, u0 = left, u1 = -left;
    for (const auto& vertex : drawn) {
        left = std::min(left, vertex.Position.X);
        right = std::max(right, vertex.Position.X);
        u0 = std::min(u0, vertex.TextureCoordinate.X);
        u1 = std::max(u1, vertex.TextureCoordinate.X);
    }
    EXPECT_FLOAT_EQ(left, 10.0f);
    // The full width of 200 from x = 10: the fill does not shorten the quad, nor the texture range
    // checked below.
    EXPECT_FLOAT_EQ(right, 210.0f);
    EXPECT_FLOAT_EQ(u0, 0.0f);
    EXPECT_FLOAT_EQ(u1, 1.0f);
    const std::vector<DrawSnapshot> filled = draws_of("shader/skewfill");
    ASSERT_EQ(filled.size(), 1u);
    // The edges reach the shader as the node holds them, as fractions of the width; only the skew
    // is converted.
    EXPECT_FLOAT_EQ(filled[0].single("Min"), 0.25f);
    EXPECT_FLOAT_EQ(filled[0].single("Max"), 0.75f);
    EXPECT_FLOAT_EQ(filled[0].single("Skew"), -0.5f);
}

TEST_F(GuiNodeKinds, NoScaleDrawsAtScaleOneOnWholePixels)
{
    // A target of 960 by 540 halves layout positions. It must be set before the tree is updated
    // and drawn.
    graphics::currentRenderRect = {0, 0, 960, 540};
    auto node = sprite_node({10.7f, 20.3f}, true);
    node->anchor = {0.5f, 0.5f};
    // (5.35, 10.15) less half the sprite at scale 1, truncated toward zero.
    EXPECT_TRUE(same(draw_one(node), vertices_drawn([&](auto& batch) {
                         // 5.35 - 100 = -94.65 and 10.15 - 50 = -39.85. Truncation gives -94 and
                         // -39, where rounding down would give -95 and -40.
                         box->gui_draw(batch, {-94, -39}, {1, 1}, Color_s::white, {0, 0}, 0, false, nullptr);
                     })));
}

TEST_F(GuiNodeKinds, OffsetRotationAndReplacementSprite)
{
    // A target of 3840 by 2160 doubles positions and sizes, which shows which values follow the
    // scale and which do not.
    graphics::currentRenderRect = {0, 0, 3840, 2160};
    // Offset (0.5, 10) on a 200-pixel sprite: (100, 10) whatever the scale.
    EXPECT_TRUE(same(draw_one<GuiSpriteInstance>(sprite_node({10, 20}), [](auto& s) { s._offset = {0.5f, 10}; }),
                     vertices_drawn([&](auto& batch) {
                         // The position doubles to (20, 40) and the offset is then added unscaled.
                         // Its x is a fraction of the sprite's width, its y a number of pixels.
                         box->gui_draw(batch, {120, 50}, {2, 2}, Color_s::white, {0, 0}, 0, false, nullptr);
                     })));
    // A plain sprite turns by twice its own rotation.
    EXPECT_TRUE(same(draw_one<GuiSpriteInstance>(sprite_node({0, 0}), [](auto& s) { s._rotation = 0.25f; }),
                     vertices_drawn([&](auto& batch) {
                         box->gui_draw(batch, {0, 0}, {2, 2}, Color_s::white, {0, 0}, 0.5f, false, nullptr);
                     })));
    // `_sprite` replaces the sprite and its size, which the anchor uses.
    auto anchored = sprite_node({0, 0});
    anchored->anchor = {1, 1};
    EXPECT_TRUE(same(draw_one<GuiSpriteInstance>(anchored, [&](auto& s) {
                         s._sprite = other;
                         // Checked before the draw: the size follows `_sprite` as soon as it is
                         // set, without another update.
                         EXPECT_EQ(s.LocalSize(), Vec2(50, 40));
                     }),
                     vertices_drawn([&](auto& batch) {
                         // Anchored at its far corner, the sprite moves back by its whole scaled
                         // size, 50 x 2 and 40 x 2. The box's size would have given (-400, -200).
                         other->gui_draw(batch, {-100, -80}, {2, 2}, Color_s::white, {0, 0}, 0, false, nullptr);
                     })));
}

TEST_F(GuiNodeKinds, AReplacedSpriteAssetIsSeenAtOnce)
{
    auto node = sprite_node({0, 0});
    node->name = "n";
    Node tree;
    update_root(container("root", {node}), tree);
    const auto& sprite = dynamic_cast<GuiSpriteInstance&>(*tree->find_node_in_children("n"));
    EXPECT_EQ(sprite.LocalSize(), Vec2(200, 100));
    // Installs another sprite under the same path. The size is looked up through the path on each
    // call, so the existing instance reports it with no update in between.
    add_sprite("sprites/box", 30, 20, "tex/white");
    EXPECT_EQ(sprite.LocalSize(), Vec2(30, 20));
}

TEST_F(GuiNodeKinds, TheTwoSliceSpriteStretchesWithItsFill)
{
    const auto sliced = [&] {
        auto node = std::make_shared<GuiSprite2sData>();
        node->spriteRef = AssetRef_s<SpriteData>(String("sprites/box"));
        return node;
    };
    // The replacement sprite is set but the box is still expected, so this kind draws from its
    // layout's sprite alone.
    EXPECT_TRUE(same(draw_one<GuiSprite2sInstance>(sliced(), [&](auto& s) {
                         s._fillXmax = 0.25f;
                         s._sprite = other;  // never used by this kind
                     }),
                     vertices_drawn([&](auto& batch) {
                         box->gui_draw_slice(batch, {0, 0}, {1, 1}, Color_s::white, 0.5f, 0.75f);
                     })));
    // With the fill at its default the sprite is drawn plainly, without slices.
    EXPECT_TRUE(same(draw_one(sliced()), vertices_drawn([&](auto& batch) {
                         box->gui_draw(batch, {0, 0}, {1, 1}, Color_s::white);
                     })));
}

TEST_F(GuiNodeKinds, QuadsFillTheirAnchoredRectangle)
{
    auto node = quad("q", {200, 200}, {256, 256});
    node->anchor = {0.5f, 0.5f};
    graphics::currentRenderRect = {0, 0, 960, 540};
    Node tree;
    update_root(container("root", {node}), tree);
    draw_root(*tree, true);
    const auto drawn = quads();
    ASSERT_EQ(drawn.size(), 1u);
    // At (100, 100) with scale 0.5: (36, 36, 128, 128).
    EXPECT_EQ(drawn[0].left, 36);
    EXPECT_EQ(drawn[0].top, 36);
    // Position and size are both halved: 100 - 64 = 36 on the left, and 36 + 128 = 164 on the
    // right.
    EXPECT_EQ(drawn[0].right, 164);
    EXPECT_EQ(drawn[0].bottom, 164);
}

TEST_F(GuiNodeKinds, NumbersBeyondRangeInLayoutsDrawDefinedRectangles)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Converting NaN or a float too large for the type to an integer is undefined in C++, so such
    // values must be dealt with before the rectangle is made. The quad is still drawn, and its NaN
    // position becomes 0.
    auto node = quad("q", {nan, 1e30f}, {1e30f, -1e30f});
    Node tree;
    update_root(container("root", {node}), tree);
    draw_root(*tree, true);
    const auto drawn = quads();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].left, 0);
}

TEST_F(GuiNodeKinds, ATexturedQuadOverrideNeedsATexture)
{
    auto data = std::make_shared<GuiTexturedQuadData>();
    data->textureRef = AssetRef_s<TextureProxy>(String("tex/white"));
    data->size = {8, 8};
    data->name = "t";
    Node tree;
    update_root(container("root", {data}), tree);
    auto& node = dynamic_cast<GuiTexturedQuadInstance&>(*tree->find_node_in_children("t"));
    // The flag is set while no replacement texture has been given; the layout's own texture must
    // still be drawn.
    node.overrideTexture = true;
    draw_root(*tree, true);
    auto drawn = quads();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].texture, white->texture.get());
    auto replacement = add_texture("tex/other", 2, 2);
    node.textureOverride = replacement->texture;
    // Without a new mark the quad of the first draw would be counted as well.
    mark();
    draw_root(*tree, true);
    drawn = quads();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].texture, replacement->texture.get());
}

TEST_F(GuiNodeKinds, TheAnimatedSpriteFollowsItsOverridePath)
{
    install("anim/a", std::make_shared<AnimatedSpriteData>());
    install("anim/b", std::make_shared<AnimatedSpriteData>());
    auto data = std::make_shared<GuiAnimatedSpriteData>();
    data->name = "a";
    data->flipX = true;
    Node tree;
    auto root = container("root", {data});
    update_root(root, tree);
    auto& node = dynamic_cast<GuiAnimatedSpriteInstance&>(*tree->find_node_in_children("a"));
    draw_root(*tree, true);
    // The animated sprite is made during the draw, not the update, and only when there is a path
    // to make it from.
    EXPECT_EQ(node._animatedSprite, nullptr);  // no path: nothing

    // Edits the layout data after the tree was built; the next draw sees the new path without an
    // update.
    data->spriteRef = AssetRef_s<AnimatedSpriteData>(String("anim/a"));
    draw_root(*tree, true);
    ASSERT_NE(node._animatedSprite, nullptr);
    const auto first = node._animatedSprite;
    EXPECT_EQ(first->Mode, AnimatedSprite::AnimationMode::Loop);
    EXPECT_TRUE(first->flipX);
    draw_root(*tree, true);
    // An unchanged path keeps the same object, so the animation carries on instead of restarting
    // with each draw.
    EXPECT_EQ(node._animatedSprite, first);

    // `override` is special only after a member function's declarator, so it is a valid variable
    // name here.
    AssetRef_s<AnimatedSpriteData> override(String("anim/b"));
    tree->set_child_sprite("a", override);
    draw_root(*tree, true);
    // The override wins over the layout's path, which still says "anim/a", and the changed path
    // makes the next draw build a new animated sprite.
    ASSERT_NE(node._animatedSprite, first);
    EXPECT_EQ(node._animatedSprite->dataRef.Path(), String("anim/b"));
}

}  // namespace
