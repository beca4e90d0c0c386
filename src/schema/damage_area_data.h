#pragma once
// DamageAreaData: an elliptic area that grows, stays and vanishes while it
// hurts what stands in it (with its hit, or as a toxic area with damage per
// frame). A data asset, read once through the asset cache and never changed
// after reading.

#include "core/fix.h"
#include "core/fix_vec2.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/character_data.h"
#include "schema/render_layer_enum.h"
#include "schema/sprite_data.h"

#include <cstdint>
#include <memory>

class DamageAreaData {
public:
    AssetRef_s<AnimatedSpriteData> spriteRef;  // with the animations "Idle", "Begin" and "End"
    std::shared_ptr<CharacterData::Hit> hit;
    int32_t idleDuration = 240;
    FixVec2 ellipseRadiusMin{Fix::from_int(1), Fix(0x8000)};
    FixVec2 ellipseRadiusMax{Fix::from_int(3), Fix(0x18000)};
    Fix density = Fix::from_int(4);  // below 0: one sprite at the centre, scaled to fit
    Fix toxicDamagePerFrame;         // above 0: toxic, and the hit is ignored
    int32_t growDuration = 30;
    FixVec2 ellipseRadiusDifForEffects;
    int32_t maxIdleDurationAfterHit = 75;
    Fix toxicDamagePerFrameForEnemiesOverride = Fix::from_int(-1);
    Fix centerEdgeDistribution = Fix::from_int(1);
    FixVec2 overScale{Fix::from_int(1), Fix::from_int(1)};
    float outerScaleFalloff = 0.0f;
    bool canHurtAllies = true;
    int32_t randomEndShiftDuration = 20;
    RenderLayerEnum layer = RenderLayerEnum::gameplay;
};
KEX_CLASS(DamageAreaData,
    KEX_FIELD(1, spriteRef),
    KEX_FIELD(2, hit),
    KEX_FIELD(3, idleDuration),
    KEX_FIELD(4, ellipseRadiusMin),
    KEX_FIELD(5, ellipseRadiusMax),
    KEX_FIELD(6, density),
    KEX_FIELD(7, toxicDamagePerFrame),
    KEX_FIELD(8, growDuration),
    KEX_FIELD(9, ellipseRadiusDifForEffects),
    KEX_FIELD(11, maxIdleDurationAfterHit),
    KEX_FIELD(13, toxicDamagePerFrameForEnemiesOverride),
    KEX_FIELD(14, centerEdgeDistribution),
    KEX_FIELD(15, overScale),
    KEX_FIELD(16, outerScaleFalloff),
    KEX_FIELD(17, canHurtAllies),
    KEX_FIELD(18, randomEndShiftDuration),
    KEX_FIELD(19, layer),
    KEX_PROTO_ROOT)
