#pragma once
// The two damaging level objects made of many small sprites: the damage
// area (fire, electric or toxic ground; kind 19 of PhysicalObjectBase) and
// the damage wall (kind 20). Both make room for 32 sprites. Their own sprite
// only holds their position; the view draws their small sprites. Main
// thread, with the game state.

#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/list.h"
#include "gameplay/physical_object_base.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "sprites/animated_sprite.h"
#include "schema/damage_area_data.h"
#include "schema/damage_wall_data.h"

#include <cstdint>
#include <memory>

// The area grows from its minimum to its maximum ellipse, fills it with
// sprites from the middle outwards, burns, then lets each sprite play an end
// animation after a random delay and goes once every one has ended. It hits
// each object once (ending early after its first character), or poisons the
// characters standing in it every frame. At most maxSpriteCount sprites.
class DamageAreaInstance final : public PhysicalObjectBase {
public:
    // Sprites of one area at most: a density or radii from data whose product
    // is absurd (or overflows) must not fill the level.
    static constexpr int32_t maxSpriteCount = 256;

    std::shared_ptr<DamageAreaData> Data() const;
    void update() override;
    void update_hits() override;
    void setup_wwise_before_post_event() override;
    // Whether the sprite at `index` still shows: not ended by an end animation.
    bool sprite_is_shown(int32_t index);

    AssetRef_s<DamageAreaData> dataRef;
    int32_t timer = 0;
    FixVec2 radius;
    List<std::shared_ptr<AnimatedSprite>> spriteList = List<std::shared_ptr<AnimatedSprite>>::make(32);
    List<uint32_t> immuneObjectUidList = List<uint32_t>::make();
    int32_t firstHitTime = -1;
    int32_t dieTime = 0;
    Fix overrideDamages;
    // Per sprite: -1 until its end starts, then the frames left before its end animation.
    List<int32_t> dieTimerList = List<int32_t>::make(32);

private:
    void add_sprite(const DamageAreaData& data, int32_t beginId, int32_t fullCount);
    void update_toxic(const DamageAreaData& data);
    void update_hit(const DamageAreaData& data);
};
KEX_SUBCLASS(DamageAreaInstance, PhysicalObjectBase, 19,
    KEX_FIELD(1, dataRef),
    KEX_FIELD(2, timer),
    KEX_FIELD(3, radius),
    KEX_FIELD(4, spriteList),
    KEX_FIELD(5, immuneObjectUidList),
    KEX_FIELD(6, firstHitTime),
    KEX_FIELD(7, dieTime),
    KEX_FIELD(8, overrideDamages),
    KEX_FIELD(9, dieTimerList))

// The wall is a band centred on its ground point, size wide and deep, whose
// left and right edges lean by `angle` (x shift per unit of depth). It keeps
// density x width x depth sprites, at most maxSpriteCount, and hits what
// stands in it every frame, or poisons the characters inside.
class DamageWallInstance final : public PhysicalObjectBase {
public:
    // Sprites of one wall at most: a density or size from data whose product
    // is absurd (or overflows) must not fill the level.
    static constexpr int32_t maxSpriteCount = 256;

    std::shared_ptr<DamageWallData> Data() const;
    // Whether ground point `g`, sheared back by the slant, lies in the band
    // grown by `grow` on every side.
    bool is_inside(FixVec2 g, FixVec2 grow) const;
    void update() override;
    void update_hits() override;

    AssetRef_s<DamageWallData> dataRef;
    FixVec2 size;
    Fix angle;
    List<std::shared_ptr<AnimatedSprite>> spriteList = List<std::shared_ptr<AnimatedSprite>>::make(32);

private:
    int32_t wanted_sprite_count();
    void add_sprite(int32_t& nextAnimation);
};
KEX_SUBCLASS(DamageWallInstance, PhysicalObjectBase, 20,
    KEX_FIELD(1, dataRef),
    KEX_FIELD(2, size),
    KEX_FIELD(3, angle),
    KEX_FIELD(4, spriteList))
