// The standing and crouching reactions on the floor: the hit stuns and the
// blocked hits (GroundHitState and its four kinds), with a standing stun
// that may be a grab hold and its struggle. A stun of n frames lasts n + 1
// updates: control comes back once the timer goes below 0.
#include "gameplay/characters/character_state.h"

#include "core/fix_math.h"
#include "gameplay/acting_character_scope.h"
#include "gameplay/characters/character.h"
#include "core/exact_cast.h"
#include "gameplay/feedback_links.h"
#include "gameplay/game.h"
#include "gameplay/game_program_links.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"

namespace {

using K = CharacterStateKind;

// Made once: a text made from a literal allocates.
const String grabbedName("Grabbed");

// Compared as a view, so the check builds no String; a missing name reads as empty.
bool named(AnimatedSprite& sprite, std::string_view name) { return sprite.AnimationName().view_or_empty() == name; }

void set_slot(AnimatedSprite& sprite, AnimationEnum slot)
{
    sprite.PlayAnimation(slot, AnimatedSprite::AnimationMode::OneShot, sprite.obsoleteFrameDuration, true);
}

void crouched_hurt_box()
{
    Character& c = CharacterState::get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    c.hurtBoxHeight = data ? data->HitBoxCrouchedHeight : Fix();
    c.hurtBoxOffsetY = Fix();
    c.hurtBoxLeft = c.hurtBoxRight = c.MainHurtBoxHalfWidth();
}

}  // namespace

// --- GroundHitState ---

void GroundHitState::BeginHitState()
{
    // Call it once the animation is chosen: the mode depends on its name, and the rewind applies
    // to whatever is set. The multiplier goes back to 1 because a held StandHit leaves it at 0.
    Character& c = get_Character();
    c.hitObjectUidList.Clear();
    c.IsTradeHitOrParry = false;
    c._hitId = -1;
    c.superArmorTimer = 0;
    c.canNotBeGrabbedTimer = 0;
    AnimatedSprite& sprite = *c.sprite;
    sprite.Mode = named(sprite, "Brenvik") ? AnimatedSprite::AnimationMode::Loop : AnimatedSprite::AnimationMode::OneShot;
    sprite.frame = Fix();
    sprite.forward = true;
    sprite.finished = false;
    sprite.frameDurationMultiplier = Fix::from_int(1);
}

void GroundHitState::Update()
{
    Character& c = get_Character();
    --c.hitStunTimer;
    set_jump_count(1);
    apply_xy_speed();
    // Tested after the move, so landing shows at once. Height and vertical speed are cleared
    // together: a leftover speed would send the next update through the airborne branch again.
    if (c.Y() > Fix() || c.speed.y != Fix()) {
        apply_gravity_and_more();
        if (c.Y() <= Fix()) {
            c.sprite->position.y = Fix();
            c.speed.y = Fix();
        }
    } else {
        apply_ground_friction_and_more();
    }
    c.update_animation(true);
}

// --- StandHit ---

void StandHit::BeginState(CharacterStateKind /*previous*/, ChangeStateMessageEnum /*message*/)
{
    Character& c = get_Character();
    c.TakenHitInGuardCounter = 0;
    c.stanceId = 0;
    BeginHitState();
    ++c.TakenHitCounter;
}

// A further StandHit leaves the grabber's list alone. Any other next state takes this character
// off it, unless there is no grabber uid or the grabber is gone.
void StandHit::EndState(CharacterStateKind next, ChangeStateMessageEnum /*message*/)
{
    if (next == K::StandHit || grabSourceUid == 0) return;
    const auto grabber = exact_pointer_cast<Character>(game::get_physical_object_from_uid(grabSourceUid));
    if (grabber) grabber->grabbedCharacterUidList.Remove(get_Character().uid);
}

// With false it only resets the character, for callers that start a move right after.
void StandHit::exit(bool changeState)
{
    Character& c = get_Character();
    c.reset_common_values();
    if (changeState) ChangeState(c.Y() > Fix() ? K::Jump : K::StandWalk);
}

// Lets a living player outside versus, and not held, cancel the stun with a move. The move and its
// cost are checked before exit, so a failed try leaves the stun untouched. On true the caller must
// stop its own update.
bool StandHit::try_interrupt_by_star_move_or_special()
{
    Character& c = get_Character();
    if (!c.IsPlayer() || c.life <= Fix() || game::IsVersus() || c.GrabSource()) return false;
    const std::shared_ptr<CharacterData>& data = c.Data();
    if (!data || !c.controller) return false;
    const CharacterController& controller = *c.controller;
    if (controller.AttackButton == MoveConditionEnum::starMove) {
        const std::shared_ptr<Move> move = data->find_move(StanceEnum::stand, MoveConditionEnum::starMove, MoveCommandEnum::none);
        if (!move || !has_enough_stamina_life_fury_and_more(move.get())) return false;
        exit(false);
        change_direction_if_full_stick();
        start_move(move);
        return true;
    }
    if (controller.AttackButton == MoveConditionEnum::pressY && controller.Command != MoveCommandEnum::HoldForward) {
        const std::shared_ptr<Move> move = data->find_move(StanceEnum::stand, MoveConditionEnum::pressY, MoveCommandEnum::none);
        if (!move || !has_enough_stamina_life_fury_and_more(move.get())) return false;
        exit(false);
        start_move(move, nullptr, false, false, false, game::Config().specialHitStunBreakLifeCostMultiplierAdd);
        return true;
    }
    return false;
}

void StandHit::freeze_update()
{
    // Clears the freeze left from the hit, so the move just started does not wait it out.
    if (try_interrupt_by_star_move_or_special()) get_Character().hitFreezeTimer = Fix();
}

// Each input flips the shake: 0 becomes 10, a value still above zero becomes -10, and the next
// gives 10 again. A hold with a negative minimum time takes no struggle.
void StandHit::struggle_input()
{
    const auto grabber = exact_pointer_cast<Character>(game::get_physical_object_from_uid(grabSourceUid));
    const std::shared_ptr<Move> hold = grabber ? grabber->CurrentMoveData() : nullptr;
    if (!hold || hold->grabStruggleMinTime < 0) return;
    struggleVibration = struggleVibration > Fix() ? Fix::from_int(-10) : Fix::from_int(10);
    ++struggleInputCount;
}

void StandHit::Update()
{
    if (try_interrupt_by_star_move_or_special()) return;
    set_jump_count(1);
    Character& c = get_Character();
    const auto grabber = exact_pointer_cast<Character>(game::get_physical_object_from_uid(grabSourceUid));
    const std::shared_ptr<Move> hold = grabber ? grabber->CurrentMoveData() : nullptr;
    // A hold needs both the grabber and its current move; without either this is a plain stun. A
    // timer of 2 goes to 1, 0, then -1, so exit comes on the third update.
    if (!hold) {
        GroundHitState::Update();
        if (!named(*c.sprite, "Brenvik")) ++accumulatedHitStunTime;
        if (c.hitStunTimer < 0) exit(true);
        return;
    }
    // Held in a grab.
    const GameplayConfigData& config = game::Config();
    // Pinned two below the maximum while held: with a maximum of 100 it stays at 98, leaving two
    // counted updates of stun after the hold.
    accumulatedHitStunTime = config.maxTimeStandHitBeforeInfinitePrevention - 2;
    c.speed = FixVec3();
    struggleVibration = math::linear_damping(struggleVibration, Fix(), Fix::from_int(2));
    ++c.accumulatedGrabbedTime;
    // The hit reaction plays out first. Then the sprite stops advancing, with a zero multiplier,
    // and takes its frame from the grabber's animation, so both bodies stay in step.
    if (c.hitStunTimer >= 0) {
        --c.hitStunTimer;
        c.update_animation(true);
    } else {
        c.sprite->set_AnimationName(grabbedName);
        c.sprite->frameDurationMultiplier = Fix();
        c.sprite->frame = Fix::from_int(grabber->sprite->get_grab_frame(0));
    }
    // The grabber's list decides whether the hold lasts; code that ends a hold elsewhere just
    // clears that list.
    if (!grabber->grabbedCharacterUidList.Contains(c.uid)) {
        exit(true);
        return;
    }
    if (hold->grabStruggleMinTime < 0) return;
    const int32_t breakTime = c.AiGrabBreakTime();
    // A player needs the inputs and the time: with a count of 5 and a minimum of 30, five inputs
    // free it from update 31 on. Others go by time alone, and a player's hold outside gameplay
    // mode breaks regardless.
    const bool breaksFree =
        (c.IsPlayer() && struggleInputCount >= hold->grabStruggleInputCount &&
         c.accumulatedGrabbedTime > hold->grabStruggleMinTime) ||
        (!c.IsPlayer() && breakTime <= c.accumulatedGrabbedTime) ||
        (grabber->IsPlayer() && game::state->mode != GameSessionModeEnum::gameplay);
    if (!breaksFree) {
        // Makes a non-player visibly struggle near the end. With a break time of 60 it starts at
        // 31 held updates, on every fifth game frame; the count it raises plays no part in its
        // release.
        if (!c.IsPlayer() && breakTime - c.accumulatedGrabbedTime < 30 && game::state->get_FramesElapsed() % 5 == 0)
            struggle_input();
        return;
    }
    if (c.IsPlayer() && game::has_view()) game_program_links::get().setAchievementEveryone("grab_struggle");
    if (reverse_grab(*grabber)) return;
    // Without a reversal move both are pushed apart.
    const std::shared_ptr<Character> self = game::character;
    // The side points from the held character to the grabber: grabber at 5 and held at 3 give 1,
    // so they part as 1 and -1. The acting character is swapped for the grabber's recovery and
    // must be restored before this one's.
    const int32_t side = grabber->X() > c.X() ? 1 : -1;
    game::character = grabber;
    if (grabber->state) grabber->state->do_recover(side, false);
    game::character = self;
    do_recover(-side, false);
    const Vec3 at((c.X().obsolete_float() + grabber->X().obsolete_float()) / 2.0f,
                  grabber->hurtBoxHeight.obsolete_float() * 0.75f,
                  std::max(c.Z(), grabber->Z()).obsolete_float() + 0.01f);
    feedback_links::get().playAtPosition(main_::get_Globals()->grabStruggleRecoverBetweenCharacters, at, 1.0f);
}

// Returns false when no reversal move is found, and the caller then pushes both apart. A reversal
// that is not a grab first frees the grabber into standing or jumping.
bool StandHit::reverse_grab(Character& grabber)
{
    Character& c = get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    const std::shared_ptr<Move> reversal =
        data && !String::IsNullOrEmpty(data->grabStruggleReversalMoveName) ? data->get_move(data->grabStruggleReversalMoveName)
                                                                          : nullptr;
    if (!reversal) return false;
    if (reversal->isGrab) {
        c.do_grab(grabber, reversal, false, true, false, true, true);
        return true;
    }
    {
        const ActingCharacterScope acting(grabber);
        if (grabber.state) grabber.state->change_state_to_stand_or_jump();
    }
    c.force_move(reversal->name);
    return true;
}

// --- CrouchHit ---

void CrouchHit::BeginState(CharacterStateKind /*previous*/, ChangeStateMessageEnum /*message*/)
{
    BeginHitState();
    Character& c = get_Character();
    c.TakenHitInGuardCounter = 0;
    ++c.TakenHitCounter;
}

void CrouchHit::Update()
{
    GroundHitState::Update();
    Character& c = get_Character();
    // The counters are cleared at the end of the stun, so hits that arrive before it keep adding
    // up.
    if (c.hitStunTimer >= 0) return;
    ChangeState(K::Crouch);
    c.TakenHitCounter = 0;
    c.TakenHitInGuardCounter = 0;
}

void CrouchHit::UpdateHitBox() { crouched_hurt_box(); }

// --- StandGuardHit ---

void StandGuardHit::BeginState(CharacterStateKind /*previous*/, ChangeStateMessageEnum /*message*/)
{
    // Must come before BeginHitState, which reads the animation's name and rewinds it.
    set_slot(get_Sprite(), AnimationEnum::GuardHit);
    BeginHitState();
}

void StandGuardHit::Update()
{
    GroundHitState::Update();
    set_jump_count(1);
    Character& c = get_Character();
    // The end of the stun wins over a crouch in the same frame.
    if (c.hitStunTimer < 0) ChangeState(K::StandWalk);
    else if (c.controller && c.controller->Crouch && c.controller->Guard) ChangeState(K::CrouchGuard);
}

// --- CrouchGuardHit ---

void CrouchGuardHit::BeginState(CharacterStateKind /*previous*/, ChangeStateMessageEnum /*message*/)
{
    set_slot(get_Sprite(), AnimationEnum::CrouchGuardHit);
    BeginHitState();
}

void CrouchGuardHit::Update()
{
    GroundHitState::Update();
    Character& c = get_Character();
    // The end of the stun is tested first and goes to CrouchGuard whatever is held; standing up on
    // guard can leave earlier.
    if (c.hitStunTimer < 0) ChangeState(K::CrouchGuard);
    else if (c.controller && c.controller->Guard && !c.controller->Crouch) ChangeState(K::StandGuard);
}

void CrouchGuardHit::UpdateHitBox() { crouched_hurt_box(); }
