// The GUI particle emitter: emission and stepping on the update clock into
// the node's own pool, the freeze under a hidden parent, the fades and
// blink of its particles' drawing, and a particle's own GUI draw against an
// animated sprite's.
#include "gui/gui_particle_emitter_instance.h"
#include "gui/gui_tree.h"
#include "gui_draw_fixture.h"
#include "render/com.h"
#include "render/particle_sprite.h"
#include "render/sprite_drawing.h"
#include "schema/gui/gui_visibility_components.h"
#include "support/one_layer_sprite.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using Fade = AnimatedParticlesManager::FadeEnum;
using Particle = AnimatedParticlesManager::ParticleSprite;

// Builds a small GUI tree in which a root holds a holder and the holder holds one particle
// emitter, then checks the particles by their pool state and by the quads they draw. update()
// steps the tree, live() and lives() read the node's pool, and drawn() collects one draw. The
// tests edit the shared emitter and hide data between updates, and the built tree follows those
// edits. An update has to run before anything reads the node, because the tree pointer starts out
// null and is passed to the update to be filled.
class GuiParticleEmitter : public GuiDrawFixture {
protected:
    GuiParticleEmitter()
    {
        add_texture("GUI/test/white", 1, 1);
        add_sprite("GUI/test/dot", 4, 4, "GUI/test/white");
        install("fx/spark", one_layer_sprite("GUI/test/dot", 240));
        emitter = std::make_shared<GuiParticleEmitterData>();
        emitter->name = String("emitter");
        auto& e = *emitter->emitterData;
        // Sixty a second over sixty updates a second gives 60 / 60 = 1, so the number of updates
        // is also the number of particles emitted, as long as none has died.
        e.emitter.amount = 60.0f;  // one particle per update
        e.emitter.size = {2.0f, 1.0f};
        e.particle.sprite.set_Path(String("fx/spark"));
        e.particle.animationId = 0;
        // The tests that count particles run 11 updates at most, well short of 60 ticks, so no
        // particle expires and disturbs the counts.
        e.particle.life = {1.0f, 0.0f};  // 60 ticks
        e.particle.speed = {60.0f, 0.0f};  // one unit per tick, to the right
        // The condition sits on the holder, not on the emitter, so the tests hide the emitter
        // through its parent. It starts as never so that the tree is shown by default.
        hide = std::make_shared<GuiHideIfData>();
        hide->condition = GuiHideIfData::ConditionEnum::never;
        auto holder = container("holder", {emitter});
        holder->componentArray = {hide};
        root = container("root", {holder});
        root->localSize = {1920, 1080};
    }
    GuiParticleEmitterInstance& node() const
    {
        // Looked up by name on each call and cast without a check, so the name must stay the one
        // given to the data in the constructor, and the tree must already exist.
        return static_cast<GuiParticleEmitterInstance&>(*tree->find_node_in_children("emitter"));
    }
    // The live particles of the node's pool (the one its emission writes into), in pool order.
    std::vector<Particle*> live() const
    {
        std::vector<Particle*> found;
        // The pool also keeps entries whose life has run out, so only those with life left count.
        // The returned pointers are borrowed from the pool.
        for (const auto& p : node().emitterInstance.particlesManager->animatedSprites)
            if (p->life > 0) found.push_back(p.get());
        return found;
    }
    void update(int32_t times = 1)
    {
        for (int32_t i = 0; i < times; ++i) update_root(root, tree);
    }
    std::vector<BatchQuad> drawn()
    {
        // Marking first limits quads() to what this draw adds; without it a later call would also
        // return the quads of earlier draws.
        mark();
        draw_root(*tree, true);
        return quads();
    }
    // (life, x) of every live particle.
    std::vector<std::pair<int32_t, float>> lives() const
    {
        std::vector<std::pair<int32_t, float>> found;
        for (Particle* p : live()) found.emplace_back(p->life, static_cast<float>(p->position.x));
        return found;
    }

    std::shared_ptr<GuiParticleEmitterData> emitter;
    std::shared_ptr<GuiHideIfData> hide;
    std::shared_ptr<GuiContainerData> root;
    std::shared_ptr<GuiNodeInstance> tree;
};

TEST_F(GuiParticleEmitter, AHiddenParentStopsEmissionAndAgeingAndTheParticlesComeBackInPlace)
{
    update(10);
    // A copy of the values, not pointers, so that it still holds the state before hiding once the
    // pool moves on.
    const auto before = lives();
    ASSERT_EQ(before.size(), 10u);
    EXPECT_EQ(drawn().size(), 10u);
    EXPECT_FLOAT_EQ(node().time, 10.0f / 60.0f);

    hide->condition = GuiHideIfData::ConditionEnum::always;
    // Twenty updates would emit 20 more particles and take 20 ticks off each life if the hidden
    // parent did not stop the node.
    update(20);
    EXPECT_EQ(lives(), before);
    EXPECT_FLOAT_EQ(node().time, 10.0f / 60.0f);
    EXPECT_TRUE(drawn().empty());

    hide->condition = GuiHideIfData::ConditionEnum::never;
    update();
    const auto after = lives();
    // The ten old particles plus the one emitted by this single visible update.
    ASSERT_EQ(after.size(), 11u);
    // Comparing by index relies on the old particles keeping their pool order, with the new one
    // after them.
    for (size_t i = 0; i < before.size(); ++i) {
        // One tick less, not 21: the hidden updates are not caught up when the parent shows again.
        // The position likewise moves by a single unit.
        EXPECT_EQ(after[i].first, before[i].first - 1) << i;
        EXPECT_NEAR(after[i].second, before[i].second + 1.0f, 1e-3f) << i;
    }
}

TEST_F(GuiParticleEmitter, ParticlesFadeByTheirRemainingLife)
{
    update();
    emitter->emitterData->emitter.amount = 0;
    struct Case {
        Fade fade;
        int32_t life;
        uint8_t alpha;
    };
    // With r = life / 60, the expected values fit 255 r for fadeOut (15 gives 63), 255 (1 - r) for
    // fadeIn (15 gives 191) and 255 * 4r(1 - r) for fadeInOut (1 gives 16, 30 gives 255).
    const Case cases[] = {
        {Fade::fadeInOut, 30, 255}, {Fade::fadeInOut, 60, 0},  {Fade::fadeInOut, 1, 16},
        {Fade::fadeOut, 15, 63},    {Fade::fadeIn, 15, 191},   {Fade::none, 5, 255},
    };
    ASSERT_EQ(live().size(), 1u);
    Particle& p = *live()[0];
    for (const Case& c : cases) {
        // The particle itself is edited and no update runs in the loop, so its life is exactly the
        // case's value when it is drawn.
        p.fadeType = c.fade;
        p.lifeMax = 60;
        p.life = c.life;
        const auto quads = drawn();
        ASSERT_EQ(quads.size(), 1u) << static_cast<int>(c.fade) << " " << c.life;
        EXPECT_NEAR(quads[0].color.A, c.alpha, 1) << static_cast<int>(c.fade) << " " << c.life;
    }
}

TEST_F(GuiParticleEmitter, ABlinkOutParticleNearItsEndHidesOnEveryFourthUpdate)
{
    // On a menu screen: no gameplay view, whose own blink frames would hide blinking sprites too.
    com::set_current_view(nullptr);
    // Set before the first update, because here the particle gets its fade from the data when it
    // is emitted.
    emitter->emitterData->particle.fade = Fade::blinkOut;
    update();
    // With emission stopped, the edited particle is the only one that can draw, so an empty draw
    // means it is hidden.
    emitter->emitterData->emitter.amount = 0;
    Particle& p = *live()[0];
    p.life = 40;
    std::string shown;
    for (int32_t updates = 1; updates <= 36; ++updates) {
        // Drawing comes before the update, so at this point the node has had exactly `updates`
        // updates and the particle has 41 - updates ticks left. At 24 it has 17 left and still
        // shows; at 28 it has 13 left and is hidden, then again at 32 and 36.
        shown += drawn().empty() ? '-' : 'x';
        update();
    }
    // Updates 1 to 26 leave 15 ticks or more; from then on every fourth update count hides it.
    EXPECT_EQ(shown, "xxxxxxxxxxxxxxxxxxxxxxxxxxx-xxx-xxx-");
}

TEST_F(GuiParticleEmitter, AParticleDrawsWhatAnAnimatedSpriteDrawsInItsPlace)
{
    // A plain layer, and a moved, scaled, turned and tinted one over a
    // pixel-art sprite of two quads on two textures.
    add_texture("GUI/test/wide", 8, 4);
    auto twoQuads = std::make_shared<SpriteData>();
    twoQuads->size = {30, 20};
    twoQuads->pixelStyle = SpriteData::PixelStyleEnum::pixelArt;
    SpriteData::Quad_s left;
    left.texture.set_Path(String("GUI/test/white"));
    left.destinationRect = {0, 0, 10, 20};
    SpriteData::Quad_s right;
    right.texture.set_Path(String("GUI/test/wide"));
    right.destinationRect = {10, 2, 20, 16};
    twoQuads->quadArray = Array<SpriteData::Quad_s>{left, right};
    install("GUI/test/two", twoQuads);
    auto asset = one_layer_sprite("GUI/test/dot", 4);
    // A copy of the plain layer's command, so changing it leaves the first layer as it was.
    AnimatedSpriteData::SpriteDrawingCommand_s turned = asset->animationArray[0]->runtimeFrameArray[0].drawingCommandArray[0];
    turned.data.set_Path(String("GUI/test/two"));
    turned.position = {0.3f, -0.2f};
    turned.scale = {1.5f, 0.5f};
    turned.rotation = 0.4f;
    turned.color = Color_s(255, 128, 0, 200);
    // Both layers go into each frame, so the comparison does not depend on which frame the
    // particle shows.
    for (auto& frame : asset->animationArray[0]->runtimeFrameArray)
        frame.drawingCommandArray = Array<AnimatedSpriteData::SpriteDrawingCommand_s>{frame.drawingCommandArray[0], turned};
    install("fx/pair", asset);
    AssetRef_s<AnimatedSpriteData> reference;
    reference.set_Path(String("fx/pair"));
    Particle particle;
    particle.reset(reference);
    particle.set_animation(0);

    struct Case {
        float rotation;
        bool flipX;
        Vec2 scale;
        Color_s color;
    };
    const Case cases[] = {
        {0, false, {1, 1}, Color_s::white},
        {0.7f, false, {1, 1}, Color_s(90, 180, 255, 128)},
        {0, true, {-2, 0.5f}, Color_s::white},
        {-1.2f, true, {0.75f, 1.25f}, Color_s(10, 20, 30, 40)},
    };
    for (const Case& c : cases) {
        particle.set_FloatRotation(c.rotation);
        particle.flipX = c.flipX;
        const size_t before = backend->draws.size();
        const auto own = vertices_drawn([&](fna::SpriteBatch& batch) { particle.gui_draw(batch, {300, 200}, c.scale, c.color, false); });
        // Taken before the second drawing, so that the draws can be split between the two paths
        // afterwards.
        const size_t ownDraws = backend->draws.size() - before;
        const auto general = vertices_drawn(
            [&](fna::SpriteBatch& batch) { sprite_drawing::draw_ex(particle, batch, {300, 200}, c.scale, c.color, -1.0f); });
        EXPECT_EQ(ownDraws, backend->draws.size() - before - ownDraws) << c.rotation;
        // Three quads of four vertices: one for the plain layer and two for the sprite of two
        // quads.
        ASSERT_EQ(own.size(), 12u) << c.rotation;
        ASSERT_EQ(own.size(), general.size()) << c.rotation;
        for (size_t i = 0; i < own.size(); ++i) {
            // Exact equality, with no tolerance: both paths must arrive at the same floating-point
            // values.
            EXPECT_EQ(own[i].Position, general[i].Position) << c.rotation << " vertex " << i;
            EXPECT_EQ(own[i].Color, general[i].Color) << c.rotation << " vertex " << i;
            EXPECT_EQ(own[i].TextureCoordinate, general[i].TextureCoordinate) << c.rotation << " vertex " << i;
        }
    }
}

}  // namespace
