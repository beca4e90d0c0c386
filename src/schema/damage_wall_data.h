#pragma once
// DamageWallData: a wall that hurts what touches it (with its hit, or as a
// toxic wall with damage per frame). A data asset, read once through the
// asset cache and never changed after reading.

#include "core/fix.h"
#include "core/fix_vec2.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/character_data.h"
#include "schema/render_layer_enum.h"
#include "schema/sprite_data.h"

#include <memory>

class DamageWallData {
public:
    AssetRef_s<AnimatedSpriteData> spriteRef;  // with animations named "Idle*"
    std::shared_ptr<CharacterData::Hit> hit = std::make_shared<CharacterData::Hit>();
    Fix density = Fix::from_int(1);  // sprites per square unit
    Fix toxicDamagePerFrame;         // above 0: toxic, and the hit is ignored
    FixVec2 ellipseRadiusDifForEffects;
    RenderLayerEnum layer = RenderLayerEnum::gameplay;
};
KEX_CLASS(DamageWallData,
    KEX_FIELD(1, spriteRef),
    KEX_FIELD(2, hit),
    KEX_FIELD(6, density),
    KEX_FIELD(7, toxicDamagePerFrame),
    KEX_FIELD(9, ellipseRadiusDifForEffects),
    KEX_FIELD(11, layer),
    KEX_PROTO_ROOT)
