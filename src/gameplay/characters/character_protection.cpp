// Who can be hit: plain and ultra invincibility, super armour, and the ten
// ordered rules that decide whether a hit may land on a character (scripted
// invincibility is the AI's query, which these rules share).
#include "gameplay/characters/character.h"

#include "core/fix_math.h"
#include "core/exact_cast.h"
#include "gameplay/game.h"
#include "gameplay/objects/damage_instances.h"
#include "gameplay/objects/robot_instance.h"

namespace {

using K = CharacterStateKind;

// Floors the frame so it compares with the whole number from FrameOfFirstHit(): frame 4.9 counts
// as 4, still before a first hit on frame 5.
int32_t whole_frame(const AnimatedSprite& sprite) { return math::floor_to_int(sprite.frame); }

}  // namespace

// Plain invincibility holds if any one source grants it: a timer, the script, the character's
// data, the current move or the holder's move. can_be_hit_by() lets some hits through it, so true
// here does not by itself mean that nothing can land.
bool Character::Invincible() const
{
    if (invincibleTimer > 0 || IsScriptedInvincible()) return true;
    const std::shared_ptr<CharacterData>& data = Data();
    if (data && data->alwaysInvincible) return true;
    if (state_is(K::StandMove) || state_is(K::AirMove)) {
        if (const std::shared_ptr<CharacterData::Move>& move = CurrentMoveData()) {
            const SuperArmorEnum armour = move->superArmor;
            // The test is strict, so protection ends as the hit frame starts: with a first hit on
            // 5, frame 4.9 is covered and 5.0 is not. The ultra variants count as plain
            // invincibility too.
            if ((armour == SuperArmorEnum::invincibleBeforeFirstHit ||
                 armour == SuperArmorEnum::ultraInvincibleBeforeFirstHit) &&
                whole_frame(*sprite) < FrameOfFirstHit())
                return true;
            if (armour == SuperArmorEnum::invincibleWholeMove || armour == SuperArmorEnum::ultraInvincibleWholeMove)
                return true;
        }
    }
    if (state_is(K::StandHit)) {
        const std::shared_ptr<Character> holder = GrabSource();
        const std::shared_ptr<CharacterData::Move> hold = holder ? holder->CurrentMoveData() : nullptr;
        if (hold && hold->grabTargetIsInvincible) return true;
    }
    return false;
}

// Reads the timer in any state, but the move's setting only in StandMove or AirMove.
// can_be_hit_by() has no hit flag that gets past this one.
bool Character::UltraInvincible() const
{
    if (ultraInvincibleTimer > 0) return true;
    if (!state_is(K::StandMove) && !state_is(K::AirMove)) return false;
    const std::shared_ptr<CharacterData::Move>& move = CurrentMoveData();
    if (!move) return false;
    return move->superArmor == SuperArmorEnum::ultraInvincibleWholeMove ||
           (move->superArmor == SuperArmorEnum::ultraInvincibleBeforeFirstHit && whole_frame(*sprite) < FrameOfFirstHit());
}

bool Character::get_SuperArmor() const
{
    if (superArmorTimer > 0 || specialContinualInvincibleTimer > 0) return true;
    const std::shared_ptr<CharacterData>& data = Data();
    // The permanent armour covers only StandWalk and Jump; during a move, the move's own setting
    // decides.
    if (data && data->alwaysSuperArmor && (state_is(K::StandWalk) || state_is(K::Jump))) return true;
    if (!state_is(K::StandMove) && !state_is(K::AirMove)) return false;
    const std::shared_ptr<CharacterData::Move>& move = CurrentMoveData();
    if (!move) return false;
    // Unlike the invincibility tests, this one includes the hit frame: with a first hit on 5,
    // armour lasts through frame 5.9 and ends at 6.
    return (move->superArmor == SuperArmorEnum::beforeFirstHit && FrameOfFirstHit() >= whole_frame(*sprite)) ||
           move->superArmor == SuperArmorEnum::wholeMove ||
           move->superArmor == SuperArmorEnum::wholeMoveDoNotAffectStaminaAndTakeDamage;
}

bool Character::IsSuperArmorDoNotAffectStaminaAndTakeDamage() const
{
    if (specialContinualInvincibleTimer > 0) return true;
    const std::shared_ptr<CharacterData::Move>& move = CurrentMoveData();
    return move && move->superArmor == SuperArmorEnum::wholeMoveDoNotAffectStaminaAndTakeDamage;
}

// The hit state keeps only the holder's uid, where 0 means nobody, so the holder is looked up
// again on each call. Callers keep the returned pointer while they read the holder's move.
std::shared_ptr<Character> Character::GrabSource() const
{
    const auto* held = state_is(K::StandHit) ? static_cast<const StandHit*>(state.get()) : nullptr;
    if (!held || held->grabSourceUid == 0) return nullptr;
    return exact_pointer_cast<Character>(game::get_physical_object_from_uid(held->grabSourceUid));
}

// True only when the exception is needed: the target is invincible, on the ground or in AirHit,
// and has not yet used it up. reset_common_values() makes it available again.
bool Character::is_special_hit_on_ground_once(const CharacterData::Hit& hit) const
{
    return hit.hitOnGroundOnce && Invincible() && (state_is(K::OnGround) || state_is(K::AirHit)) && !didHitOnGroundOnce;
}

// Refusals come first and teams last, so friendly fire never gets around a protection. The team
// compared at the end is the argument, not the source's own teamId.
bool Character::can_be_hit_by(PhysicalObjectBase* source, const CharacterData::Hit& hit, int32_t team)
{
    if (IsScriptedInvincible()) return false;
    if (UltraInvincible()) return false;
    // The holder's own hits pass this rule, while a null source counts as somebody else. The
    // weaker grabTargetIsInvincible, read through Invincible(), makes no such exception for the
    // holder.
    if (const std::shared_ptr<Character> holder = GrabSource(); holder && holder.get() != source) {
        const std::shared_ptr<CharacterData::Move>& hold = holder->CurrentMoveData();
        if (hold && hold->grabTargetIsUltraInvincible) return false;
    }
    if (Invincible() && !hit.ignoresInvincibleAndSuperArmor && !is_special_hit_on_ground_once(hit)) return false;
    const std::shared_ptr<CharacterData>& data = Data();
    if (data && data->invincibleToRobots && dynamic_cast<RobotPartInstance*>(source)) return false;
    if (data && data->invincibleToDamageAreas && source && source->teamId == teamId &&
        exact_cast<DamageAreaInstance>(source))
        return false;
    auto* sourceCharacter = exact_cast<Character>(source);
    if (sourceCharacter && sourceCharacter->grabbedCharacterUidList.Contains(uid) && !hit.canHitGrabbedCharacters)
        return false;
    if (sourceCharacter && sourceCharacter->IsPlayer() && !IsPlayer() && !hasEnteredTheScreenOnce) return false;
    // Any height above zero counts as in the air, however small.
    if (!hit.canHitACharacterInAir && Y() > Fix()) return false;
    if (team != teamId) return true;
    // From here on both sides share a team. Between players, the hit's flag and the game setting
    // must both agree; failing that, the source's data or the hit itself can still allow it.
    if (IsPlayer() && source && source->playerId != -1 && hit.playerFriendlyFire && game::IsFriendlyFireEnabled())
        return true;
    if (sourceCharacter) {
        const std::shared_ptr<CharacterData>& sourceData = sourceCharacter->Data();
        if (sourceData && sourceData->friendlyFireOnAllHits) return true;
    }
    return hit.hitCharactersInTheSameTeam;
}
