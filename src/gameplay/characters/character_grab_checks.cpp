// Who may grab whom: the grab pass's two checks (may this character grab
// now, can it take that target and with which move), the target's side of
// it (on the floor, not armoured against grabs, not already held), the ally
// grab and the three level-space grab boxes (x, depth) the checks compare.
#include "gameplay/characters/character.h"

#include "gameplay/characters/character_controller.h"
#include "gameplay/characters/character_state.h"
#include "core/exact_cast.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "schema/gameplay_config_data.h"

#include <string_view>

namespace {

using K = CharacterStateKind;

// Animations during which a walking character is still landing, recovering
// or busy with a pickup, and cannot grab.
bool animation_blocks_grab(AnimatedSprite& sprite)
{
    // A missing animation name becomes an empty text, which matches none of these names, so it
    // blocks nothing.
    const std::string_view name = sprite.AnimationName().view_or_empty();
    return name == "QuickRecover" || name == "Land" || name == "Pickup" || name == "Catch" || name == "JumpStart";
}

// Id 0 is a usable move, so a negative id alone means that no move is set. One direction is enough
// here; grab_second_check finds out later whether the needed one exists.
bool has_ground_grab(const CharacterData& data) { return data._grabFrontMoveId >= 0 || data._grabBackMoveId >= 0; }
bool has_air_grab(const CharacterData& data) { return data._grabAirFrontMoveId >= 0 || data._grabAirBackMoveId >= 0; }
bool has_double_throw(const CharacterData& data)
{
    return !String::IsNullOrEmpty(data.doubleThrowMoveName) || !String::IsNullOrEmpty(data.doubleThrowAllyMoveName);
}

AiCharacterController* ai_of(const Character& c) { return exact_cast<AiCharacterController>(c.controller.get()); }

std::shared_ptr<CharacterData::Move> move_at(const CharacterData& data, int32_t id)
{
    // A negative id, a null array or an id past the end all give null, which grab_second_check
    // takes as no grab.
    if (id < 0 || data.moveArray.is_null() || id >= data.moveArray.Length()) return nullptr;
    return data.moveArray[id];
}

bool is_grab_start(MoveConditionEnum condition)
{
    return condition == MoveConditionEnum::grabFront || condition == MoveConditionEnum::grabBack ||
           condition == MoveConditionEnum::grabFrontOrBack;
}

}  // namespace

// Picks one of three routes from the state: walking, airborne, or already in a grab move. The
// caller must set both flags to false beforehand, because second is only ever raised here and the
// grab-move route leaves isAirGrab untouched. The flags may have been written even when the result
// is false.
bool Character::grab_first_check(bool& isAirGrab, bool& second)
{
    // Only players are tied to the gameplay mode; other characters pass this line in any mode.
    if (IsPlayer() && game::state && game::state->mode != GameSessionModeEnum::gameplay) return false;
    if (isScriptControlled) return false;
    const std::shared_ptr<CharacterData>& data = Data();
    if (!data) return false;
    const auto* airMove = state_is(K::AirMove) ? static_cast<const AirMove*>(state.get()) : nullptr;
    // Standing still is not enough: the walk factor must be above zero, so a character grabs by
    // walking into its target.
    if (state_is(K::StandWalk) && controller && controller->WalkFactor > Fix()) {
        if (animation_blocks_grab(*sprite)) return false;
        isAirGrab = false;
        if (!has_ground_grab(*data)) return false;
    } else if ((state_is(K::Jump) || (airMove && airMove->airGrabEnabled)) && speed.x != Fix() && Y() > Fix()) {
        // Getting here takes sideways speed and a height above zero, so a jump straight up does
        // not grab.
        isAirGrab = true;
        if (!has_air_grab(*data)) return false;
    } else {
        // Only a second grab (a double throw) from the ground grab move.
        if (!has_double_throw(*data) || !state_is(K::StandMove)) return false;
        // The test for a negative id comes first because an unset grab id is negative too: with
        // both at -1, no current move would otherwise count as the grab move.
        if (currentMoveId < 0 || (currentMoveId != data->_grabFrontMoveId && currentMoveId != data->_grabBackMoveId))
            return false;
    }
    if (canNotGrabTimer >= 1) return false;
    if (grabbedCharacterUidList.Count() > 0) {
        if (!has_double_throw(*data) || grabbedCharacterUidList.Count() != 1) return false;
        second = true;
    }
    // An AI may grab only while its canGrabTimer is above zero. A character without an AI
    // controller skips this test.
    if (const AiCharacterController* ai = ai_of(*this); ai && ai->canGrabTimer <= 0) return false;
    return has_ground_grab(*data);
}

// Tests run from the target's state through direction and team to the choice of move, and end with
// the boxes. The move may therefore already be filled in when the result is false, so use it only
// on true.
bool Character::grab_second_check(Character& target, bool isAirGrab, bool second,
                                  std::shared_ptr<CharacterData::Move>& move)
{
    // isAirGrab is passed as the force argument, so an air grab ignores an AI target's running
    // canGrabTimer.
    if (&target == this || !target.can_be_grabbed(isAirGrab)) return false;
    const std::shared_ptr<CharacterData>& data = Data();
    if (!data) return false;
    if (state_is(K::StandWalk) && controller) {
        // Level space has depth as its second axis with the sign of z turned, hence the minus;
        // both ends must be converted alike for the direction to be right.
        const FixVec2 from(previousPosition.x, -previousPosition.z);
        const FixVec2 to(target.previousPosition.x, -target.previousPosition.z);
        const FixVec2 towards = (to - from).get_normalized_can_be_zero();
        // A negative dot product means the stick points away: with the target to the right,
        // towards is (1, 0) and a stick at (-1, 0) gives -1. Two characters on the same spot give
        // a zero vector, so this is not taken as walking away.
        if (controller->analogStickDirection.dot(towards) < Fix()) {
            // Walking away: only a target right beside it, with the stick pushed sideways.
            if (!target.get_BeGrabbedBox().intersects(get_DoGrabLeftRightBox()) ||
                controller->digitalStickDirection.x == Fix())
                return false;
        }
    }
    if (target.teamId == teamId && !can_ally_grab(target)) return false;
    if (second) {
        // One ally among the new target and the held characters is enough to choose the ally
        // throw. A uid that no longer resolves to a character is passed over.
        bool allyHeld = target.teamId == teamId;
        for (int32_t i = 0; i < grabbedCharacterUidList.Count() && !allyHeld; ++i) {
            const auto held = exact_pointer_cast<Character>(game::get_physical_object_from_uid(grabbedCharacterUidList[i]));
            allyHeld = held && held->teamId == teamId;
        }
        move = data->get_move(allyHeld ? data->doubleThrowAllyMoveName : data->doubleThrowMoveName);
        if (!move) return false;
    } else if (data->grabUsePhaseCheck) {
        AiCharacterController* ai = ai_of(*this);
        if (!ai) return false;
        // The loop stops at the first non-null move, so a value left by the caller would end the
        // search before it began. Array order decides between several valid moves.
        move = nullptr;
        for (int32_t i = 0; !data->moveArray.is_null() && i < data->moveArray.Length() && !move; ++i) {
            const std::shared_ptr<CharacterData::Move>& candidate = data->moveArray[i];
            if (candidate && is_grab_start(candidate->startCondition) && ai->is_move_valid(*candidate)) move = candidate;
        }
        if (!move) return false;
    } else {
        // Equal facing means the grabber is at the target's back: 1 and 1 choose the back move, 1
        // and -1 the front move.
        const bool behind = get_Direction() == target.get_Direction();
        const int32_t id = isAirGrab ? (behind ? data->_grabAirBackMoveId : data->_grabAirFrontMoveId)
                                     : (behind ? data->_grabBackMoveId : data->_grabFrontMoveId);
        move = move_at(*data, id);
        if (!move) return false;
    }
    if (!target.get_BeGrabbedBox().intersects(get_DoGrabBox())) return false;
    if (!isAirGrab) return true;
    // An air grab connects only when the grabber is not rising and its height is no greater than
    // the top of the target's hurt box: with the top at 3, a height of 2 passes and 4 fails.
    return target.hurtBox.max.y >= Y() && speed.y <= Fix();
}

bool Character::can_be_grabbed(bool force)
{
    if (!IsOnFloor() || canNotBeGrabbedTimer >= 1 || Invincible()) return false;
    // For an AI the same timer works both ways: while it runs the AI may grab, but cannot be
    // grabbed from the ground.
    if (const AiCharacterController* ai = ai_of(*this); ai && ai->canGrabTimer >= 1 && !force) return false;
    if (!check_super_armor_can_be_grabbed()) return false;
    if (StanceData().armor == CharacterData::StanceArmorEnum::blockNoGrab) return false;
    if (!state_is(K::StandWalk) && !state_is(K::StandMove) && !state_is(K::StandHit)) return false;
    // A held character is in StandHit, which the state test above lets through, so this line is
    // what stops a second grabber from taking it.
    return GrabSource() == nullptr;
}

// The special invincibility timer refuses a grab whatever the armour. With super armour, a move's
// own flag decides first, then permanent armour refuses only while walking, so a character in
// StandHit passes.
bool Character::check_super_armor_can_be_grabbed() const
{
    if (specialContinualInvincibleTimer > 0) return false;
    if (!get_SuperArmor()) return true;
    if (state_is(K::StandMove)) {
        const std::shared_ptr<CharacterData::Move>& move = CurrentMoveData();
        if (move && !move->superArmorCanBeGrabbed) return false;
    }
    const std::shared_ptr<CharacterData>& data = Data();
    if (!data || !data->alwaysSuperArmor) return true;
    return !(state_is(K::StandWalk) && !data->alwaysSuperArmorCanBeGrabbed);
}

bool Character::is_ally_grab_button_held() const
{
    if (!controller) return false;
    // Index into the controller's held-button counts; an action not listed below falls back to
    // entry 0.
    int32_t entry = 0;
    switch (game::Config().allyGrabMaintainButton) {
    case ActionEnum::specialAttack: entry = 1; break;
    case ActionEnum::pickupThrow: entry = game::get_ctrl_option_legacy(playerId) ? 0 : 2; break;
    default: break;
    }
    const Array<int32_t>& held = controller->AttackButtonHeld;
    // A shorter record (a game dump) holds no such button.
    if (held.is_null() || entry >= held.Length()) return false;
    // The limit is inclusive: with a duration of 10, a count of 10 passes and 9 does not.
    return held[entry] >= game::Config().allyGrabMaintainDuration;
}

bool Character::can_ally_grab(const Character& other) const
{
    return IsPlayer() && other.IsPlayer() && is_ally_grab_button_held();
}

FixBoundingBox2d_s Character::get_BeGrabbedBox() const
{
    const std::shared_ptr<CharacterData>& data = Data();
    const Fix halfWidth = data ? data->grabBoxHalfWidth : Fix();
    FixVec2 centre = LevelSpacePosition();
    // The frame is rounded down, so the narrow box lasts through the whole frame of the first hit:
    // with that at 5, frame 5.9 is still narrow and 6 is not.
    if (state_is(K::StandMove) && FrameOfFirstHit() >= Fix::Floor(sprite->frame).to_int()) {
        // Winding up a move: a narrower box, pulled back from the front.
        const Fix half = halfWidth / Fix::from_int(2);
        // The back edge stays and the front edge moves to the character's centre: at x 100, facing
        // right with a half width of 10, the box is 90 to 100 instead of 90 to 110.
        centre.x -= half * get_Direction();
        return FixBoundingBox2d_s::new_expand_around(centre, half, HurtBoxHalfDepth());
    }
    return FixBoundingBox2d_s::new_expand_around(centre, halfWidth, HurtBoxHalfDepth());
}

FixBoundingBox2d_s Character::get_DoGrabBox() const
{
    const std::shared_ptr<CharacterData>& data = Data();
    FixBoundingBox2d_s box =
        FixBoundingBox2d_s::new_expand_around(LevelSpacePosition(), data ? data->grabBoxHalfWidth : Fix(), HurtBoxHalfDepth());
    const std::shared_ptr<CharacterData::Move>& move = CurrentMoveData();
    const Fix extra = move ? move->additionalDoGrabBoxInFront : Fix();
    // Extra reach goes to the faced side only: at x 100 with half width 10 and extra 4, the box is
    // 90 to 114 facing right and 86 to 110 facing left.
    if (get_Direction() > Fix()) box.max.x += extra;
    else box.min.x -= extra;
    return box;
}

FixBoundingBox2d_s Character::get_DoGrabLeftRightBox() const
{
    // Scaling the finished grab box carries the current move's extra reach into this one too.
    return get_DoGrabBox().get_scaled(FixVec2(Fix(0x8000), Fix(43691)));
}
