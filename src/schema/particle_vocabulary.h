#pragma once
// AnimatedParticlesManager: a fixed pool of particles, short-lived animated
// sprites that presentation spawns (feedbacks, decor emitters, GUI emitter
// nodes). Declared here because its persisted vocabulary (how particles fade,
// are coloured and move) belongs to the emitter and sprite-effect records;
// the pool's behaviour and its particle class, an animated sprite, live with
// the sprites in src/render (animated_particles_manager.cpp,
// render/particle_sprite.h), which every user of the pool links.
//
// A pool is created full: every slot holds a particle, free while its life is
// below 0. Taking a slot never grows the pool: a full pool takes the particle
// with the least life left. Particles step in fixed 1/60 s ticks.
//
// Threads: main thread only.

#include "core/array.h"
#include "core/color.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/sprite_data.h"

#include <array>
#include <cstdint>
#include <memory>

class AnimatedParticlesManager {
public:
    enum class FadeEnum : int32_t { none, fadeIn, fadeOut, fadeInOut, blinkOut, count };
    enum class BlendEnum : int32_t { colorize, colorAdditive, colorizePremult, replace, replaceAdditive, multiply,
                                     premultiply, count };
    enum class BehaviorEnum : int32_t { none, bounce, leaves, fireFly, count };

    class ParticleSprite;

    // Every pool of the game holds this many particles.
    static constexpr int32_t standardSize = 512;

    explicit AnimatedParticlesManager(int32_t size);
    ~AnimatedParticlesManager();
    AnimatedParticlesManager(const AnimatedParticlesManager&) = delete;
    AnimatedParticlesManager& operator=(const AnimatedParticlesManager&) = delete;

    // Every particle becomes free.
    void clear();
    // A reset particle in the first free slot, or in the slot of the particle
    // with the least life left (lowest index on ties).
    ParticleSprite* try_create_particle(AssetRef_s<AnimatedSpriteData>& sprite);
    // A slot set up with these values; position and rotation (radians) are
    // stored in fixed point by truncation. Life 0 takes the animation's length.
    ParticleSprite* create_particle(FadeEnum fade, AssetRef_s<AnimatedSpriteData>& sprite, int32_t animation,
                                    int32_t startFrame, Vec3 position, Vec2 scale, float rotation, Vec3 velocity,
                                    bool flipX, Color_s color, BlendEnum blend, int32_t life);
    // Steps every live particle in whole 1/60 s ticks of its own time,
    // keeping the remainder for the next call.
    void update(float dt);
    // Hands the live, visible particles to the current view's drawing lists;
    // everyOther skips odd slots, noOverlay drops those above the plane.
    void add_sprites_to_drawing_context(bool everyOther, bool noOverlay);

    int32_t Size() const { return animatedSprites.Length(); }
    // One past the last slot that may be live: a slot becomes live only by
    // being handed out, and stepping finds the last one still live, so the
    // passes walk the pool's busy front, not all of it.
    int32_t live_end() const { return _liveEnd; }
    ParticleSprite& at(int32_t index) const { return *animatedSprites[index]; }

    Array<std::shared_ptr<ParticleSprite>> animatedSprites;

private:
    // The order in which slots are taken (free ones by index, then the least
    // life, lowest index first), kept between scans of the whole pool: the
    // slots that came first in the last scan, less those taken since, and
    // the slots handed out since, whose lives their takers set. Lives change
    // only by stepping and clearing, which drop the order, and through the
    // particles handed out, so the first of the two lists is the slot a full
    // scan would choose.
    struct SlotOrder {
        static constexpr int32_t kept = 16;
        bool valid = false;
        std::array<int32_t, kept> next{};
        std::array<int64_t, kept> nextRank{};
        int32_t nextFirst = 0;
        int32_t nextCount = 0;
        std::array<int32_t, kept> handedOut{};
        int32_t handedOutCount = 0;
    };
    // Where the slot at index comes in that order: lower first.
    int64_t slot_rank(int32_t index) const;
    void scan_slots();
    // The slot the next particle takes, or -1 for an empty pool.
    int32_t take_slot();

    SlotOrder _slotOrder;
    int32_t _liveEnd = 0;
};
KEX_ENUM(AnimatedParticlesManager::FadeEnum, none, fadeIn, fadeOut, fadeInOut, blinkOut, count)
KEX_ENUM(AnimatedParticlesManager::BlendEnum, colorize, colorAdditive, colorizePremult, replace, replaceAdditive,
         multiply, premultiply, count)
KEX_ENUM(AnimatedParticlesManager::BehaviorEnum, none, bounce, leaves, fireFly, count)
