#pragma once
// HazardData: a level hazard that plays animations and hits what stands in
// its hit boxes or its zone (crashing cars, steam jets, conveyors).
// HazardData+AnimationData_s names one of its animations and what it does
// while that animation plays. A data asset, read once through the asset
// cache and never changed after reading.

#include "core/array.h"
#include "core/fix.h"
#include "core/string.h"
#include "core/zone.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/character_data.h"
#include "schema/feedback_data.h"
#include "schema/function_data.h"
#include "schema/render_layer_enum.h"
#include "schema/sprite_data.h"

#include <memory>
#include <utility>

class DestroyableObjectData;

class HazardData {
public:
    struct AnimationData_s {
        String Name() const { return name; }
        void set_Name(String value) { name = std::move(value); }

        String name;
        Array<std::shared_ptr<CharacterData::Hit>> hitArray;
        Fix conveyorSpeedX;
        bool loop = false;
        bool continuousHit = false;  // by default each hit of an animation hits each character once
    };

    AssetRef_s<AnimatedSpriteData> spriteRef;
    bool despawnAfterFirstHit = false;
    AssetRef_s<DestroyableObjectData> destroyableVersionRef;  // replaces the hazard when its animation ends
    Array<AnimationData_s> animationHitArray;  // empty: the first animation; several: cycled through
    int32_t hitCooldownTime = 0;
    bool useZoneForHit = false;  // then only characters on the ground in the zone are hit
    Zone_s zone;
    float slope = 0.0f;  // for sorting
    std::shared_ptr<FunctionData> killEnemyFunction;
    AssetRef_s<FeedbackData> constantFeedback;
    bool noSlopeOnIdle = false;
    Zone_s collisionZone;
    Zone_s conveyorZone;
    RenderLayerEnum layer = RenderLayerEnum::gameplay;
    AssetRef_s<AnimatedSpriteData> backSpriteRef;
};
KEX_STRUCT(HazardData::AnimationData_s,
    KEX_PROPERTY(1, Name).label("Anim name"),
    KEX_FIELD(2, hitArray).label("hits"),
    KEX_FIELD(3, conveyorSpeedX),
    KEX_FIELD(4, loop),
    KEX_FIELD(5, continuousHit))
KEX_CLASS(HazardData,
    KEX_FIELD(1, spriteRef),
    KEX_FIELD(2, despawnAfterFirstHit),
    KEX_FIELD(3, destroyableVersionRef),
    KEX_FIELD(4, animationHitArray).label("Animation datas"),
    KEX_FIELD(5, hitCooldownTime),
    KEX_FIELD(6, useZoneForHit),
    KEX_FIELD(7, zone),
    KEX_FIELD(8, slope),
    KEX_FIELD(9, killEnemyFunction),
    KEX_FIELD(10, constantFeedback),
    KEX_FIELD(11, noSlopeOnIdle),
    KEX_FIELD(12, collisionZone),
    KEX_FIELD(13, conveyorZone),
    KEX_FIELD(14, layer),
    KEX_FIELD(15, backSpriteRef),
    KEX_PROTO_ROOT)

// The destroyable version completes the hazard.
#include "schema/destroyable_object_data.h"
