// A character throws the weapon in its hand: thrown or dropped by the given
// speed (the weapon's own throw speed without one), aimed at an AI's target
// when asked, a grenade armed, and never started behind a wall.
#include "gameplay/objects/thrown_pickup.h"

#include "core/fix_math.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_controller.h"
#include "gameplay/feedback_links.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/level_state.h"
#include "gameplay/survival/survival_bonuses.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"
#include "schema/training_move_enum.h"
#include "schema/weapon_data.h"

namespace {

// The longest flight a tracked drop is simulated for.
constexpr int32_t maxTrackedFlight = 600;

// Whole steps a drop from `height` at vertical speed `vy` takes before it
// first goes below the ground; the cap when it stays up that long.
int32_t drop_flight_time(Fix height, Fix vy, Fix gravity)
{
    for (int32_t steps = 0; steps < maxTrackedFlight; ++steps) {
        height = height + vy;
        if (height < Fix()) return steps;
        vy = vy - gravity;
    }
    return maxTrackedFlight;
}

// The depth speed (and, with trackX, the x speed) that lands the throw on
// the AI's target. A flight time of 0 (a first step below the ground, a
// throw with no x speed) aims nothing: there is no time to reach the target.
void aim_at_target(ThrownPickup& thrown, Character& character, FixVec2 dropSpeed, bool dropped, Fix trackX,
                   Fix gravityMultiplier)
{
    auto* ai = dynamic_cast<AiCharacterController*>(character.controller.get());
    const std::shared_ptr<Character> target = ai ? ai->TargetCharacter() : nullptr;
    if (!target) return;
    const FixVec2 d = target->LevelSpacePosition() - character.LevelSpacePosition();
    const Fix time = dropped ? Fix::from_int(drop_flight_time(thrown.Y(), dropSpeed.y * game::Config().hitVerticalForceMultiplier,
                                                              game::Gravity() * gravityMultiplier))
                             : (dropSpeed.x == Fix() ? Fix() : math::abs(d.x) / math::abs(dropSpeed.x));
    if (time <= Fix()) return;
    thrown.speed.z = -d.y / time;
    if (trackX > Fix()) thrown.speed.x = math::linear_damping(thrown.speed.x, d.x / time, trackX);
}

}  // namespace

std::shared_ptr<ThrownPickup> ThrownPickup::character_throw(Character& character, FixVec2 dropSpeed,
                                                            FunctionData::chr_throw_weapon::DropType dropType, bool track,
                                                            Fix trackX, Fix gravityMultiplier, Fix minimumSpeedZWhenTrack)
{
    using DropType = FunctionData::chr_throw_weapon::DropType;
    const std::shared_ptr<PickupInstance> pickup = character.heldPickup;
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!pickup || !level) return nullptr;
    const std::shared_ptr<WeaponData> weapon = pickup->get_WeaponData();
    FixVec3 position;
    Fix angle;
    get_weapon_transform(character, position, angle, true);
    const bool dropped = dropType == DropType::dropped || (dropType == DropType::droppedIfDropSpeed && !dropSpeed.IsZero());
    if (!dropped && !(weapon && weapon->rotateWhenThrown)) angle = Fix();
    const Fix direction = character.get_Direction();
    const FixVec2 s = dropSpeed.IsZero() && weapon ? weapon->throwSpeed : dropSpeed;
    const FixVec3 speed(s.x * direction, s.y * game::Config().hitVerticalForceMultiplier, Fix());
    const std::shared_ptr<ThrownPickup> thrown = level->spawn_thrown_pickup(character, pickup, dropped, position, speed, true);
    if (!dropped) thrown->hitObjectList.Add(character.uid);
    survival::add_current_bonuses_to_target_dynamic_bonuses(character, *thrown);
    thrown->sprite->rotation = angle;
    if (weapon && weapon->throwInDroppedMode) thrown->dropped = true;
    thrown->gravityMultiplier = gravityMultiplier;
    if ((track || trackX > Fix()) && dynamic_cast<AiCharacterController*>(character.controller.get())) {
        aim_at_target(*thrown, character, dropSpeed, dropped, trackX, gravityMultiplier);
        if (thrown->speed.z < minimumSpeedZWhenTrack) thrown->speed.z = minimumSpeedZWhenTrack;
    }
    if (weapon && weapon->explosionTimerDuration > 0 && pickup->explosionTimer <= 0) {
        if (pickup->ExplosionTimerProximityActivation()) {
            pickup->proximityDetectionForExplosionTimerActive = true;
        } else {
            pickup->explosionTimer = weapon->explosionTimerDuration;
            feedback_links::get().playAtPosition(main_::get_Globals()->grenadeUnPinFeedback,
                                                 thrown->Position().obsolete_float(), thrown->sprite->flipX ? -1.0f : 1.0f);
        }
    }
    character.heldPickup = nullptr;
    FixVec2 reached = character.LevelSpacePosition();
    if (game::ellipse_cast_precise_with_sliding(reached, thrown->CollisionEllipseRadius(), thrown->LevelSpacePosition(),
                                                List<ContactPoint_s>(), false, false, nullptr, true, false, 0, false)) {
        FixVec3 at = thrown->Position();
        at.x = reached.x;
        at.z = -reached.y;
        thrown->init_position(at);
    }
    if (!dropped) game::state->record_move(character, TrainingMoveEnum::throwWeapon);
    return thrown;
}
