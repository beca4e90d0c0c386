// What the states, the AI, the level rules and the scripts ask of a
// character, and the small services they use (script control, respawn,
// pushing opponents apart, jump speeds toward a point).
#include "gameplay/acting_character_scope.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_hurt_box_depth.h"

#include "core/fix_math.h"
#include "core/obsolete_gameplay_globals.h"
#include "core/utils_collections.h"
#include "core/exact_cast.h"
#include "gameplay/decor_condition_extensions.h"
#include "gameplay/game.h"
#include "schema/decor_data.h"
#include "schema/game_mode.h"
#include "schema/level_data.h"

#include <algorithm>
#include <utility>

namespace {

using K = CharacterStateKind;

bool kind_in(K kind, std::initializer_list<K> kinds) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); }

// The active level's spawner entry `spawnerId` names (clamped into the
// level's spawners), read in place: asked for every enemy several times a
// step, where a share of the spawner would be taken and dropped each time.
const std::shared_ptr<LevelObject::CharacterSpawner>* spawner_entry(int32_t spawnerId)
{
    // A negative id means no spawner, while one that is too high falls back to the last entry: id
    // 7 among 3 spawners gives index 2.
    if (spawnerId < 0) return nullptr;
    const std::shared_ptr<LevelData>& level = game::LevelData();
    if (!level) return nullptr;
    const int32_t count = utils::get_count(level->_characterSpawnerArray);
    // The empty case must be answered before the clamp, whose upper bound would otherwise be -1,
    // below its lower one. The result points into the level's own array, so use it at once and do
    // not store it.
    return count == 0 ? nullptr : &level->_characterSpawnerArray[std::clamp(spawnerId, 0, count - 1)];
}

// Makes the character the acting one for a service that changes its state;
// the character is borrowed (no ownership is taken, nothing is allocated).
}  // namespace

// Hands out a shared copy, which the caller may keep, unlike the borrowed pointer from
// spawner_entry().
std::shared_ptr<LevelObject::CharacterSpawner> Character::SpawnerData() const
{
    const std::shared_ptr<LevelObject::CharacterSpawner>* entry = spawner_entry(spawnerId);
    return entry ? *entry : nullptr;
}

bool Character::IsShowroomSpawnerDummy() const
{
    if (IsPlayer()) return false;
    const std::shared_ptr<LevelObject::CharacterSpawner>* entry = spawner_entry(spawnerId);
    // Two null tests are needed: one for a missing entry, one for an entry that holds no spawner.
    return entry && *entry && (*entry)->trainingDummy;
}

bool Character::IsTrainingDummyWithoutAi() const
{
    return !IsPlayer() && spawnedByPlayerId < 0 && game::TrainingDummyAi();
}

bool Character::HasInfiniteLife() const
{
    return !IsPlayer() && (IsShowroomSpawnerDummy() || game::TrainingInvincibleEnemies());
}

// The level has the last word: its flag turns this off even for a character whose data asks for
// it.
bool Character::SleepOnGroundInsteadOfDying() const
{
    const std::shared_ptr<LevelData>& level = game::LevelData();
    if (level && level->preventSleepOnGroundInsteadOfDying) return false;
    const std::shared_ptr<CharacterData>& data = Data();
    return data && data->sleepOnGroundInsteadOfDying;
}

// A character not driven by an AiCharacterController reports phase 0, which
// WalkSpeedWithBuffsPhaseStance() then uses to look up its phase.
int32_t Character::PhaseId() const
{
    const auto* ai = exact_cast<const AiCharacterController>(controller.get());
    return ai ? ai->phase : 0;
}

CharacterData::Stance_s Character::StanceData() const
{
    const std::shared_ptr<CharacterData>& data = Data();
    return data ? data->get_stance(stanceId) : CharacterData::Stance_s{};
}

// Tokens read as false until set_token() first creates the array, and an index outside it is false
// as well.
bool Character::get_token(AiTokenEnum token) const
{
    const auto index = static_cast<int32_t>(token);
    return !aiTokenArray.is_null() && index >= 0 && index < aiTokenArray.Length() && aiTokenArray[index];
}

void Character::set_token(AiTokenEnum token, bool value)
{
    const auto index = static_cast<int32_t>(token);
    if (index < 0 || index >= 3) return;
    // The array is created on the first write, even a write of false. A spare one in _tokenRoom is
    // moved out, leaving that member empty, so the same array is never handed over twice; a new
    // one is allocated only when there is no spare.
    if (aiTokenArray.is_null()) aiTokenArray = _tokenRoom.is_null() ? Array<bool>(3) : std::exchange(_tokenRoom, Array<bool>());
    aiTokenArray[index] = value;
}

bool Character::CanBeControlled() const
{
    return IsPlayer() ? game::state->mode == GameSessionModeEnum::gameplay : game::AiHaveControl();
}

bool Character::get_IgnoreDynamicWalls() const
{
    if (IsPlayer()) return false;
    if (life <= Fix() && game::Config().deadEnnemiesIgnoreWalls) return true;
    // A newcomer still coming in across a wall (one brought in off screen
    // stands behind the scroll-lock wall, which keeps up with the view) walks
    // through it: held only once wholly between the walls, where the
    // background pass's sweep starts, it is never pushed across a wall in one
    // frame. The wall never rises onto anybody, so whoever was held stays held.
    const Fix radius = CollisionEllipseRadius().x;
    const Fix x = previousPosition.x;
    // Touching a wall exactly counts as being between the walls. With the left wall at 0 and a
    // radius of 0.5, x = 0.4 still ignores walls and x = 0.5 no longer does.
    return x - radius < game::LeftWallX() || x + radius > game::RightWallX();
}

bool Character::IsInVariousHitStun() const
{
    return kind_in(StateKind(), {K::StandHit, K::CrouchHit, K::AirHit, K::StandDie, K::AirLightHit, K::OnGround,
                                 K::StandGuardHit, K::CrouchGuardHit});
}

bool Character::StateIsControllable() const
{
    return kind_in(StateKind(), {K::StandWalk, K::StandMove, K::StandGuard, K::Jump, K::AirMove, K::Dash, K::Crouch,
                                 K::CrouchGuard, K::CrouchMove});
}

// AirLightHit is counted here and by IsInVariousHitStun() as well, so the two answers can both be
// true.
bool Character::IsInControlInAir() const { return kind_in(StateKind(), {K::Jump, K::AirMove, K::AirLightHit}); }

// The state alone is not enough: height and vertical speed must both be exactly zero, which leaves
// out a body that is still bouncing or falling.
bool Character::IsLyingDownOrStandingUp() const { return state_is(K::OnGround) && Y() == Fix() && speed.y == Fix(); }

bool Character::CanAirRecover() const { return IsPlayer() && IsKOInAir() && life > Fix(); }

bool Character::IsOnSlipperyGround() const
{
    return IsOnFloor() && game::get_is_point_inside_active_zone(LevelSpacePosition(), DecorZoneEnum::slippery);
}

int32_t Character::AccumulatedHitStunTime() const
{
    // The kind is checked before the static_cast, which does no check of its own; every other
    // state reports 0.
    const auto* hit = state_is(K::StandHit) ? static_cast<const StandHit*>(state.get()) : nullptr;
    return hit ? hit->accumulatedHitStunTime : 0;
}

// Only a direction of exactly -1 or 1 is answered; any other value, such as 0.5, gives false.
// Standing right on the limit counts as being at it.
bool Character::IsAtZLimit(Fix direction) const
{
    const float depth = Z().obsolete_float();
    if (direction == Fix::from_int(-1)) return depth <= -obsolete_gameplay_globals::DistanceBetweenPlanes;
    if (direction == Fix::from_int(1)) return depth >= obsolete_gameplay_globals::DistanceBetweenPlanes;
    return false;
}

// Types are not exclusive, because overrideType adds a match and does not cancel the one from the
// start condition: a pressY move overridden as blitz matches both allSpecial and blitz. The flag
// matters only for starMove, where true leaves out the match through the timer.
bool Character::is_current_move_of_type(MoveTypeEnum type, bool flag) const
{
    const std::shared_ptr<CharacterData::Move>& move = CurrentMoveData();
    const bool holdsWeapon = heldPickup != nullptr;
    if (type == MoveTypeEnum::all) return true;
    // Without a move, a held weapon still matches weapons. Everything else fails, including
    // starMove while its timer runs.
    if (!move) return type == MoveTypeEnum::weapons && holdsWeapon;
    const MoveConditionEnum start = move->startCondition;
    switch (type) {
    case MoveTypeEnum::chargedAttack:
        return start == MoveConditionEnum::holdAndReleaseX || move->overrideType == MoveTypeEnum::chargedAttack;
    case MoveTypeEnum::blitz:
        return (start == MoveConditionEnum::pressX && move->command == MoveCommandEnum::ForwardForward) ||
               move->overrideType == MoveTypeEnum::blitz;
    case MoveTypeEnum::allSpecial:
        return start == MoveConditionEnum::pressY || move->overrideType == MoveTypeEnum::allSpecial;
    case MoveTypeEnum::weapons:
        return move->overrideType == MoveTypeEnum::weapons ||
               (move->weaponType != WeaponTypeEnum::none && move->weaponType != WeaponTypeEnum::ignore && holdsWeapon);
    case MoveTypeEnum::starMove:
        return start == MoveConditionEnum::starMove || move->overrideType == MoveTypeEnum::starMove ||
               (specialContinualInvincibleTimer >= 1 && !flag);
    case MoveTypeEnum::all: break;
    }
    return false;
}

Fix Character::HurtBoxHalfDepth() const { return HurtBoxHalfDepth(game::Config(), StateKind()); }

const std::shared_ptr<AnimatedSpriteData>& Character::DataSprite() const
{
    // The function returns a reference, so the null result needs an object that outlives the call.
    static const std::shared_ptr<AnimatedSpriteData> none;
    const std::shared_ptr<CharacterData>& data = Data();
    return data ? _dataSprite.get(data->spriteDataRef) : none;
}

Fix Character::MainHurtBoxHalfWidth() const
{
    const std::shared_ptr<AnimatedSpriteData>& sprite = DataSprite();
    // The half width is the box's right edge measured from the origin; its left edge is not read.
    // The stance's extra width is added even when there is no sprite.
    return (sprite ? sprite->MainHurtBox().max.x : Fix()) + StanceData().additionalHurtBoxHalfWidth;
}

Fix Character::MainHurtBoxHeight() const
{
    const std::shared_ptr<AnimatedSpriteData>& sprite = DataSprite();
    if (!sprite) return Fix();
    const FixBoundingBox2d_s box = sprite->MainHurtBox();
    return box.max.y - box.min.y;
}

Fix Character::get_separating_distance(const Character& other) const
{
    // Fix(1) is the smallest raw step, not one unit, so this asks whether the other is at the same
    // x or to the left. Equal positions give -1.
    const Fix s = other.X() - X() < Fix(1) ? Fix::from_int(-1) : Fix::from_int(1);
    // Measures between the facing edges: at 0 and 3, with half widths 0.5 and 0.7, the result is
    // 1.8. The sign is dropped, so an overlap of 0.2 also returns 0.2.
    return math::abs(other.X() - s * other.MainHurtBoxHalfWidth() - X() - s * MainHurtBoxHalfWidth());
}

bool Character::is_back_to_wall(Fix distance) const
{
    // Each unit of distance is worth about 0.05 in x, so 10 looks about 0.5 ahead. The sign is
    // kept: positive looks to the right, negative to the left.
    const Fix c = distance * Fix(3277);
    const FixVec2 radius = CollisionEllipseRadius();
    if (X() + radius.x + c > game::RightWallX() || X() - radius.x + c < game::LeftWallX()) return true;
    const std::shared_ptr<DecorData> decor = game::Decor();
    if (!decor || decor->_zoneArray.is_null()) return false;
    const std::span<const ZoneInstance_s> instances = decor_condition_extensions::zone_instances();
    const FixEllipse_s ellipse(LevelSpacePosition(), radius);
    for (const std::shared_ptr<DecorObject::Zone>& zone : decor->_zoneArray) {
        if (!zone->is_active_and_of_type(instances, DecorZoneEnum::collision)) continue;
        // Both vectors are made anew for each zone, so nothing from one collision test carries
        // into the next.
        FixVec2 move(c, Fix());
        FixVec2 normal;
        // 0x3333 is just under 0.2, so only surfaces facing almost straight along x count as a
        // wall; a slanted or front-facing edge does not.
        if (zone->zone.simulate_collision(ellipse, move, normal) && math::abs(normal.y) < Fix(0x3333)) return true;
    }
    return false;
}

// The first speed that is not zero wins: the stance's (for stances above 0), then the phase's,
// then the character's own. A zero in the data therefore means "not set", not "stand still".
FixVec2 Character::WalkSpeedWithBuffsPhaseStance() const
{
    const std::shared_ptr<CharacterData>& data = Data();
    if (!data) return FixVec2();
    const CharacterData::Stance_s stance = StanceData();
    if (stanceId > 0 && !stance.walkSpeed.IsZero()) return stance.walkSpeed;
    const CharacterData::Phase_s phase = data->get_phase(PhaseId());
    if (!phase.walkSpeed.IsZero()) return phase.walkSpeed;
    Fix factor = Fix::from_int(1);
    // The bonus reaches only the base speed, since stance and phase speeds have already been
    // returned. A bonus of 0.5 makes the factor 1.5.
    if (specialContinualInvincibleTimer > 0) factor += game::Config().ironWillSpeedBonus;
    return data->walkSpeed * factor;
}

FixVec2 Character::get_walk_speed_from_direction(FixVec2 direction, FixVec2 speed)
{
    // Depth is scaled by the x speed first and then limited by the y speed. With direction (0.6,
    // 0.8) and speed (5, 2), x is 3 and y is 4, cut to 2. The y speed must not be negative, or the
    // clamp's bounds would cross.
    return FixVec2(direction.x * speed.x, std::clamp(direction.y * speed.x, -speed.y, speed.y));
}

// Control can be taken only from StandWalk, and a false answer leaves the character unchanged, so
// the caller can ask again later. Asking while already in control succeeds without clearing the
// grab list again.
bool Character::try_script_control()
{
    if (isScriptControlled) return true;
    if (!state_is(K::StandWalk)) return false;
    isScriptControlled = true;
    grabbedCharacterUidList.Clear();
    return true;
}

void Character::release_script_control()
{
    ActingCharacterScope acting(*this);
    // The flag is cleared only after this change, so code run by leaving the old state and
    // entering StandWalk still sees the character as script controlled.
    if (state) state->ChangeState(K::StandWalk);
    isScriptControlled = false;
}

void Character::parry_reset()
{
    parryState = CharacterParryStateEnum::None;
    afterParryMoveId = -1;
}

// Each call takes off 2 and stops at zero: 5, 3, 1, 0.
void Character::decrease_damage_taken_for_counter() { DamageTakenForCounter = std::max(DamageTakenForCounter - 2.0f, 0.0f); }

// The same amount comes off z and the height, but only the height stops at the floor: with a
// height of 0.1 and d = 0.3, the height becomes 0 while z still drops by the full 0.3.
void Character::apply_floor_height_dif(Fix d)
{
    sprite->position.z -= d;
    sprite->position.y = std::max(sprite->position.y - d, Fix());
}

void Character::reset_common_values()
{
    TakenHitCounter = TakenHitInGuardCounter = AirRecoverTimer = TimeHitInAirSinceRelaunch = 0;
    BeenGroundHitCount = AirLightHitCount = bounceCounter = slamCounter = 0;
    autoAirRecoverTimer = -1;
    // Clearing didHitOnGroundOnce lets one more hitOnGroundOnce hit through invincibility; see
    // is_special_hit_on_ground_once().
    HasBeenHitInAirKO = doNotIncreaseTimeHitInAirSinceRelaunch = didHitOnGroundOnce = false;
    touchGroundHitHitData = nullptr;
    wallBounce = CharacterData::WallBounce_s{};
    wallBounceCounter = 0;
}

void Character::do_respawn()
{
    const GameplayConfigData& config = game::Config();
    respawnInvincibleTimer = config.respawnInvincibilityDuration;
    canNotGrabTimer = 60;
    untargettableTimer = config.untargettableAfterSpawnOrStandupDuration;
    // Height and speed are set before the change to Jump, so the state starts from the respawn
    // position with no motion left over from before.
    sprite->position.y = Fix::from_int(4);
    speed = FixVec3();
    {
        ActingCharacterScope acting(*this);
        if (state) state->ChangeState(K::Jump, CharacterState::ChangeStateMessageEnum::jumpAirControlDeactivated);
    }
    // Written after the state change, so this value stands whatever entering Jump does to the
    // timer.
    canNotMoveInJumpTimer = 9999;
    undergroundMode = UndergroundModeEnum::none;
    game::post_audio_event("player_character_respawn", static_cast<Vec3>(Position()));
}

void Character::check_when_hole_spawning()
{
    // The underground test makes this happen once per fall: the mode is set to falling below, and
    // later calls stop here until something resets it, as do_respawn() does.
    if (!IsOnFloor() || undergroundMode != UndergroundModeEnum::none || !state) return;
    switch (state->kind()) {
    case K::StandWalk:
    case K::StandMove:
    case K::StandHit:
    case K::StandGuard:
    case K::StandGuardHit:
    case K::OnGround: break;
    // Only the grounded states listed above can drop into a hole; any other, such as Dash or
    // Crouch, is left alone even over one.
    default: return;
    }
    if (!game::is_point_inside_active_zone(LevelSpacePosition(), DecorZoneEnum::hole)) return;
    {
        ActingCharacterScope acting(*this);
        state->ChangeState(K::Jump, CharacterState::ChangeStateMessageEnum::jumpAirControlDeactivated);
    }
    undergroundMode = UndergroundModeEnum::falling;
    sprite->position.y = Fix(-655);  // -0.01: below the floor, so the fall starts at once
}

// Moves the others and never this character, and only opponents who are also on the floor and
// overlap it in both x and depth. Edges that just touch are not an overlap, so pushing stops
// there.
void Character::push_opponents_on_ground()
{
    if (!IsOnFloor()) return;
    constexpr Fix limit(3277);  // 0.05
    const Fix halfWidth = MainHurtBoxHalfWidth();
    const Fix halfDepth = HurtBoxHalfDepth();
    for (const std::shared_ptr<Character>& other : game::Characters()) {
        if (other.get() == this || other->teamId == teamId || !other->IsOnFloor()) continue;
        const Fix widths = halfWidth + other->MainHurtBoxHalfWidth();
        if (math::abs(other->X() - X()) >= widths) continue;
        if (math::abs(other->Z() - Z()) >= halfDepth + other->HurtBoxHalfDepth()) continue;
        // The push is the way left to the point where the edges touch. With this one at 0, the
        // other at 0.5 and widths of 1.2, that is 0.7. sign_not_zero still picks a side when both
        // stand at the same x.
        Fix push = X() + math::sign_not_zero(other->X() - X()) * widths - other->X();
        // A long push is cut to 0.05 per call, so 0.7 is spread over about 14 calls instead of a
        // visible jump. A shorter one is applied whole and ends exactly at contact.
        if (math::abs(push) > Fix(3276)) push = math::sign(push) * limit;
        other->sprite->position.x += push;
        // The position was written directly, so the move has to be reported here for each
        // character pushed.
        game::report_character_moved(*other);
    }
}

// Finds the flight time by stepping the height frame by frame, then spreads the ground distance
// over it. A zero vector means there is no usable jump: no gravity, already at the target, or a
// flight that is too long.
FixVec2 Character::get_speed_to_jump_to_target(FixVec2 target, Fix verticalSpeed, Fix maxSpeed) const
{
    // A minute of flight at most: a tiny gravity from data would otherwise
    // step for millions of frames, and the height would wrap.
    constexpr int32_t maxFrames = 3600;
    const Fix gravity = game::Gravity();
    if (gravity <= Fix()) return FixVec2();
    const FixVec2 v = target - LevelSpacePosition();
    if (v.IsZero()) return FixVec2();
    // Raw values are held in 64 bits so that a sum leaving the 32-bit range can be noticed below
    // instead of wrapping.
    int64_t y = Y().raw;
    int64_t vertical = verticalSpeed.raw;
    int32_t frames = 0;
    // The height moves before gravity acts, and a height of exactly 0 still counts as flying. From
    // 0 with speed 2 and gravity 1 it runs 2, 3, 3, 2, 0, -3, which is 6 frames.
    while (y >= 0) {
        y += vertical;
        vertical -= gravity.raw;
        if (++frames > maxFrames || y > INT32_MAX || vertical < INT32_MIN) return FixVec2();
    }
    const Fix perFrame = v.get_magnitude() / Fix::from_int(frames);
    // Over those 6 frames a target 12 away needs 2 per frame. If maxSpeed is 1.5, that is used
    // instead and the jump lands short, still in the right direction.
    return v.get_normalized() * std::min(maxSpeed, perFrame);
}
