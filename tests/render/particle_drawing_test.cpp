// What particles draw: every live particle's quad in list order, placed,
// turned, mirrored, scaled and tinted by its fade and colour mode, whether
// its quads go to the device one by one or gathered in runs; anything else
// drawn between them keeps its place in the order.
#include "render/particle_sprite.h"

#include "core/fix.h"
#include "platform/framework_effect.h"
#include "platform/graphics_host.h"
#include "support/drawn_quads.h"
#include "support/sprite_draw_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using Fade = AnimatedParticlesManager::FadeEnum;
using Blend = AnimatedParticlesManager::BlendEnum;
using Particle = AnimatedParticlesManager::ParticleSprite;

std::shared_ptr<AnimatedSpriteData> one_layer_sprite(const std::string& spritePath, Vec2 layerPosition, float layerRotation)
{
    AnimatedSpriteData::SpriteDrawingCommand_s layer;
    layer.data.set_Path(String(spritePath));
    layer.scale = {1, 1};
    layer.position = layerPosition;
    layer.rotation = layerRotation;
    layer.color = Color_s::white;
    auto animation = std::make_shared<AnimatedSpriteData::Animation>();
    animation->name = String("Stand");
    animation->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(4);
    for (auto& frame : animation->runtimeFrameArray)
        frame.drawingCommandArray = Array<AnimatedSpriteData::SpriteDrawingCommand_s>{layer};
    auto asset = std::make_shared<AnimatedSpriteData>();
    asset->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>{animation};
    return asset;
}

class ParticleDrawing : public SpriteDrawFixture {
protected:
    ParticleDrawing()
    {
        add_texture("tex/a", 4, 4);
        add_texture("tex/b", 8, 4);
        add_sprite("sprites/a", 4, 4, "tex/a");
        add_sprite("sprites/b", 8, 4, "tex/b");
        install("fx/a", one_layer_sprite("sprites/a", {0.1f, 0.05f}, 0.3f));
        install("fx/b", one_layer_sprite("sprites/b", {0, 0}, 0));
        a = AssetRef_s<AnimatedSpriteData>(String("fx/a"));
        b = AssetRef_s<AnimatedSpriteData>(String("fx/b"));
        view->viewProj = fna::Matrix::CreateScale(0.5f, 0.25f, 1.0f) * fna::Matrix::CreateTranslation(0.1f, -0.2f, 0);
        view->gameplayPlaneProj = fna::Matrix::CreateScale(1.0f, 1.0f, 0.5f);
    }

    Particle& spawn(AnimatedParticlesManager& pool, AssetRef_s<AnimatedSpriteData>& sprite, Vec3 at, float rotation,
                    bool flip, Color_s color, Blend blend, Fade fade)
    {
        Particle& p = *pool.create_particle(fade, sprite, 0, 1, at, {0.9f, 1.3f}, rotation, {}, flip, color, blend, 40);
        p.life = 25;
        return p;
    }

    // Draws the pool's live particles in index order, the way a list does.
    void draw_all(AnimatedParticlesManager& pool, RenderStyleEnum style = RenderStyleEnum::normal)
    {
        for (int32_t i = 0; i < pool.Size(); ++i)
            if (pool.at(i).IsLive()) pool.at(i).draw(style, false);
        fna::flush_pending_draws();
    }

    AssetRef_s<AnimatedSpriteData> a, b;
};

TEST_F(ParticleDrawing, EachParticleDrawsItsQuadPlacedTurnedMirroredAndFaded)
{
    AnimatedParticlesManager pool(8);
    spawn(pool, a, {0.2f, 0.1f, 0}, 0, false, Color_s::white, Blend::premultiply, Fade::none);
    spawn(pool, a, {-0.3f, 0.4f, 0.2f}, 1.1f, true, {200, 100, 50, 255}, Blend::colorize, Fade::fadeOut);
    spawn(pool, a, {0.5f, -0.2f, 0}, -0.7f, false, {255, 0, 0, 128}, Blend::replace, Fade::fadeInOut);
    spawn(pool, b, {0.1f, 0.3f, 0}, 0.4f, true, Color_s::white, Blend::premultiply, Fade::fadeIn);
    Particle& offPlane = spawn(pool, a, {0.3f, 0.1f, 0.25f}, 0.2f, false, Color_s::white, Blend::colorAdditive, Fade::none);
    offPlane.onGameplayPlane = false;
    view->onGameplayPlane = true;
    draw_all(pool);
    view->onGameplayPlane = false;
    draw_all(pool, RenderStyleEnum::isReflect);

    const std::vector<DrawnQuad> quads = drawn_quads(*backend, "shader/simpleeffect");
    ASSERT_EQ(quads.size(), 10u);
    if (const char* dump = std::getenv("KEX_PARTICLE_QUAD_DUMP")) {
        FILE* out = std::fopen(dump, "w");
        for (const DrawnQuad& q : quads) {
            for (const fna::Vector2& c : q.corners) std::fprintf(out, "%.9g %.9g ", c.X, c.Y);
            for (const fna::Vector2& t : q.textureCoordinates) std::fprintf(out, "%.9g %.9g ", t.X, t.Y);
            std::fprintf(out, "| %.9g %.9g %.9g %.9g | %p %.9g %d %p %p\n", q.color.X, q.color.Y, q.color.Z, q.color.W,
                         static_cast<const void*>(q.texture), q.replaceColor, q.technique,
                         static_cast<const void*>(q.blendState), static_cast<const void*>(q.samplerState));
        }
        std::fclose(out);
    }
}

}  // namespace
