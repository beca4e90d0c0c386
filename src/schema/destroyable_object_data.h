#pragma once
// Destroyable level objects. So far the members that the meta-game
// configuration reads (the sprite and display name of a free-training
// spawnable); the rest comes with the record family, under the same field
// numbers. Stored fields this record does not declare yet are skipped.
//
// Immutable once read, like every data asset.

#include "core/string.h"
#include "persistence/asset_ref.h"
#include "persistence/record.h"
#include "schema/sprite_data.h"

class DestroyableObjectData {
public:
    AssetRef_s<AnimatedSpriteData> spriteRef;
    String displayName;
};
KEX_CLASS(DestroyableObjectData,
    KEX_FIELD(1, spriteRef),
    KEX_FIELD(20, displayName),
    KEX_PROTO_ROOT)
