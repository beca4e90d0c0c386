// A hazard's hit pass: the current window's hit, its box or zone, and the
// delivery to everything it reaches, once per window or every 60 frames.
#include "gameplay/objects/hazard_instance.h"
#include "gameplay/objects/object_walk.h"

#include "core/fix_math.h"
#include "core/utils_collections.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/objects/delivered_hit.h"

#include <algorithm>

namespace {

// The count is kept on the character, not on the hazard, so a continuous hit from one hazard also
// holds off those of the others.
constexpr int32_t continuousHitInterval = 60;

}  // namespace

std::shared_ptr<CharacterData::Hit> HazardInstance::get_current_hit(int32_t& window)
{
    const std::shared_ptr<AnimatedSprite::Animation_t> animation = sprite->Animation();
    // The frame can be fractional, so it is floored first: 3.75 looks up frame 3.
    window = animation ? game::get_hit_id(*animation, Fix::Floor(sprite->frame).to_int()) : -1;
    const int32_t entry = get_current_animation_data_id();
    // A window alone isn't enough: the current animation must also have an entry in the cycle,
    // since the hits are stored there.
    if (window < 0 || entry < 0) return nullptr;
    return utils::try_get_or_clamp_index_at(Data()->animationHitArray[entry].hitArray, window);
}

FixBoundingBox3d_s HazardInstance::get_hit_bbox(const CharacterData::Hit& hit, int32_t window)
{
    const std::shared_ptr<AnimatedSprite::Animation_t> animation = sprite->Animation();
    BoundingBox2d_s box = animation ? game::get_box(animation->boxArray, CollisionBoxEnum::hit, window) : BoundingBox2d_s();
    if (sprite->flipX) box.flip_x();
    const FixBoundingBox2d_s fixed(box);
    const FixVec3 p = sprite->position;
    const Fix depth = hit.HitBoxHalfDepth();
    // The depth range is centred on the position plus the hit's offset: z 3, offset 0.5 and half
    // depth 0.25 give 3.25 to 3.75.
    return FixBoundingBox3d_s(FixVec3(p.x + fixed.min.x, p.y + fixed.min.y, p.z + hit.hitBoxOffset - depth),
                              FixVec3(p.x + fixed.max.x, p.y + fixed.max.y, p.z + hit.hitBoxOffset + depth));
}

bool HazardInstance::intersect_object(const std::shared_ptr<CharacterData::Hit>& hit, PhysicalObjectBase& target,
                                      const FixBoundingBox3d_s& box, bool& edgeEntry)
{
    edgeEntry = false;
    // Targets already struck in this window are dropped first. edgeEntry was reset above, so it is
    // valid on these early returns too.
    if (hitObjectList.Contains(target.uid) || !target.can_be_hit_by(this, *hit, -1)) return false;
    const std::shared_ptr<HazardData> data = Data();
    if (!data || !data->useZoneForHit) return box.intersects(target.get_HurtBox());
    // In zone mode only a target exactly on the ground can be reached; one in the air is missed.
    if (target.Y() != Fix()) return false;
    const Fix radius = target.CollisionEllipseRadius().x;
    // The zone's y axis runs against the world's z, hence the minus sign, and x is mirrored with
    // the sprite.
    FixVec2 local(target.X() - X(), -(target.Z() - Z()));
    if (sprite->flipX) local.x = -local.x;
    // The target is probed at its low-x edge, then its centre and high-x edge. For a zone from 0
    // to 2 and a radius of 0.6, a target at 2.5 is met at 1.9, a plain entry; one at -0.3 is met
    // only at 0.3, an edge entry.
    if (data->zone.is_point_inside(FixVec2(local.x - radius, local.y))) return true;
    edgeEntry = data->zone.is_point_inside(local) || data->zone.is_point_inside(FixVec2(local.x + radius, local.y));
    return edgeEntry;
}

void HazardInstance::update_hits()
{
    int32_t window = -1;
    const std::shared_ptr<CharacterData::Hit> hit = get_current_hit(window);
    if (!hit) {
        // Leaving a hit window re-arms every target.
        hitObjectList.Clear();
        return;
    }
    const FixBoundingBox3d_s box = get_hit_bbox(*hit, window);
    const int32_t entry = get_current_animation_data_id();
    const bool continuous = entry >= 0 && Data()->animationHitArray[entry].continuousHit;
    for (ObjectWalk walk; walk.MoveNext();) {
        Character* character = walk.CurrentCharacter();
        if (continuous && character && character->immuneToHazardsContinuousHitsTimer >= 1) continue;
        bool edgeEntry = false;
        if (!intersect_object(hit, walk.Object(), box, edgeEntry)) continue;
        // Held while it takes the hit.
        const std::shared_ptr<PhysicalObjectBase> object = walk.Current();
        deliver(*object, hit, box, edgeEntry);
        // Only characters get the timed immunity. Other objects go on the list even in a
        // continuous animation, so they are struck once per window.
        if (continuous && character) character->immuneToHazardsContinuousHitsTimer = continuousHitInterval;
        else hitObjectList.Add(object->uid);
        const std::shared_ptr<HazardData> data = Data();
        // Each delivered hit restarts the cooldown, which keeps update_cycle() from starting an
        // animation until it has run down.
        cooldownTimer = data ? data->hitCooldownTime : 0;
    }
}

void HazardInstance::deliver(PhysicalObjectBase& target, const std::shared_ptr<CharacterData::Hit>& hit,
                             const FixBoundingBox3d_s& box, bool edgeEntry)
{
    const FixBoundingBox3d_s hurt = target.get_HurtBox();
    // The impact is the middle of the overlap: 1 to 3 against 2 to 5 gives 2.5. In zone mode the
    // boxes may not meet, and the point then falls in the gap between them. Its z is the target's
    // plus about 0.2.
    const Fix minX = math::max(box.min.x, hurt.min.x);
    const Fix maxX = math::min(box.max.x, hurt.max.x);
    const Fix minY = math::max(box.min.y, hurt.min.y);
    const Fix maxY = math::min(box.max.y, hurt.max.y);
    const Vec3 impact(((minX + maxX) / Fix::from_int(2)).obsolete_float(), ((minY + maxY) / Fix::from_int(2)).obsolete_float(),
                      (target.Z() + Fix(13107)).obsolete_float());
    if (!edgeEntry || !hit->exteriorHorizontalForce) {
        target.receive_hit(this, hit, impact);
        return;
    }
    // Entering by the far edge pushes the other way, for this delivery only.
    std::shared_ptr<CharacterData::Hit>& turned = delivered_hit::copy_of(*hit);
    // The change is made on a copy because the hit is shared with the definition and with the
    // targets still to come in this pass.
    turned->horizontalForce = -hit->horizontalForce;
    turned->exteriorHorizontalForce = false;
    target.receive_hit(this, turned, impact);
}
