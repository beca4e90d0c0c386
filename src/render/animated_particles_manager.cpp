#include "schema/particle_vocabulary.h"

#include "gameplay/game.h"
#include "render/com.h"
#include "render/game_drawer.h"
#include "render/particle_sprite.h"

#include <optional>

AnimatedParticlesManager::AnimatedParticlesManager(int32_t size) : animatedSprites(size)
{
    for (std::shared_ptr<ParticleSprite>& particle : animatedSprites) particle = std::make_shared<ParticleSprite>();
}

AnimatedParticlesManager::~AnimatedParticlesManager() = default;

void AnimatedParticlesManager::clear()
{
    for (const std::shared_ptr<ParticleSprite>& particle : animatedSprites) particle->life = -1;
}

AnimatedParticlesManager::ParticleSprite* AnimatedParticlesManager::try_create_particle(
    AssetRef_s<AnimatedSpriteData>& sprite)
{
    // Resolved once here, the reference hands every particle taking it the
    // asset it names, so no particle asks the cache for it.
    sprite.preload();
    ParticleSprite* taken = nullptr;
    for (const std::shared_ptr<ParticleSprite>& particle : animatedSprites) {
        if (!particle->IsLive()) {
            taken = particle.get();
            break;
        }
        if (!taken || particle->life < taken->life) taken = particle.get();
    }
    if (taken) taken->reset(sprite);
    return taken;
}

AnimatedParticlesManager::ParticleSprite* AnimatedParticlesManager::create_particle(
    FadeEnum fade, AssetRef_s<AnimatedSpriteData>& sprite, int32_t animation, int32_t startFrame, Vec3 position,
    Vec2 scale, float rotation, Vec3 velocity, bool flipX, Color_s color, BlendEnum blend, int32_t life)
{
    ParticleSprite* particle = try_create_particle(sprite);
    if (!particle) return nullptr;
    particle->fadeType = fade;
    particle->frame = Fix::from_int(startFrame);
    particle->lifeMax = particle->life = life;
    particle->position = {Fix::from_float(position.x), Fix::from_float(position.y), Fix::from_float(position.z)};
    particle->rotation = Fix::from_float(rotation);
    particle->scale = scale;
    particle->flipX = flipX;
    particle->velocity = velocity;
    particle->set_color(color, blend);
    particle->set_animation(animation);
    return particle;
}

void AnimatedParticlesManager::update(float dt)
{
    // The simulation's gravity, asked once and only when a falling particle
    // steps (a pool in the menus may run without a game).
    std::optional<float> gravity;
    for (int32_t i = 0; i < animatedSprites.Length(); ++i) {
        ParticleSprite& particle = *animatedSprites[i];
        if (!gravity && particle.IsLive() &&
            (particle.behavior == BehaviorEnum::bounce || particle.behavior == BehaviorEnum::leaves))
            gravity = static_cast<float>(game::Gravity());
        particle.update(i, dt, gravity.value_or(0.0f));
    }
}

void AnimatedParticlesManager::add_sprites_to_drawing_context(bool everyOther, bool noOverlay)
{
    GameDrawer* view = com::View();
    if (!view) return;
    const ParticleSprite::CullView cullView = ParticleSprite::cull_view(*view);
    for (int32_t i = 0; i < animatedSprites.Length(); ++i) {
        if (everyOther && i % 2 == 1) continue;
        ParticleSprite& particle = *animatedSprites[i];
        if (!particle.IsLive() || particle.culled_in(cullView)) continue;
        if (particle.onGameplayPlane) view->add_gameplay_plane(particle);
        else if (particle.position.z.Raw() <= 0) view->add_underlay(particle);
        else if (!noOverlay) view->add_overlay(particle);
    }
}
