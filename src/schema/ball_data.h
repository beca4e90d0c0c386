#pragma once
// BallData: a hanging ball that oscillates when hit and hits back with the
// hit of the strongest force it received. BallData+ForceHit_s pairs a
// minimum force with that hit; it is a class record, and a new one already
// holds a new hit, which a stored one without a hit keeps. A data asset,
// read once through the asset cache and never changed after reading.

#include "core/array.h"
#include "core/fix.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/character_data.h"
#include "schema/sprite_data.h"

#include <cstdint>
#include <memory>

class BallData {
public:
    class ForceHit_s {
    public:
        int32_t force = 0;
        std::shared_ptr<CharacterData::Hit> hit = std::make_shared<CharacterData::Hit>();
    };

    AssetRef_s<AnimatedSpriteData> sprite;
    Fix fixtureHeight;
    Fix mass = Fix::from_int(100);  // roughly kilograms: how slowly it swings
    Fix drag = Fix(58982);          // 0 never moves, 1 never slows down
    Fix hitBoxHalfDepth = Fix(26214);
    Array<std::shared_ptr<ForceHit_s>> hitByForce = Array<std::shared_ptr<ForceHit_s>>(0);
    int32_t timeBetweenHits = 0;
    Fix damageToSpeedFactor;
    Fix maxVelocity = Fix(6554);
    Fix maxVelocityPerHit = Fix(1311);
    Fix thrownWeaponMultiplier = Fix(6554);  // thrown weapons hit harder than their own momentum
    Fix forceToSpeedFactor = Fix::from_int(1);
};
KEX_CLASS(BallData::ForceHit_s,
    KEX_FIELD(1, force),
    KEX_FIELD(2, hit))
KEX_CLASS(BallData,
    KEX_FIELD(1, sprite),
    KEX_FIELD(2, fixtureHeight),
    KEX_FIELD(3, mass),
    KEX_FIELD(4, drag),
    KEX_FIELD(5, hitBoxHalfDepth),
    KEX_FIELD(6, hitByForce),
    KEX_FIELD(7, timeBetweenHits),
    KEX_FIELD(8, damageToSpeedFactor),
    KEX_FIELD(9, maxVelocity),
    KEX_FIELD(10, maxVelocityPerHit),
    KEX_FIELD(11, thrownWeaponMultiplier),
    KEX_FIELD(12, forceToSpeedFactor),
    KEX_PROTO_ROOT)
