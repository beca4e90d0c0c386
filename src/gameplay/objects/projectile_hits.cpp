// A projectile's hit pass: when its hit is active, its box against every
// object of the level, the hit and its follow-up, and the per-target delay.
#include "gameplay/objects/projectile_instance.h"
#include "gameplay/objects/object_walk.h"

#include "core/fix_math.h"
#include "core/utils_collections.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"

// Decides what a projectile strikes and lands the hit. A box from the sprite's main animation
// becomes a volume around the projectile's position, which is tested against the hurt boxes of the
// objects in the level walk. Struck objects go into hitObjectList, which bars a repeat until their
// timer runs out and which update reads to end a destroy-on-collision flight. An inactive hit
// skips the whole pass, so those timers count active frames only.
std::shared_ptr<AnimatedSpriteData::Animation> ProjectileInstance::get_MainAnimation()
{
    static const String main("Default");
    const std::shared_ptr<AnimatedSpriteData> data = sprite->dataRef.get();
    if (data && data->get_animation_id(main) >= 0) return data->get_animation(main);
    if (data && utils::get_count(data->animationArray) > 0 && data->animationArray[0]) return data->animationArray[0];
    return AnimatedSpriteData::defaultMissingAnimation();
}

FixBoundingBox3d_s ProjectileInstance::get_HitBox()
{
    const std::shared_ptr<AnimatedSpriteData::Animation> animation = get_MainAnimation();
    BoundingBox2d_s box;
    if (animation && utils::get_count(animation->boxArray) > 0) box = animation->boxArray[0].box;
    if (sprite->flipX) box.flip_x();
    const FixBoundingBox2d_s fixed(box);
    const std::shared_ptr<ProjectileData> data = Data();
    // Without a definition the box has no depth and lies flat at the projectile's z.
    const Fix depth = data ? data->hitBoxHalfDepth : Fix();
    const FixVec3 p = sprite->position;
    return FixBoundingBox3d_s(FixVec3(p.x + fixed.min.x, p.y + fixed.min.y, p.z - depth),
                              FixVec3(p.x + fixed.max.x, p.y + fixed.max.y, p.z + depth));
}

bool ProjectileInstance::hit_is_active()
{
    const std::shared_ptr<ProjectileData> data = Data();
    if (!data) return false;
    if (data->type == ProjectileTypeEnum::collisionAtEnd) return timer == data->duration;
    if (data->type == ProjectileTypeEnum::hitFrames) {
        const std::shared_ptr<AnimatedSprite::Animation_t> animation = sprite->Animation();
        // The animation frame is fractional, so 3.75 looks up frame 3; a negative id means that
        // frame carries no hit.
        return animation && game::get_hit_id(*animation, Fix::Floor(sprite->frame).to_int()) >= 0;
    }
    return true;
}

bool ProjectileInstance::is_in_object_list(uint32_t uid) const
{
    for (const UidTimer_s& entry : hitObjectList)
        if (entry.uid == uid) return true;
    return false;
}

void ProjectileInstance::update_hits()
{
    if (!hit_is_active()) return;
    const std::shared_ptr<ProjectileData> data = Data();
    const std::shared_ptr<CharacterData::Hit> hit = data->hit;
    const FixBoundingBox3d_s box = get_HitBox();
    // Without hit data the walk is skipped, but the timers at the end still count down.
    for (ObjectWalk walk; hit && walk.MoveNext();) {
        PhysicalObjectBase& candidate = walk.Object();
        Character* character = walk.CurrentCharacter();
        if (!data->friendlyFire && candidate.teamId == teamId) continue;
        if ((character && character->invincibleToProjectiles) || is_in_object_list(candidate.uid) ||
            !candidate.can_be_hit_by(this, *hit, teamId))
            continue;
        const FixBoundingBox3d_s hurt = candidate.get_HurtBox();
        if (!box.intersects(hurt)) continue;
        // Held while it takes the hit and what follows.
        const std::shared_ptr<PhysicalObjectBase> object = walk.Current();
        const Fix y = data->hitFeedbackOnProjectile ? Y() : (hurt.min.y + hurt.max.y) / Fix::from_int(2);
        // Keeps the impact within the box on the target's side: with the projectile at 0 and its
        // box reaching 5, a target at 8 gives 5 and one at 3 gives 3.
        const Fix x = X() < object->X() ? math::min(box.max.x, object->X()) : math::max(box.min.x, object->X());
        const Vec3 impact(x.obsolete_float(), y.obsolete_float(), (Z() + Fix(13107)).obsolete_float());
        if (data->teleportInFrontWhenHitting) object->sprite->position.z = Z() + Fix(0x28F);
        object->receive_hit(this, hit, impact);
        if (character)
            if (const std::shared_ptr<Character> owner = game::get_character_by_player_id(playerId))
                owner->get_back_banked_life(*hit, *character);
        hitObjectList.Add(UidTimer_s{object->uid, data->timeBetweenHits});
        // The walk goes on after a hit, so several targets can be struck in one pass; the
        // destroyed flag limits them to one follow-up.
        if (data->projectileToSpawnWhenHit.IsNotNull() && !PhysicalObjectBase::contextIsDestroyed) spawn_follow_up(*data);
    }
    // Runs backwards so that RemoveAt does not shift entries still to be visited. New entries are
    // counted down in this same pass: a delay of 2 goes to 1, 0 and -1, which blocks the next two
    // active passes.
    for (int32_t i = hitObjectList.Count() - 1; i >= 0; --i) {
        UidTimer_s& entry = hitObjectList[i];
        if (--entry.timer < 0) hitObjectList.RemoveAt(i);
    }
}
