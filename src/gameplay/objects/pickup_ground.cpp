// A pickup's frame on the ground: its look, falling and bouncing, rolling
// while a grenade is live, and the proximity trigger that arms a grenade.
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/object_effects.h"
#include "gameplay/objects/pickup_preview.h"

#include "core/fix_math.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/feedback_links.h"
#include "gameplay/physical_object_base.h"
#include "schema/configuration.h"
#include "schema/main_root_content.h"
#include "schema/survival/survival_config_data.h"
#include "schema/weapon_data.h"

namespace {

// Below this height a lying pickup has fallen out of the level.
const Fix fallenOutHeight = Fix::from_int(-5);
// After a bounce, an upward speed below 0.05 comes to rest.
const Fix restSpeed = Fix(3277);
const Fix rollSpeedForFullTurn = Fix(2458);  // 0.0375: the rolling speed of a full rotation step
// About 0.003 in 16.16 fixed point (197 / 65536), handed to the damping on each rolling frame at
// floor height.
const Fix rollDamping = Fix(197);
const Fix rollRadius = Fix(0x5555);  // 1/3

}  // namespace

// The order matters. ground_motion settles the height that roll and the trigger test, and the
// countdown in common_update runs before the trigger, so a timer armed in this frame loses its
// first tick in the next. The roll test also precedes the countdown, so a grenade still rolls in
// the frame its timer goes from 1 to 0.
void PickupInstance::ground_update()
{
    const std::shared_ptr<PickupData> data = get_PickupData();
    // The food's look is the player's choice of dish; only the look changes.
    if (data && program::config) {
        if (data->foodType == PickupData::FoodTypeEnum::big)
            animationId = static_cast<int32_t>(program::config->bigFoodItem);
        else if (data->foodType == PickupData::FoodTypeEnum::small)
            animationId = static_cast<int32_t>(program::config->smallFoodItem);
    }
    const std::shared_ptr<GlobalAssetsData> globals = main_::get_Globals();
    if (globals) {
        // The three looks do not exclude one another, and asking again on every frame is harmless
        // because add() ignores a look already playing.
        if (has_buff(SurvivalBuffEnum::toxic)) object_effects::add(*this, globals->weaponThrownToxic);
        if (has_buff(SurvivalBuffEnum::fire)) object_effects::add(*this, globals->weaponThrownFire);
        if (has_buff(SurvivalBuffEnum::electric)) object_effects::add(*this, globals->weaponThrownElectric);
    }
    update_animation(true);
    update_effects();
    game::apply_conveyor(position);
    ground_motion();
    if (RollOnGround()) roll();
    const bool destroyedBefore = PhysicalObjectBase::contextIsDestroyed;
    common_update(*this);
    // An explosion leaves explosionTimer at 0, which the trigger would read as not yet armed, so a
    // pickup marked for removal must not reach it.
    if (!destroyedBefore && !PhysicalObjectBase::contextIsDestroyed) fire_proximity_trigger();
}

// A pickup with height or vertical speed moves by its whole speed and returns early. One at rest
// only tests for a hole and keeps its animation and preview up to date, so horizontal speed left
// over from a bounce no longer moves it here.
void PickupInstance::ground_motion()
{
    const FixVec2 ground = game::world_position_to_level_position(position);
    if (speed.y != Fix() || position.y != Fix()) {
        position = position + speed;
        speed.y = speed.y - game::Gravity();
        if (position.y < fallenOutHeight) {
            PhysicalObjectBase::contextIsDestroyed = true;
        } else if (position.y < Fix() &&
                   !game::get_is_point_inside_active_zone(game::world_position_to_level_position(position), DecorZoneEnum::hole)) {
            // The depth below the floor is mirrored and halved: -0.2 becomes 0.1. A fall at -0.3
            // rebounds at 0.15, or at about 0.06 for a live grenade, which also keeps its full
            // horizontal speed for roll().
            position.y = position.y * Fix(-0x8000);
            if (RollOnGround()) {
                speed.y = speed.y * Fix(-13107);
            } else {
                speed.y = speed.y * Fix(-0x8000);
                speed.x = speed.x * Fix(0x8000);
            }
            // Impacts slower than about 0.1, or 0.25 for a live grenade, end here. Both values
            // must become zero, or the next frame would not take the resting case.
            if (speed.y < restSpeed) {
                speed.y = Fix();
                position.y = Fix();
            }
        }
        return;
    }
    // This first pull of gravity makes the vertical speed non-zero, so the next frame takes the
    // moving case, which does not bounce over a hole and lets the pickup drop past -5.
    if (game::get_is_point_inside_active_zone(ground, DecorZoneEnum::hole)) speed.y = speed.y - game::Gravity();
    static const String onGroundActive("OnGroundActive");
    // The name test keeps the loop from restarting on every frame. Once this animation plays,
    // common_update stops holding an idle grenade on frame 0.
    if (proximityDetectionForExplosionTimerActive && has_animation(onGroundActive) &&
        AnimationName().view_or_empty() != onGroundActive.view_or_empty())
        play_animation_scaled(Fix::from_int(-1), onGroundActive, -1, AnimationMode::Loop, true, true, Fix());
    // The preview is made and placed here, never by the draw.
    pickup_preview::update(*this);
    if (spawnPreview) {
        spawnPreview->update_animation(false);
        spawnPreview->update_effects();
    }
}

void PickupInstance::roll()
{
    static const String thrown("Thrown");
    play_animation_scaled(Fix::from_int(-1), thrown, -1, AnimationMode::OneShot, true, true, Fix());
    // At full rolling speed the timer gains 0.2 a frame, so from zero it first exceeds 1 on the
    // sixth frame and turns the sprite by an eighth of a circle. The excess carries over to the
    // next turn.
    rotationTimer = rotationTimer + math::clamp_and_get_cursor(math::abs(speed.x), Fix(), rollSpeedForFullTurn) / Fix::from_int(5);
    if (rotationTimer > Fix::One) {
        rotation = rotation - Fix::pi / Fix::from_int(4);
        rotationTimer = rotationTimer - Fix::One;
    }
    // Above the floor ground_motion does the moving, so damping and the sliding cast wait until
    // the height is exactly zero.
    if (position.y != Fix()) return;
    speed.x = math::linear_damping(speed.x, Fix(), rollDamping);
    FixVec2 ground = game::world_position_to_level_position(position);
    const FixVec2 target(ground.x + speed.x, ground.y);
    game::ellipse_cast_precise_with_sliding(ground, FixVec2(rollRadius, rollRadius), target, List<ContactPoint_s>(), false,
                                            false, nullptr, false, false, 0, false);
    position.x = ground.x;
    // Level y is world z negated, so the sign flips when the cast's end point is written back.
    position.z = -ground.y;
}

void PickupInstance::fire_proximity_trigger()
{
    if (!proximityDetectionForExplosionTimerActive || explosionTimer != 0 || position.y != Fix()) return;
    const std::shared_ptr<WeaponData> weapon = get_WeaponData();
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!weapon || !level) return;
    const FixBoundingBox2d_s box = FixBoundingBox2d_s::new_expand_around(game::world_position_to_level_position(position),
                                                                         weapon->onGroundExplosionTimerActivationBox);
    for (const std::shared_ptr<Character>& character : level->characterList) {
        // Airborne characters and the pickup's own team do not arm it; the first match in list
        // order does, and the non-zero timer then blocks this function while the countdown runs.
        if (character->Y() != Fix() || character->teamId == teamId) continue;
        if (!box.is_point_inside(character->LevelSpacePosition())) continue;
        feedback_links::get().playOnAnimatedSprite(weapon->onGroundProximityTriggeredFeedback, this, 1.0f);
        explosionTimer = weapon->explosionTimerDuration;
        return;
    }
}
