#pragma once
// SpriteLinks: what sprite playback and drawing ask of the layers above them
// (the running game, the view and its particles), as one table of plain
// function pointers. The program installs the real table at start-up
// (render_sprite_links(), render/sprite_links_in_view.h); the default is a
// sprite with no game and no view: speed one, frame 0, no generator draw, no
// frame commands run, no particles and nothing drawn.
//
// Any thread: the game answers come from the calling thread's game state, so
// a quiet copy stepped on another thread reads its own.

#include "core/bounding_box2d.h"
#include "core/fix.h"
#include "core/vec3.h"
#include "sprites/render_style_enum.h"

#include <cstdint>

class AnimatedSprite;
class AnimatedSpriteEffectData;
class AnimatedParticlesManager;
class FunctionData;
class ParticleEmitterData;
struct ParticleEmitterInstance_s;

struct SpriteLinks {
    // The running game's speed factor; one with no game.
    Fix (*gameSpeed)() = [] { return Fix::from_int(1); };
    // Frames the running game has elapsed; 0 with no game.
    int32_t (*framesElapsed)() = [] { return 0; };
    // Whether a game runs (its generator can be drawn from).
    bool (*gameRuns)() = [] { return false; };
    // A draw in [min, max) from the running game's generator; only asked
    // while gameRuns().
    int32_t (*gameRandomNext)(int32_t min, int32_t max) = [](int32_t min, int32_t) { return min; };
    // Runs the command of the frame the sprite entered, with the sprite as
    // its context.
    void (*runFrameFunction)(AnimatedSprite& sprite, FunctionData& function) = [](AnimatedSprite&, FunctionData&) {};
    // The view's pool for feedback particles; none without a view.
    AnimatedParticlesManager* (*feedbackPool)() = [] { return static_cast<AnimatedParticlesManager*>(nullptr); };
    // Leaves the trail particle of the frame the sprite shows.
    void (*leaveTrailParticle)(AnimatedSprite& sprite, int32_t trailDuration) = [](AnimatedSprite&, int32_t) {};
    // Emits one particle of a sprite effect at `offset` from the sprite, its
    // animation already chosen (`chosenAnimation`, for an effect with a
    // particle sprite of its own).
    void (*emitEffectParticle)(AnimatedSprite& sprite, AnimatedSpriteEffectData& effect, Vec3 offset, Vec3 velocity,
                               float angle, int32_t chosenAnimation) =
        [](AnimatedSprite&, AnimatedSpriteEffectData&, Vec3, Vec3, float, int32_t) {};
    // Runs a feedback's particle emitter over `area` (turned by `rotation`
    // around `position`) for the step [time - step, time).
    void (*emitContinuous)(ParticleEmitterData& emitter, BoundingBox2d_s area, Vec3 position, float rotation,
                           bool onGameplayPlane, float time, float step, ParticleEmitterInstance_s& instance) =
        [](ParticleEmitterData&, BoundingBox2d_s, Vec3, float, bool, float, float, ParticleEmitterInstance_s&) {};
    // Draws the sprite in the view's pass of that style.
    void (*draw)(AnimatedSprite& sprite, RenderStyleEnum style) = [](AnimatedSprite&, RenderStyleEnum) {};
};

namespace sprite_links {

const SpriteLinks& get();
// Start-up only, on the main thread, before any sprite plays.
void install(const SpriteLinks& links);

}  // namespace sprite_links
