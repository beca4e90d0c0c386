#pragma once
// ProjectileInstance: a projectile in flight, kind 10 of PhysicalObjectBase,
// with a timer per object it has hit (UidTimer_s, which the ball uses too).
// Main thread, with the game state.
//
// It flies at its speed (weaving in height or depth, or seeking its enemies
// in bursts), hits what its hit box touches while its hit is active (a
// target again only after timeBetweenHits more active frames), and ends
// after its duration, on a background contact or on a hit with a follow-up.

#include "core/fix.h"
#include "core/fix_bounding_box3d.h"
#include "core/fix_vec2.h"
#include "core/fix_vec3.h"
#include "core/list.h"
#include "gameplay/physical_object_base.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/projectile_data.h"

#include <cstdint>

class ProjectileInstance final : public PhysicalObjectBase {
public:
    // An object hit, and the frames before it can be hit again.
    struct UidTimer_s {
        uint32_t uid = 0;
        int32_t timer = 0;
    };

    // The resolved definition, or none.
    std::shared_ptr<ProjectileData> Data() const;
    bool get_UpdateWhenFreeze() const override;
    bool get_CollidesWithBackground() const override;
    void update() override;
    void update_hits() override;
    void setup_wwise_before_post_event() override;
    // The sprite's "Default" animation, else the asset's first, else the empty default.
    std::shared_ptr<AnimatedSpriteData::Animation> get_MainAnimation();
    // The first box of the main animation, turned with the sprite, at the
    // position, the data's half depth around its z.
    FixBoundingBox3d_s get_HitBox();
    // At the end for collisionAtEnd, in hit windows for hitFrames, else always.
    bool hit_is_active();
    bool is_in_object_list(uint32_t uid) const;

    AssetRef_s<ProjectileData> dataRef;
    int32_t timer = 0;
    List<UidTimer_s> hitObjectList = List<UidTimer_s>::make();
    FixVec3 seekSpeed;
    int32_t delayTimer = 0;
    int32_t enemyKilledCount = 0;
    Fix depthOscillationAmplitude = Fix::MinValue;
    FixVec2 depthOscillationSineOffset;

private:
    void weave_in_depth(const ProjectileData& data);
    void seek(const ProjectileData& data);
    // Ends the flight on a background contact that did not slide.
    void end_on_background(const ProjectileData& data);
    // The follow-up projectile, once: this projectile then ends.
    void spawn_follow_up(const ProjectileData& data);
};
KEX_STRUCT(ProjectileInstance::UidTimer_s,
    KEX_FIELD(1, uid),
    KEX_FIELD(2, timer))
KEX_SUBCLASS(ProjectileInstance, PhysicalObjectBase, 10,
    KEX_FIELD(1, dataRef),
    KEX_FIELD(2, timer),
    KEX_FIELD(3, hitObjectList),
    KEX_FIELD(4, seekSpeed),
    KEX_FIELD(5, delayTimer),
    KEX_FIELD(6, enemyKilledCount),
    KEX_FIELD(7, depthOscillationAmplitude),
    KEX_FIELD(8, depthOscillationSineOffset))
