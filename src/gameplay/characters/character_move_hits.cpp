// The character's move hits in the level's hit pass: collecting what the
// current hit touches (a parry narrows the swing to those who parried),
// settling trade hits between two characters that hit each other, applying
// the collected hits, and receiving one (the state decides, then the hit is
// credited for scores and training).
#include "gameplay/acting_character_scope.h"
#include "gameplay/characters/character.h"

#include "core/fix_math.h"
#include "core/exact_cast.h"
#include "gameplay/feedback_links.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/projectile_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"
#include "schema/pickup_data.h"
#include "schema/training_move_enum.h"
#include "schema/weapon_data.h"

#include <algorithm>

namespace {

// Made once: a text made from a literal allocates.
const String projectileHitName("ProjectileHit");

// The command is tested before the stance, so a Backward press in the air still counts as a
// backAttack; the stance matters only for the remaining pressX moves and for pressY.
TrainingMoveEnum kind_of_move(const CharacterData::Move& move)
{
    const bool air = move.startStance == StanceEnum::air || move.startStance == StanceEnum::airVertical;
    switch (move.startCondition) {
    case MoveConditionEnum::pressX:
        if (move.command == MoveCommandEnum::Backward) return TrainingMoveEnum::backAttack;
        if (move.command == MoveCommandEnum::ForwardForward) return TrainingMoveEnum::blitz;
        return air ? TrainingMoveEnum::jumpKick : TrainingMoveEnum::hit;
    case MoveConditionEnum::pressY: return air ? TrainingMoveEnum::airSpecial : TrainingMoveEnum::special;
    case MoveConditionEnum::starMove: return TrainingMoveEnum::starMove;
    default: return TrainingMoveEnum::hit;
    }
}

// After a swing that hit: a weapon that turns into another on a hit does so;
// a held weapon at 0 life breaks and falls from the hand when both hits may
// break it, and otherwise keeps 1.0.
void settle_weapon(Character& c, const CharacterData::Move& move, const CharacterData::Hit& hit)
{
    if (move.weaponType == WeaponTypeEnum::none || move.weaponType == WeaponTypeEnum::ignore || !c.heldPickup) return;
    const std::shared_ptr<WeaponData> weapon = c.heldPickup->get_WeaponData();
    if (weapon && weapon->transformOnHitToWeapon.IsNotNull()) {
        // Plays from the old weapon, so it must come before the hand receives the new one. The
        // life test below then applies to the new weapon.
        ThrownPickup::play_transform_on_hit_to_weapon(*c.heldPickup);
        c.heldPickup = LevelState::create_pickup(weapon->transformOnHitToWeapon);
    }
    if (!c.heldPickup || c.heldPickup->life > Fix()) return;
    const int32_t count = move.hitArray.is_null() ? 0 : move.hitArray.Length();
    // The swing's hit may be the weapon's own, so the move's hit is looked up separately and both
    // must allow the break. The clamp turns an id of -1 into 0 and one past the end into the last.
    const std::shared_ptr<CharacterData::Hit>& own = count > 0 ? move.hitArray[std::clamp(c._hitId, 0, count - 1)] : nullptr;
    if (!hit.canBreakWeapon || !own || !own->canBreakWeapon) {
        // The weapon stays in hand with 1 life, so a later swing whose hits allow it can still
        // break it.
        c.heldPickup->life = Fix::from_int(1);
        return;
    }
    c.heldPickup->play_weapon_break();
    c.drop_weapon(false);
}

}  // namespace

// Tests without any effect; pre_update_move_hit does the collecting. The lists of struck objects
// and connected hit ids keep one swing from landing again on later frames, unless the hit may
// connect several times; even then, an object whose uid is still listed is refused.
bool Character::is_hitting(PhysicalObjectBase& target)
{
    if (&target == this) return false;
    const std::shared_ptr<CharacterData::Hit> hit = CurrentHit();
    if (!hit || !target.can_be_hit_by(this, *hit, teamId)) return false;
    if (hitObjectUidList.Contains(target.uid)) return false;
    if (!hit->canHitMultipleTimes && hitIdThatConnectedList.Contains(_hitId)) return false;
    if (!get_CurrentMoveHitBox().intersects(target.get_HurtBox())) return false;
    auto* other = exact_cast<Character>(&target);
    // Between two players of one team the boxes must touch and the distances must also stay within
    // the friendly fire limits; a distance equal to the limit still hits.
    if (other && IsPlayer() && other->IsPlayer() && other->teamId == teamId) {
        const GameplayConfigData& config = game::Config();
        if (math::abs(other->Z() - Z()) > config.friendlyFireMaxHalfDepth) return false;
        if (math::abs(other->X() - X()) > config.friendlyFireMaxDistanceX) return false;
    }
    return true;
}

int32_t Character::getTradeHitRank() const
{
    // Hit bonuses add at most 3, so with the advantage on, a player's lowest rank of 11 beats the
    // highest of 4 that anyone else can reach. Between two players the hits decide.
    int32_t rank = IsPlayer() && game::Config().tradeHitsPlayersAdvantage ? 11 : 1;
    if (const std::shared_ptr<CharacterData::Hit> hit = CurrentHit()) {
        if (hit->staminaModifier > Fix()) rank += 2;
        if (hit->FuryHit) rank += 1;
    }
    return rank;
}

// Only collects; no damage is dealt here. update_trade_hit compares the lists of both sides, so
// all the characters concerned must have collected before any of them settles trades, and
// update_move_hit applies what is left.
void Character::pre_update_move_hit()
{
    const std::shared_ptr<CharacterData::Hit> hit = CurrentHit();
    if (!hit) return;
    for (auto all = game::AllPhysicalObjects().GetEnumerator(); all.MoveNext();) {
        const std::shared_ptr<PhysicalObjectBase> object = all.Current();
        if (!object || !is_hitting(*object)) continue;
        _objectHitThisFrameList.Add(object);
        if (auto target = exact_pointer_cast<Character>(object); target && target->state) {
            // A state works on the acting character, so the target has to be the acting one while
            // its own state judges the parry.
            const ActingCharacterScope acting(*target);
            if (target->state->check_parry(*hit)) _characterThatParriedSelfThisFrameList.Add(target);
        }
    }
    if (_characterThatParriedSelfThisFrameList.Count() == 0) return;
    // Goes backwards so that removing an entry does not shift those still to be visited. Objects
    // that are not characters stay in the list; a character that did not parry is dropped.
    for (int32_t i = _objectHitThisFrameList.Count() - 1; i >= 0; --i) {
        auto* target = exact_cast<Character>(_objectHitThisFrameList[i].get());
        if (!target) continue;
        bool parried = false;
        for (const std::shared_ptr<Character>& p : _characterThatParriedSelfThisFrameList) parried |= p.get() == target;
        if (!parried) _objectHitThisFrameList.RemoveAt(i);
    }
}

void Character::update_trade_hit()
{
    List<uint32_t>& spawned = GameState::_tradeHitEffectSpawnedCharacterUidList();
    // The index advances inside the loop: after a removal the next object has moved into this slot
    // and must not be skipped.
    for (int32_t i = 0; i < _objectHitThisFrameList.Count();) {
        const auto q = exact_pointer_cast<Character>(_objectHitThisFrameList[i]);
        bool mutual = false;
        if (q) for (const auto& back : q->_objectHitThisFrameList) mutual |= back.get() == this;
        if (!mutual) {
            ++i;
            continue;
        }
        const int32_t mine = getTradeHitRank();
        const int32_t theirs = q->getTradeHitRank();
        // The weaker side's hit on this character is removed, so only this one lands. A rank of 11
        // against 4 ends here; the reverse case below drops this character's own hit instead.
        if (theirs < mine) {
            for (int32_t k = q->_objectHitThisFrameList.Count() - 1; k >= 0; --k)
                if (q->_objectHitThisFrameList[k].get() == this) q->_objectHitThisFrameList.RemoveAt(k);
            ++i;
            continue;
        }
        if (mine < theirs) {
            _objectHitThisFrameList.RemoveAt(i);
            continue;
        }
        // Equal ranks cancel out: listing the other's uid makes update_move_hit skip it, so
        // neither receive_hit nor damage follows from this side. The other character's own call
        // does the same in return, since both lists keep their entries.
        hitObjectUidList.Add(q->uid);
        moveHasHit = true;
        q->IsTradeHitOrParry = true;
        const std::shared_ptr<CharacterData::Hit> myHit = CurrentHit();
        const std::shared_ptr<CharacterData::Hit> theirHit = q->CurrentHit();
        // Only this uid is added, yet testing both is enough to show the effect once per pair:
        // when the other character's turn comes, it finds this one in the list.
        if (!spawned.Contains(uid) && !spawned.Contains(q->uid)) {
            spawned.Add(uid);
            const FixBoundingBox3d_s overlap = get_CurrentMoveHitBox().intersection(q->get_CurrentMoveHitBox());
            const Vec3 at = overlap.Center().obsolete_float();
            AssetRef_s<FeedbackData>& feedback = main_::get_Globals()->tradeHit;
            feedback_links::get().playForHit(feedback, this, q.get(), at, q->get_Direction().obsolete_float(), 1.0f, 0.0f, String());
            feedback_links::get().playForHit(feedback, q.get(), this, at, get_Direction().obsolete_float(), 1.0f, 0.0f, String());
        }
        // Twice the longer of the two freezes, with 30 as the least: 10 and 12 give 30, while 10
        // and 20 give 40.
        const int32_t longer = std::max(myHit ? myHit->hitFreezeDuration : 0, theirHit ? theirHit->hitFreezeDuration : 0);
        hitFreezeTimer = Fix::from_int(std::max(longer * 2, 30));
        if (theirHit && controller) {
            const ActingCharacterScope acting(*this);
            controller->ConnectHit(*theirHit);
        }
        ++i;
    }
}

void Character::update_move_hit()
{
    if (!CurrentHit()) return;
    bool hitSomething = false;
    for (int32_t i = 0; i < _objectHitThisFrameList.Count(); ++i) {
        // Read again for each object, because applying the previous hit may have ended the move.
        const std::shared_ptr<CharacterData::Hit> hit = CurrentHit();
        if (!hit) break;
        // A copy of the pointer keeps the target alive through its own reaction, even if the list
        // lets go of it.
        const std::shared_ptr<PhysicalObjectBase> target = _objectHitThisFrameList[i];
        if (hitObjectUidList.Contains(target->uid)) continue;
        hitObjectUidList.Add(target->uid);
        moveHasHit = true;
        auto* other = exact_cast<Character>(target.get());
        // Pulls a character that is close in depth to 655/65536, about 0.01, from the striker's
        // own depth, so the two line up. This comes before the overlap that gives the impact
        // point.
        if (other && math::abs(other->Z() - Z()) < game::Config().distanceForHitZTeleport)
            other->sprite->position.z = Z() - Fix(655);
        const FixBoundingBox3d_s overlap = target->get_HurtBox().intersection(get_CurrentMoveHitBox());
        const FixVec3 centre = overlap.Center();
        const Vec3 impact(centre.x.obsolete_float(), centre.y.obsolete_float(), 0.0f);
        // The push and the banked life belong to the first object struck in this call, not to
        // each. If that first object is not a character, no banked life is returned for later
        // ones.
        if (!hitSomething) {
            if (!hit->selfSetSpeed.IsZero()) {
                speed.x = get_Direction() == Fix::from_int(-1) ? -hit->selfSetSpeed.x : hit->selfSetSpeed.x;
                speed.y = hit->selfSetSpeed.y;
            }
            if (other) get_back_banked_life(*hit, *other);
        }
        hitSomething = true;
        // An override of 0 is valid and means no freeze; a negative one falls back to the hit's
        // ordinary duration.
        hitFreezeTimer = Fix::from_int(hit->overrideSelfHitFreezeDuration >= 0 ? hit->overrideSelfHitFreezeDuration
                                                                                : hit->hitFreezeDuration);
        if (controller) {
            const ActingCharacterScope acting(*this);
            controller->ConnectHit(*hit);
        }
        target->receive_hit(this, CurrentHit(), impact);
    }
    if (!hitSomething) return;
    const std::shared_ptr<CharacterData::Move>& move = CurrentMoveData();
    const std::shared_ptr<CharacterData::Hit> hit = CurrentHit();
    // Recorded after the loop, so one hit can reach several objects in the same frame and is then
    // closed for the next frames.
    if (_hitId >= 0) hitIdThatConnectedList.Add(_hitId);
    if (move && hit) settle_weapon(*this, *move, *hit);
    if (move) game::state->record_move(*this, kind_of_move(*move));
}

void Character::receive_hit(PhysicalObjectBase* source, const std::shared_ptr<CharacterData::Hit>& hit, Vec3 position)
{
    if (!hit) return;
    {
        const ActingCharacterScope acting(*this);
        // The reaction may replace the state, so a local copy keeps the running one alive until it
        // returns.
        if (const std::shared_ptr<CharacterState> current = state) current->receive_hit(source, hit, position);
    }
    Character* credited = nullptr;
    String moveName;
    auto* projectile = exact_cast<ProjectileInstance>(source);
    if (projectile && (projectile->playerId != -1 || projectile->teamId == 0)) {
        credited = game::get_character_by_player_id(0).get();
        moveName = projectileHitName;
    } else if (auto* attacker = exact_cast<Character>(source)) {
        credited = attacker;
        if (const std::shared_ptr<CharacterData::Move>& move = attacker->CurrentMoveData()) moveName = move->name;
    }
    // Stays null for sources that earn no credit, such as a projectile with neither a player nor
    // team 0, and then nothing is recorded.
    if (credited) game::state->on_move_hit(*credited, moveName, this);
}
