// The part of a pickup's frame shared by the ground, the hand and the
// flight: its whole or almost-broken effect, and the explosion countdown
// with its ticking effect and the explosion itself.
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/object_effects.h"

#include "gameplay/feedback_links.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/physical_object_base.h"
#include "schema/main_root_content.h"
#include "schema/weapon_data.h"

void PickupInstance::common_update(AnimatedSprite& sprite)
{
    const std::shared_ptr<WeaponData> weapon = get_WeaponData();
    const std::shared_ptr<GlobalAssetsData> globals = main_::get_Globals();
    if (globals) {
        if (explosionTimer <= 0) {
            const bool whole = !weapon || life >= weapon->maxLife;
            if (whole) object_effects::add(sprite, globals->pickupFx);
            else sprite.remove_feedback(globals->pickupFx);
            if (weapon && life < weapon->maxLife / Fix::from_int(3))
                object_effects::add(sprite, globals->pickupAlmostBrokenContinuous);
            else
                sprite.remove_feedback(globals->pickupAlmostBrokenContinuous);
        } else {
            sprite.remove_feedback(globals->pickupFx);
            sprite.remove_feedback(globals->pickupAlmostBrokenContinuous);
        }
    }
    // An idle grenade shows its first frame, a live one its second.
    if (weapon && weapon->explosionTimerDuration > 0 && sprite.AnimationName().view_or_empty() != "OnGroundActive")
        sprite.frame = Fix();
    if (explosionTimer <= 0) return;
    --explosionTimer;
    sprite.frame = Fix::One;
    // The ticking effect comes back once the frames since it last came
    // exceed a fifth of the time left: faster and faster.
    if (globals) sprite.remove_feedback(teamId == 0 ? globals->grenadeTimer : globals->grenadeTimerFriend);
    ++explosionTimerFeedbackAccumulator;
    if (explosionTimer / 5 < explosionTimerFeedbackAccumulator) {
        if (globals) object_effects::add(sprite, teamId == 0 ? globals->grenadeTimerFriend : globals->grenadeTimer);
        explosionTimerFeedbackAccumulator = 0;
    }
    if (explosionTimer == 0) explode();
}

void PickupInstance::explode()
{
    PhysicalObjectBase::contextIsDestroyed = true;
    const std::shared_ptr<WeaponData> weapon = get_WeaponData();
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!weapon || !level || weapon->explosionProjectile.IsNull()) return;
    feedback_links::get().playAtPosition(weapon->explosionFeedback, position.obsolete_float(), flipX ? -1.0f : 1.0f);
    const std::shared_ptr<ProjectileInstance> projectile =
        level->spawn_projectile(teamId, playerId, weapon->explosionProjectile, position, FixVec3());
    if (projectile)
        for (const int32_t id : dynamicBonusIdList) projectile->dynamicBonusIdList.Add(id);
}
