#pragma once
// Pickup definitions: objects lying on the ground that a character takes
// (food, score, stars, a weapon). So far the members that the meta-game
// configuration reads (the sprite and the weapon of a free-training
// spawnable); the rest comes with the record family, under the same field
// numbers. Stored fields this record does not declare yet are skipped.
//
// Immutable once read, like every data asset.

#include "persistence/asset_ref.h"
#include "persistence/record.h"
#include "schema/sprite_data.h"
#include "schema/weapon_data.h"

#include <memory>

class PickupData {
public:
    AssetRef_s<AnimatedSpriteData> spriteRef;
    std::shared_ptr<WeaponData> weapon;  // present for a weapon
};
KEX_CLASS(PickupData,
    KEX_FIELD(1, spriteRef).label("sprite"),
    KEX_FIELD(3, weapon),
    KEX_PROTO_ROOT)
