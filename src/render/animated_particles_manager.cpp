/*
 * Hands out particles from a fixed pool of sprites made once, recycling a live one when no dead
 * one is left. Creating a particle takes a slot, resets its sprite and then fills in the caller's
 * values. Slots come from a short sorted list of candidates kept between calls, so the whole pool
 * is scanned again when that list is invalid, used up or has reached its hand-out limit.
 */
#include "schema/particle_vocabulary.h"

#include "render/particle_sprite.h"

#include <algorithm>

AnimatedParticlesManager::AnimatedParticlesManager(int32_t size) : animatedSprites(size)
{
    for (std::shared_ptr<ParticleSprite>& particle : animatedSprites) particle = std::make_shared<ParticleSprite>();
}

AnimatedParticlesManager::~AnimatedParticlesManager() = default;

void AnimatedParticlesManager::clear()
{
    // A negative life marks a slot as dead, which slot_rank puts ahead of the live ones.
    for (const std::shared_ptr<ParticleSprite>& particle : animatedSprites) particle->life = -1;
    _slotOrder.valid = false;
    _liveEnd = 0;
}

// Lower ranks are taken first: dead slots by index, then live ones by remaining life, ties by
// index. In a pool of 100, dead slot 3 ranks -97 and slot 5 with life 2 ranks 205.
int64_t AnimatedParticlesManager::slot_rank(int32_t index) const
{
    const int32_t life = animatedSprites[index]->life;
    const int64_t size = animatedSprites.Length();
    return life < 0 ? index - size : life * size + index;
}

void AnimatedParticlesManager::scan_slots()
{
    SlotOrder& order = _slotOrder;
    order.nextFirst = 0;
    order.nextCount = 0;
    order.handedOutCount = 0;
    for (int32_t i = 0; i < animatedSprites.Length(); ++i) {
        const int64_t rank = slot_rank(i);
        if (order.nextCount == SlotOrder::kept && rank >= order.nextRank[SlotOrder::kept - 1]) continue;
        // Insertion from the back; once the list is full this starts on the last entry, dropping
        // the worst candidate. With -97 and 205 kept, 104 shifts 205 up and lands between them.
        int32_t at = std::min(order.nextCount, SlotOrder::kept - 1);
        for (; at > 0 && order.nextRank[at - 1] > rank; --at) {
            order.next[at] = order.next[at - 1];
            order.nextRank[at] = order.nextRank[at - 1];
        }
        order.next[at] = i;
        order.nextRank[at] = rank;
        order.nextCount = std::min(order.nextCount + 1, SlotOrder::kept);
    }
    order.valid = true;
}

int32_t AnimatedParticlesManager::take_slot()
{
    SlotOrder& order = _slotOrder;
    if (!order.valid || order.nextFirst == order.nextCount || order.handedOutCount == SlotOrder::kept) scan_slots();
    if (order.nextCount == 0) return -1;
    int32_t best = order.next[order.nextFirst];
    int64_t bestRank = order.nextRank[order.nextFirst];
    bool handedOut = false;
    // Slots handed out since the scan have been given new lives, so their ranks are computed
    // again; a short-lived one may already beat the next candidate.
    for (int32_t k = 0; k < order.handedOutCount; ++k) {
        const int64_t rank = slot_rank(order.handedOut[k]);
        if (rank < bestRank) {
            best = order.handedOut[k];
            bestRank = rank;
            handedOut = true;
        }
    }
    // A slot taken again is already in the handed-out list, so it is not added twice and uses up
    // no candidate.
    if (!handedOut) {
        ++order.nextFirst;
        order.handedOut[order.handedOutCount++] = best;
    }
    _liveEnd = std::max(_liveEnd, best + 1);
    return best;
}

AnimatedParticlesManager::ParticleSprite* AnimatedParticlesManager::try_create_particle(
    AssetRef_s<AnimatedSpriteData>& sprite)
{
    // Resolved once here, the reference hands every particle taking it the
    // asset it names, so no particle asks the cache for it.
    sprite.preload();
    const int32_t slot = take_slot();
    if (slot < 0) return nullptr;
    ParticleSprite& taken = *animatedSprites[slot];
    taken.reset(sprite);
    return &taken;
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
