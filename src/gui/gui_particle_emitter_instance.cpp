/*
 * Runs and draws one node's particle pool. Each update emits into the pool, steps it and then
 * advances the clock; drawing reads the pool and that clock, and writes back nothing but a
 * particle's blink flag.
 */
#include "gui/gui_particle_emitter_instance.h"

#include "core/bounding_box2d.h"
#include "gui/gui_context.h"
#include "gui/saturating_int.h"
#include "core/color_products.h"
#include "render/com.h"
#include "render/particle_sprite.h"
#include "render/sprite_drawing.h"

namespace {

constexpr float updateStep = 1.0f / 60.0f;

}  // namespace

Vec2 GuiParticleEmitterInstance::LocalSize() const
{
    const ParticleEmitterData* emitter = Data().emitterData.get();
    return emitter ? emitter->emitter.size * 100.0f : Vec2();
}

void GuiParticleEmitterInstance::update(const std::shared_ptr<GuiNodeData>& data, GuiNodeInstance* parent)
{
    GuiNodeInstance::update(data, parent);
    if (_parent && _parent->_isHidden) return;
    if (ParticleEmitterData* emitter = Data().emitterData.get()) {
        const Vec2 size = emitter->emitter.size;
        emitterInstance.particlesManager = _pool.get();
        emitter->emit_continuous(BoundingBox2d_s::new_expand_around(Vec2(), size), Vec3(size.x / 2, size.y / 2, 0.0f),
                                 0.0f, false, time, updateStep, emitterInstance);
    }
    // Stepped even when the data has no emitter, so particles already in the pool still live out
    // their time.
    _pool->update(updateStep);
    time += updateStep;
}

void GuiParticleEmitterInstance::internal_draw(const DrawingContext_s& context)
{
    if (_parent && _parent->_isHidden) return;
    const bool blinkHides = saturating_int(time / updateStep) % 4 == 0;
    // The anchor shifts by the context's scale alone; the node's own scale enlarges each particle
    // but not the spread of their positions. With anchor 0.5, size 100 and context scale 2 the
    // corner lies 100 pixels before the draw position.
    const Vec2 corner = context.DrawPosition() - _data->anchor * (context.scale * LocalSize());
    const Vec2 scale = context.scale * _scale;
    const Color_s color = context.ColorPremultiplied();
    const bool blinkHidden = sprite_drawing::blink_hidden(com::View());
    // Slots below `live_end` may hold dead particles, hence the life test.
    for (int32_t i = 0; i < _pool->live_end(); ++i) {
        AnimatedParticlesManager::ParticleSprite& particle = _pool->at(i);
        if (particle.life <= 0) continue;
        const float fade = particle.fade_factor();
        if (particle.fadeType == AnimatedParticlesManager::FadeEnum::blinkOut && particle.life < 15) particle.isBlinking = true;
        if (particle.isBlinking && blinkHides) continue;
        const Vec3 p(particle.position);
        // A fade of 1 gives a colour back unchanged, as white does (core/color_products.h).
        Color_s tint = tinted(color, particle.color);
        if (fade != 1.0f) tint = tint * fade;
        particle.gui_draw(*gui_context::spriteBatch, corner + context.scale * Vec2(p.x * 100.0f, p.y * 100.0f),
                          scale * particle.scale, tint, blinkHidden);
    }
}
