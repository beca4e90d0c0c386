#pragma once
// ProjectileData: the definition of a projectile: its sprite and hit, how
// long it lives, how it hits (continuously, at the end, on hit frames), how
// it seeks, pauses and oscillates, and what it spawns. A data asset, read
// once through the asset cache and never changed after reading. The member
// names `veritcalOscillationFrequency` and `swpawnProjectileFeedback` keep
// the spelling of the stored data's tools.

#include "core/fix.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/character_data.h"
#include "schema/feedback_data.h"
#include "schema/function_data.h"
#include "schema/sprite_data.h"

#include <cstdint>
#include <memory>

// How a projectile hits.
enum class ProjectileTypeEnum : int32_t {
    continuous = 0,
    collisionAtEnd = 1,
    hitFrames = 2,
    continuousAndDestroyOnCollision = 3,
};
KEX_ENUM(ProjectileTypeEnum, continuous, collisionAtEnd, hitFrames, continuousAndDestroyOnCollision)

class ProjectileData {
public:
    AssetRef_s<AnimatedSpriteData> spriteRef;
    std::shared_ptr<CharacterData::Hit> hit;
    int32_t duration = 240;
    Fix hitBoxHalfDepth = Fix(0x8000);
    int32_t timeBetweenHits = 0;
    bool friendlyFire = false;
    bool updateWhenFreeze = false;
    bool teleportInFrontWhenHitting = false;
    ProjectileTypeEnum type = ProjectileTypeEnum::continuous;
    bool noCollision = false;
    AssetRef_s<FeedbackData> destroyOnBackgroundCollisionFeedback;
    bool hitFeedbackOnProjectile = false;
    Fix verticalOscillationAmplitude;  // 0 disables
    Fix veritcalOscillationFrequency = Fix(0xc000);  // cycles per second
    bool seekAndPause = false;
    int32_t seekTime = 60;  // seekTime + pauseTime must be above 0 for seekAndPause
    int32_t pauseTime = 30;
    bool depthOscillation = false;
    std::shared_ptr<FunctionData> enemiesKilledFunction;
    int32_t enemyKilledCountForFunction = 3;
    AssetRef_s<ProjectileData> projectileToSpawnWhenHit;
    Fix startSeekMaxAngle;  // 0 no seek when fired, 1 the widest angle
    bool depthOscillationStartTowardCamera = false;
    Fix depthOscillationFrequency = Fix(0xc000);  // cycles per second
    Fix startSeekMinSpeedX;
    AssetRef_s<FeedbackData> swpawnProjectileFeedback;
    bool overrideDestroyOnBackgroundCollision = false;
};
KEX_CLASS(ProjectileData,
    KEX_FIELD(1, spriteRef),
    KEX_FIELD(2, hit),
    KEX_FIELD(3, duration),
    KEX_FIELD(4, hitBoxHalfDepth),
    KEX_FIELD(5, timeBetweenHits),
    KEX_FIELD(6, friendlyFire),
    KEX_FIELD(7, updateWhenFreeze),
    KEX_FIELD(8, teleportInFrontWhenHitting),
    KEX_FIELD(9, type),
    KEX_FIELD(10, noCollision),
    KEX_FIELD(11, destroyOnBackgroundCollisionFeedback),
    KEX_FIELD(12, hitFeedbackOnProjectile),
    KEX_FIELD(13, verticalOscillationAmplitude),
    KEX_FIELD(14, veritcalOscillationFrequency),
    KEX_FIELD(15, seekAndPause),
    KEX_FIELD(16, seekTime),
    KEX_FIELD(17, pauseTime),
    KEX_FIELD(18, depthOscillation),
    KEX_FIELD(22, enemiesKilledFunction),
    KEX_FIELD(23, enemyKilledCountForFunction),
    KEX_FIELD(24, projectileToSpawnWhenHit),
    KEX_FIELD(25, startSeekMaxAngle),
    KEX_FIELD(27, depthOscillationStartTowardCamera),
    KEX_FIELD(28, depthOscillationFrequency),
    KEX_FIELD(29, startSeekMinSpeedX),
    KEX_FIELD(30, swpawnProjectileFeedback),
    KEX_FIELD(31, overrideDestroyOnBackgroundCollision),
    KEX_PROTO_ROOT)
