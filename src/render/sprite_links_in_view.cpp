/*
 * Fills the table of functions through which sprites reach the game and the view. The game entries
 * read game::state anew at each call, so the table can be made before a game exists and follows a
 * change of game. With no game, the speed is 1 and the frame count 0. The particle entries go to
 * the current view's pool and do nothing without a view.
 */
#include "render/sprite_links_in_view.h"

#include "core/fix_math.h"
#include "core/random_generator.h"
#include "gameplay/function_context.h"
#include "gameplay/game.h"
#include "render/com.h"
#include "render/game_drawer.h"
#include "render/particle_sprite.h"
#include "render/sprite_drawing.h"

namespace {

// The pool is part of the view, so the pointer is good only as long as that view; callers fetch it
// anew each time and test for null.
AnimatedParticlesManager* feedback_pool()
{
    GameDrawer* view = com::View();
    return view != nullptr ? &view->feedbackParticlesManager : nullptr;
}

// Leaves a motionless copy of the sprite at its present place. The frame passed is one above the
// whole frame shown, so 3.6 gives 4, and the life is one less than `trailDuration`.
void leave_trail_particle(AnimatedSprite& sprite, int32_t trailDuration)
{
    if (AnimatedParticlesManager* pool = feedback_pool())
        pool->create_particle(AnimatedParticlesManager::FadeEnum::none, sprite.dataRef, sprite.animationId,
                              math::floor_to_int(sprite.frame) + 1, sprite.FloatPosition(), {1, 1}, sprite.FloatRotation(),
                              {}, sprite.flipX, Color_s::white, AnimatedParticlesManager::BlendEnum::premultiply,
                              trailDuration - 1);
}

void emit_effect_particle(AnimatedSprite& sprite, AnimatedSpriteEffectData& effect, Vec3 offset, Vec3 velocity,
                          float angle, int32_t chosenAnimation)
{
    AnimatedParticlesManager* pool = feedback_pool();
    if (pool == nullptr) return;
    // An effect with its own particle sprite starts it at frame 0 of the chosen animation. That
    // animation plays no part in the copy made below.
    if (effect.particleSprite.IsNotNull()) {
        pool->create_particle(effect.particleFade, effect.particleSprite, chosenAnimation, 0,
                              sprite.FloatPosition() + offset, {1, 1}, angle, velocity, sprite.flipX, effect.particleColor,
                              effect.particleColorize, effect.particleLife);
        return;
    }
    // Without a sprite of its own, the particle is a still copy of the frame shown.
    AnimatedParticlesManager::ParticleSprite* particle = pool->try_create_particle(sprite.dataRef);
    // The pool may give no particle; the effect then simply goes without one.
    if (particle == nullptr) return;
    particle->fadeType = effect.particleFade;
    particle->animationId = sprite.animationId;
    particle->frame = Fix::from_int(math::floor_to_int(sprite.frame));
    // One-shot play marked as already finished is what keeps the copy on its frame.
    particle->Mode = AnimatedSprite::AnimationMode::OneShot;
    particle->finished = true;
    particle->set_FloatPosition(sprite.FloatPosition() + offset);
    particle->rotation = Fix::from_float(angle);
    particle->velocity = velocity;
    particle->flipX = sprite.flipX;
    // Both are set alike so that the particle starts with its full life.
    particle->life = particle->lifeMax = effect.particleLife;
    particle->set_color(effect.particleColor, effect.particleColorize);
}

}  // namespace

SpriteLinks render_sprite_links()
{
    SpriteLinks links;
    links.gameSpeed = [] { return game::state ? game::state->speedFactor : Fix::from_int(1); };
    links.framesElapsed = [] { return game::state ? game::state->framesElapsed : 0; };
    links.gameRuns = [] { return game::state != nullptr; };
    // Outside a step (the decor's sprites, played while drawing) a draw comes
    // from the presentation generator: the game's belongs to the step alone.
    links.gameRandomNext = [](int32_t min, int32_t max) {
        // During a step game::state is used without a test, so isUpdating must be true only while
        // a game exists.
        return game::isUpdating ? game::state->random->Next(min, max) : utils::random.Next(min, max);
    };
    links.runFrameFunction = [](AnimatedSprite& sprite, FunctionData& function) {
        // The context lives only for this one call.
        FunctionContext_s context(&sprite);
        function.execute(context);
    };
    links.feedbackPool = feedback_pool;
    links.leaveTrailParticle = leave_trail_particle;
    links.emitEffectParticle = emit_effect_particle;
    links.emitContinuous = [](ParticleEmitterData& emitter, BoundingBox2d_s area, Vec3 position, float rotation,
                              bool onGameplayPlane, float time, float step, ParticleEmitterInstance_s& instance) {
        emitter.emit_continuous(area, position, rotation, onGameplayPlane, time, step, instance);
    };
    links.draw = sprite_drawing::draw;
    return links;
}
