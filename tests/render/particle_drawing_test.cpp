// What particles draw: every live particle's quad in list order, placed,
// turned, mirrored, scaled and tinted by its fade and colour mode, with the
// quads gathered into as few draws as what they are drawn with allows, and
// anything else drawn between them keeping its place in the order.
#include "render/particle_sprite.h"

#include "framework/graphics_host.h"
#include "render/sorted_list_drawing.h"
#include "render/sprite_drawer_in_use.h"
#include "support/drawn_quads.h"
#include "support/one_layer_sprite.h"
#include "support/sprite_draw_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Fade = AnimatedParticlesManager::FadeEnum;
using Blend = AnimatedParticlesManager::BlendEnum;
using Particle = AnimatedParticlesManager::ParticleSprite;

// A pool of eight particles and two cached sprites with differently sized textures. Tests spawn
// particles, draw them, flush, and then read the quads or draws the backend recorded.
class ParticleDrawing : public SpriteDrawFixture {
protected:
    ParticleDrawing()
    {
        // Kept by name so that the expected tables can name a texture while the check compares the
        // actual pointer.
        textures["tex/a"] = add_texture("tex/a", 4, 4)->texture.get();
        textures["tex/b"] = add_texture("tex/b", 8, 4)->texture.get();
        spriteA = add_sprite("sprites/a", 4, 4, "tex/a");
        add_sprite("sprites/b", 8, 4, "tex/b");
        install("fx/a", one_layer_sprite("sprites/a", 4, {0.1f, 0.05f}, 0.3f));
        install("fx/b", one_layer_sprite("sprites/b", 4));
        a = AssetRef_s<AnimatedSpriteData>(String("fx/a"));
        b = AssetRef_s<AnimatedSpriteData>(String("fx/b"));
        // The two axes are scaled and shifted differently, so swapped axes or a left out shift
        // would change the expected corners.
        view->viewProj = fna::Matrix::CreateScale(0.5f, 0.25f, 1.0f) * fna::Matrix::CreateTranslation(0.1f, -0.2f, 0);
        view->gameplayPlaneProj = fna::Matrix::CreateScale(1.0f, 1.0f, 0.5f);
    }

    // Fills the next pool slot with a particle of lifetime 40 and sets it at 25 left, so 0.625 of
    // its life remains and 0.375 has passed. The returned reference points into the pool, which
    // lets a caller change the particle after spawning. The result is dereferenced unchecked, so a
    // test must stay within the eight slots; the fullest one here uses seven.
    Particle& spawn(AssetRef_s<AnimatedSpriteData>& sprite, Vec3 at, float rotation = 0, bool flip = false,
                    Color_s color = Color_s::white, Blend blend = Blend::premultiply, Fade fade = Fade::none)
    {
        Particle& p = *pool.create_particle(fade, sprite, 0, 1, at, {0.9f, 1.3f}, rotation, {}, flip, color, blend, 40);
        p.life = 25;
        return p;
    }

    // Draws the pool's live particles in index order, as a list does.
    void draw_all(RenderStyleEnum style = RenderStyleEnum::normal)
    {
        // Slots that hold no live particle are skipped, so the loop may cover the whole pool.
        for (int32_t i = 0; i < pool.Size(); ++i)
            if (pool.at(i).IsLive()) pool.at(i).draw(style, false);
    }

    AnimatedParticlesManager pool{8};
    AssetRef_s<AnimatedSpriteData> a, b;
    std::map<std::string, const fna::Texture*> textures;
    std::shared_ptr<SpriteData> spriteA;
};

TEST_F(ParticleDrawing, EachParticleDrawsItsQuadPlacedTurnedMirroredAndFaded)
{
    spawn(a, {0.2f, 0.1f, 0});
    // The fade out leaves 0.625 of the colour: 200, 100, 50, 255 become 125, 62, 31, 159, rounded
    // down.
    spawn(a, {-0.3f, 0.4f, 0.2f}, 1.1f, true, {200, 100, 50, 255}, Blend::colorize, Fade::fadeOut);
    // Fading in and out gives 4 * 0.625 * 0.375 = 0.9375. Alpha 128 becomes 120, and red,
    // multiplied by that alpha, becomes 120 as well.
    spawn(a, {0.5f, -0.2f, 0}, -0.7f, false, {255, 0, 0, 128}, Blend::replace, Fade::fadeInOut);
    // The fade in has reached 0.375, so white becomes 255 * 0.375, rounded down to 95 in all four
    // channels.
    spawn(b, {0.1f, 0.3f, 0}, 0.4f, true, Color_s::white, Blend::premultiply, Fade::fadeIn);
    // Colour additive keeps the colour but brings alpha to 0, and its replace amount is 0 where
    // premultiply has -1. This particle is also off the gameplay plane, so the first pass holds
    // both kinds.
    spawn(a, {0.3f, 0.1f, 0.25f}, 0.2f, false, Color_s::white, Blend::colorAdditive).onGameplayPlane = false;
    view->onGameplayPlane = true;
    draw_all();
    view->onGameplayPlane = false;
    draw_all(RenderStyleEnum::isReflect);
    // Quads are gathered and not sent at once; without the flush the last run would be missing
    // from the recording.
    fna::flush_pending_draws();

    struct Expected {
        float corners[8];  // x, y of the four corners on screen
        fna::Color color;
        float replaceColor;
        const char* texture;
    };
    // The gameplay pass, then the reflection (mirrored, off the plane).
    const Expected expected[] = {
        {{0.2337408f, -0.1544635f, 0.2509368f, -0.1506217f, 0.2390601f, -0.1668829f, 0.2562562f, -0.1630411f}, {255, 255, 255, 255}, -1, "tex/a"},
        {{-0.03104316f, -0.1278782f, -0.03410274f, -0.1150674f, -0.04878123f, -0.1300879f, -0.0518408f, -0.1172771f}, {125, 62, 31, 159}, 1, "tex/a"},
        {{0.4005702f, -0.2435473f, 0.4171493f, -0.2486097f, 0.3935607f, -0.2555211f, 0.4101398f, -0.2605835f}, {120, 0, 0, 120}, 1, "tex/a"},
        {{0.1700793f, -0.1240785f, 0.136921f, -0.1139538f, 0.1630698f, -0.1360523f, 0.1299116f, -0.1259276f}, {95, 95, 95, 95}, -1, "tex/b"},
        {{0.2749395f, -0.1524589f, 0.2904331f, -0.1463459f, 0.2834036f, -0.1636487f, 0.2988972f, -0.1575357f}, {255, 255, 255, 0}, 0, "tex/a"},
        {{0.2337408f, -0.2455365f, 0.2509368f, -0.2493783f, 0.2390601f, -0.2331171f, 0.2562562f, -0.2369589f}, {255, 255, 255, 255}, -1, "tex/a"},
        {{-0.08897137f, -0.3320161f, -0.09203094f, -0.3448269f, -0.1067094f, -0.3298064f, -0.109769f, -0.3426173f}, {125, 62, 31, 159}, 1, "tex/a"},
        {{0.3586962f, -0.1854424f, 0.3752753f, -0.18038f, 0.3516867f, -0.1734686f, 0.3682658f, -0.1684062f}, {120, 0, 0, 120}, 1, "tex/a"},
        {{0.1700793f, -0.2759215f, 0.136921f, -0.2860462f, 0.1630698f, -0.2639477f, 0.1299116f, -0.2740724f}, {95, 95, 95, 95}, -1, "tex/b"},
        {{0.2876052f, -0.2387725f, 0.3030988f, -0.2448855f, 0.2960693f, -0.2275827f, 0.3115629f, -0.2336957f}, {255, 255, 255, 0}, 0, "tex/a"},
    };
    const std::vector<DrawnQuad> quads = drawn_quads(*backend, "shader/simpleeffect");
    ASSERT_EQ(quads.size(), std::size(expected));
    for (size_t i = 0; i < quads.size(); ++i) {
        const DrawnQuad& q = quads[i];
        const Expected& e = expected[i];
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(q.corners[k].X, e.corners[2 * k], 1e-6f) << i << " corner " << k;
            EXPECT_NEAR(q.corners[k].Y, e.corners[2 * k + 1], 1e-6f) << i << " corner " << k;
        }
        // The texture coordinates are the same for mirrored particles too: mirroring swaps the
        // corner positions instead, as in the fourth quad, whose second corner lies left of its
        // first.
        EXPECT_EQ(q.textureCoordinates[0], (fna::Vector2{0, 0})) << i;
        EXPECT_EQ(q.textureCoordinates[3], (fna::Vector2{1, 1})) << i;
        EXPECT_EQ(q.color, e.color.ToVector4()) << i;
        EXPECT_EQ(q.replaceColor, e.replaceColor) << i;
        EXPECT_EQ(q.texture, textures.at(e.texture)) << i;
        EXPECT_EQ(q.technique, 0) << i;
    }
}

TEST_F(ParticleDrawing, QuadsShareADrawUntilWhatTheyAreDrawnWithChangesOrAnythingElseDraws)
{
    view->onGameplayPlane = true;
    spawn(a, {0.1f, 0.1f, 0});
    spawn(a, {0.2f, 0.1f, 0});
    spawn(b, {0.3f, 0.1f, 0});  // another texture
    spawn(b, {0.4f, 0.1f, 0});
    spawn(b, {0.5f, 0.1f, 0}, 0, false, {255, 0, 0, 255}, Blend::colorize, Fade::fadeOut);  // another replace amount
    // At x = 30 the view places it at 30 * 0.5 + 0.1 = 15.1, far beyond the edge at 1. It sits
    // between two particles that share a draw, which must stay one draw.
    spawn(b, {30.0f, 0.1f, 0});  // outside the frame: joins nothing, splits nothing
    spawn(b, {0.6f, 0.1f, 0}, 0, false, {255, 0, 0, 255}, Blend::colorize, Fade::fadeOut);
    draw_all();
    // Another sprite drawn quad by quad keeps its place between the runs.
    sprite_drawer_in_use()->draw(*spriteA, {0, 0, 0}, {1, 1}, 0, Color_s::white, -1, {}, {}, true, nullptr);
    // Uses the same texture as the sprite just drawn, yet must get its own draw after it, so that
    // the order on screen holds.
    pool.at(0).draw(RenderStyleEnum::normal, false);
    // The quad still waiting was asked for under the earlier blend state and must be drawn with
    // that one; the change therefore splits two quads that could otherwise share a draw.
    graphics::get_Device().set_BlendState(fna::BlendState::Additive());
    pool.at(1).draw(RenderStyleEnum::normal, false);
    fna::flush_pending_draws();

    std::vector<size_t> quadsPerDraw;
    // Each quad has four vertices, so the vertex count divided by 4 gives the quads in a draw.
    for (const DrawSnapshot& draw : draws_of("shader/simpleeffect"))
        quadsPerDraw.push_back(static_cast<size_t>(backend->recorder.commands()[draw.command].vertexCount) / 4);
    // The pairs of a, of plain b and of colourised b, then the lone sprite, then the two particles
    // on either side of the blend change.
    EXPECT_EQ(quadsPerDraw, (std::vector<size_t>{2, 2, 2, 1, 1, 1}));
    EXPECT_EQ(backend->draws.back().state.blendState, fna::BlendState::Additive().get());
}

// Anything in a list that is no particle: one sprite drawn quad by quad.
class PlainSprite final : public ISortedDrawable {
public:
    explicit PlainSprite(std::shared_ptr<SpriteData> sprite) : _sprite(std::move(sprite)) {}
    void draw(RenderStyleEnum, bool) override
    {
        sprite_drawer_in_use()->draw(*_sprite, {0.05f, 0, 0}, {1, 1}, 0, Color_s::white, -1, {}, {}, true, nullptr);
    }
    float DrawOrder() const override { return 0; }
    float GameplayPlaneDrawOrder() const override { return 0; }
    float Slope() const override { return 0; }
    // Empty bounds do not keep it from being drawn: the list test counts its quad like the others.
    BoundingBox2d_s Bounds() const override { return {}; }
    DetailEnum IsDetail() const override { return DetailEnum::isNotDetail; }

private:
    std::shared_ptr<SpriteData> _sprite;
};

// Compares exactly, without a tolerance, and includes the blend and sampler states, so a quad with
// the right corners but drawn under another state does not match.
bool same_quad(const DrawnQuad& x, const DrawnQuad& y)
{
    return x.corners == y.corners && x.textureCoordinates == y.textureCoordinates && x.color == y.color &&
           x.texture == y.texture && x.replaceColor == y.replaceColor && x.technique == y.technique &&
           x.blendState == y.blendState && x.samplerState == y.samplerState;
}

TEST_F(ParticleDrawing, AListDrawsItsParticlesAsTheirOwnDrawsWouldWithEverythingElseInItsPlace)
{
    view->onGameplayPlane = true;
    spawn(a, {0.1f, 0.1f, 0});
    spawn(b, {0.2f, -0.1f, 0}, 0.6f, true, {255, 0, 0, 200}, Blend::colorize, Fade::fadeOut);
    // Off the gameplay plane between particles that are on it, so the list has to choose the
    // projection for each particle and not once for the run.
    spawn(a, {-0.3f, 0.2f, 0.3f}, 0, true).onGameplayPlane = false;
    spawn(b, {0.4f, 0.3f, 0}, -0.2f, false, Color_s::white, Blend::replace, Fade::fadeInOut);
    PlainSprite other(spriteA);
    // The plain sprite stands between the second and third particles, so a list that gathered all
    // particles first would give its quads in another order.
    const SortedDrawableList list{&pool.at(0), &pool.at(1), &other, &pool.at(2), &pool.at(3)};

    // Each case draws the list item by item, then as a list: the second
    // half of the quads must be the first again. A view matrix changed in
    // place between cases shows in the next.
    const fna::Matrix matrices[] = {view->viewProj, fna::Matrix::CreateScale(0.25f, 0.5f, 1.0f)};
    std::vector<fna::Vector2> firstCorners;  // of each case
    for (const fna::Matrix& matrix : matrices)
        for (const RenderStyleEnum style : {RenderStyleEnum::normal, RenderStyleEnum::isReflect}) {
            view->viewProj = matrix;
            // The recording keeps growing over the four cases, so each one compares only the quads
            // added after this count.
            const size_t before = drawn_quads(*backend, "shader/simpleeffect").size();
            for (ISortedDrawable* item : list) item->draw(style, false);
            fna::flush_pending_draws();
            const size_t lone = drawn_quads(*backend, "shader/simpleeffect").size() - before;
            draw_sorted_list(list, style);
            fna::flush_pending_draws();
            const std::vector<DrawnQuad> quads = drawn_quads(*backend, "shader/simpleeffect");
            ASSERT_EQ(quads.size(), before + 2 * lone);
            // Four particles and the plain sprite. Without this lower bound, two empty halves
            // would also count as equal.
            EXPECT_GE(lone, 5u);
            for (size_t i = 0; i < lone; ++i)
                EXPECT_TRUE(same_quad(quads[before + i], quads[before + lone + i])) << static_cast<int>(style) << " quad " << i;
            firstCorners.push_back(quads[before + lone].corners[0]);
        }
    // Styles vary fastest: entries 0 and 1 are the normal and reflected draws with the first
    // matrix, 2 and 3 those with the second. Equal corners would mean that the list had kept using
    // a matrix from an earlier case.
    EXPECT_NE(firstCorners[0], firstCorners[2]);
    EXPECT_NE(firstCorners[1], firstCorners[3]);
}

}  // namespace
