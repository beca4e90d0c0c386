#pragma once
// Character definitions: one data asset per fighter (playable character,
// enemy, boss or ally). So far the members that the meta-game configuration
// reads (the display name and the portrait of free-training spawnables); the
// rest of the definition comes with its record family, under the same field
// numbers. Stored fields this record does not declare yet are skipped.
//
// Immutable once read, like every data asset.

#include "core/string.h"
#include "persistence/asset_ref.h"
#include "persistence/record.h"
#include "schema/sprite_data.h"

class CharacterData {
public:
    String displayName = String("");
    AssetRef_s<SpriteData> portraitSpriteRef;
};
KEX_CLASS(CharacterData,
    KEX_FIELD(13, displayName),
    KEX_FIELD(14, portraitSpriteRef),
    KEX_PROTO_ROOT)
