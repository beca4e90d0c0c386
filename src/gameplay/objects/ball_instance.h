#pragma once
// BallInstance: a weight hanging from a fixed point that swings like a
// pendulum, kind 22 of PhysicalObjectBase. Main thread, with the game state.
//
// Its whole state is the swing angle (the sprite's rotation, radians within
// [-pi, pi]), the angular speed `velocity`, the hit freeze and the targets it
// hit recently. Hits push it (ball_hits.cpp); fast enough, it hits what it
// sweeps through with the hit its momentum reaches. A mass of zero or below
// is a data error, reported once: such a ball takes no speed and never swings.

#include "core/fix.h"
#include "core/list.h"
#include "gameplay/objects/projectile_instance.h"
#include "gameplay/physical_object_base.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/ball_data.h"
#include "schema/collision_box_enum.h"

#include <memory>

class BallInstance final : public PhysicalObjectBase {
public:
    // The reference's cache is not part of the ball's value.
    std::shared_ptr<BallData> Data() const { return const_cast<AssetRef_s<BallData>&>(dataRef).get(); }
    // +1 at rest or swinging toward positive angles, else -1.
    Fix get_Direction() const override;
    FixBoundingBox3d_s get_HurtBox() override;
    FixBoundingBox3d_s get_HitBox() { return current_box(CollisionBoxEnum::hit); }
    // The centre of the ball (where its shadow goes).
    FixVec3 BallPosition() const;
    // Too slow to deal its first hit.
    bool IsNoHitVelocity() const;
    // Near rest: too slow to hit and within 0.1 rad of the bottom.
    bool IsSlowdownMode() const;
    void update() override;
    void update_hits() override;
    void setup_wwise_before_post_event() override;
    bool can_be_hit_by(PhysicalObjectBase* attacker, const CharacterData::Hit& hit, int32_t team) override;
    void receive_hit(PhysicalObjectBase* attacker, const std::shared_ptr<CharacterData::Hit>& hit, Vec3 position) override;
    bool is_in_object_list(uint32_t target) const;

    AssetRef_s<BallData> dataRef;
    Fix velocity;
    List<ProjectileInstance::UidTimer_s> hitObjectList = List<ProjectileInstance::UidTimer_s>::make(16);

    // Never stored: a mass of zero or below is reported once.
    bool _dataErrorReported = false;

private:
    // What a hurt box was turned from: every hitter of the level asks for
    // it, mostly while the ball has not moved since the last one asked.
    struct BoxKey_s {
        uint32_t version = 0;
        const void* spriteData = nullptr;  // none: nothing kept
        const void* ballData = nullptr;
        int32_t animationId = -1;
        Fix rotation;
        FixVec3 position;
        bool flipX = false;
        bool forward = false;
        bool operator==(const BoxKey_s&) const = default;
    };
    // Never stored: the last hurt box and its key.
    BoxKey_s _hurtBoxKey;
    FixBoundingBox3d_s _hurtBox;

    // The first box of that kind of the current animation, swung with the ball.
    FixBoundingBox3d_s current_box(CollisionBoxEnum kind) const;
    // The hit of the last force entry the momentum reaches, or none.
    std::shared_ptr<CharacterData::Hit> momentum_hit(const BallData& data) const;
    // The mass, or none (reported once) when it cannot divide.
    bool has_valid_mass(const BallData& data);
    void strike(PhysicalObjectBase& target, const std::shared_ptr<CharacterData::Hit>& hit, const FixBoundingBox3d_s& box,
                int32_t timeBetweenHits);
};
KEX_SUBCLASS(BallInstance, PhysicalObjectBase, 22,
    KEX_FIELD(1, dataRef),
    KEX_FIELD(2, velocity),
    KEX_FIELD(3, hitObjectList))
