// The three move states: a move on the floor (StandMove), crouched
// (CrouchMove) or in the air (AirMove). Each runs its own physics, then the
// move (UpdateMove); they differ in the hurt box, in how a move leaves the
// floor or lands and in where a finished move leads. Also what a move leaves
// behind when its state ends (endMoveState).
//
// After UpdateMove a state object goes on even when the move has already
// left it: its later steps then act through this old object, as the
// character's frame keeps it alive for the whole call.
#include "gameplay/characters/character_state.h"

#include "gameplay/characters/character.h"
#include "core/exact_cast.h"
#include "gameplay/characters/move_rules.h"
#include "gameplay/game.h"

namespace {

using K = CharacterStateKind;
using Message = CharacterState::ChangeStateMessageEnum;
using C = MoveConditionEnum;

bool is_move_state(K kind) { return kind == K::StandMove || kind == K::AirMove || kind == K::CrouchMove; }

// x 65536 truncated and back: the position a single-precision value keeps.
Fix through_single(Fix value) { return Fix::from_float(value.obsolete_float()); }

}  // namespace

void CharacterState::endMoveState(CharacterStateKind next, ChangeStateMessageEnum /*message*/)
{
    Character& c = get_Character();
    game::state->onlyCharacterToUpdateUid = 0;
    c.staminaRegenSpeedMultiplier = Fix::from_int(1);
    c.hitObjectUidList.Clear();
    c.IsTradeHitOrParry = false;
    c._hitId = -1;
    const std::shared_ptr<CharacterData::Move>& move = c.CurrentMoveData();
    if (!move || move->resetSuperArmorTimerOnEnd) {
        c.superArmorTimer = 0;
        c.canNotBeGrabbedTimer = 0;
    }
    if (!is_move_state(next)) c.grabbedCharacterUidList.Clear();
    c.ResetCollidable();
    c.frictionCoef = Fix::from_int(1);
    c.gravityCoef = contextHitData ? contextHitData->gravityMultiplier : Fix::from_int(1);
    c.parryState = CharacterParryStateEnum::None;
    c.afterParryMoveId = -1;
    if (!is_move_state(next)) c.currentMoveId = -1;
}

void CharacterState::updateMoveHitBox()
{
    Character& c = get_Character();
    c.hurtBoxHeight = c.MainHurtBoxHeight();
    c.hurtBoxOffsetY = Fix();
    c.hurtBoxLeft = c.hurtBoxRight = c.MainHurtBoxHalfWidth();
}

void CharacterState::change_state_to_stand_or_jump()
{
    switch (kind()) {
    case K::CrouchMove: ChangeState(K::Crouch); break;
    case K::StandMove: ChangeState(get_Character().Y() > Fix() ? K::Jump : K::StandWalk); break;
    case K::AirMove: ChangeState(K::Jump); break;
    default: break;
    }
}

// --- StandMove ---

void StandMove::BeginState(CharacterStateKind /*previous*/, ChangeStateMessageEnum message)
{
    if (message != ChangeStateMessageEnum::continueUponLanding) BeginMove();
}

void StandMove::EndState(CharacterStateKind next, ChangeStateMessageEnum message) { endMoveState(next, message); }

void StandMove::UpdateHitBox() { updateMoveHitBox(); }

void StandMove::Update()
{
    Character& c = get_Character();
    apply_ground_friction_and_more();
    set_jump_count(0);
    if (c.speed.y < Fix()) {
        // A standing move given a downward speed is put on the floor at once.
        c.speed.y = Fix();
        c.set_Position(FixVec3(through_single(c.X()), Fix(), through_single(c.Z())));
    }
    apply_xy_speed();
    if (c.speed.y > Fix()) {
        change_state_to_air_move(ChangeStateMessageEnum::sameMove);
        return;
    }
    UpdateMove();
    if (!interruptMoveIfAnyCollision || !is_blocked_by_collision()) return;
    const std::shared_ptr<CharacterData::Move>& move = c.CurrentMoveData();
    if (firstLinkAfterInterruptMove && move && !move->linkArray.is_null() && move->linkArray.Length() > 0) {
        const std::shared_ptr<CharacterData>& data = c.Data();
        const std::shared_ptr<CharacterData::Link>& first = move->linkArray[0];
        if (data && first)
            if (const std::shared_ptr<CharacterData::Move> next = data->get_move(first->moveName)) start_move(next);
        return;
    }
    change_state_to_stand_or_jump();
}

void StandMove::freeze_update()
{
    Character& c = get_Character();
    if (!c.IsPlayer() || c.life < Fix() || !move_rules::player_controller(c)) return;
    const std::shared_ptr<CharacterData::Move>& current = c.CurrentMoveData();
    const std::shared_ptr<CharacterData>& data = c.Data();
    if (!current || current->cannotBeInterupted || current->isFury || !data) return;
    const CharacterController& controller = *c.controller;
    if (controller.AttackButton == C::starMove) {
        const std::shared_ptr<CharacterData::Move> star = data->find_move(StanceEnum::stand, C::starMove, MoveCommandEnum::none);
        if (star && has_enough_stamina_life_fury_and_more(star.get())) {
            change_direction_if_full_stick();
            start_move(star);
        }
    } else if (controller.AttackButton == C::pressY && controller.Command != MoveCommandEnum::HoldForward) {
        const std::shared_ptr<CharacterData::Move> special = data->find_move(StanceEnum::stand, C::pressY, MoveCommandEnum::none);
        if (special && is_valid_for_link_interrupt(*special)) {
            change_direction_if_full_stick();
            // Breaking the hit stop with a special costs more life.
            start_move(special, nullptr, false, false, false, game::Config().specialHitStunBreakLifeCostMultiplierAdd);
        }
    }
}

// --- CrouchMove ---

void CrouchMove::BeginState(CharacterStateKind /*previous*/, ChangeStateMessageEnum /*message*/) { BeginMove(); }

void CrouchMove::EndState(CharacterStateKind next, ChangeStateMessageEnum message) { endMoveState(next, message); }

void CrouchMove::Update()
{
    apply_ground_friction_and_more();
    apply_xy_speed();
    UpdateMove();
}

void CrouchMove::UpdateHitBox()
{
    Character& c = get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    c.hurtBoxOffsetY = Fix();
    c.hurtBoxHeight = data ? data->HitBoxCrouchedHeight : Fix();
    c.hurtBoxLeft = c.hurtBoxRight = c.MainHurtBoxHalfWidth();
}

// --- AirMove ---

void AirMove::BeginState(CharacterStateKind previous, ChangeStateMessageEnum /*message*/)
{
    // A standing move that took off keeps its animation.
    if (previous != K::StandMove) BeginMove();
}

void AirMove::EndState(CharacterStateKind next, ChangeStateMessageEnum message)
{
    Character& c = get_Character();
    if (next != K::Jump) c.spawnRendering = Character::SpawnRenderingEnum::none;
    // A move that lands and goes on standing keeps its hit bookkeeping.
    if (next != K::StandMove) endMoveState(next, message);
}

void AirMove::UpdateHitBox()
{
    Character& c = get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    c.hurtBoxOffsetY = data ? data->airMoveHurtBoxMinY : Fix();
    c.hurtBoxHeight = data ? data->airMoveHurtBoxHeight : Fix();
    c.hurtBoxLeft = c.hurtBoxRight = c.MainHurtBoxHalfWidth();
}

void AirMove::Update()
{
    Character& c = get_Character();
    apply_gravity_and_more();
    apply_air_control();
    apply_xy_speed();
    UpdateMove();
    if (c.Y() > Fix() && c.jumpCount > 0 && c.controller->Jump) {
        do_jump(Fix::from_int(1));
        play_jump_feedback();
        return;
    }
    if (handle_underground_spawning_y() || c.Y() > Fix()) return;

    c.sprite->position.y = Fix();
    c.speed.y = Fix();
    if (!c.IsOnSlipperyGround()) c.speed.x = Fix();
    c.speed.z = Fix();
    const std::shared_ptr<CharacterData::Move>& move = c.CurrentMoveData();
    if (move && move->FallWhenOnGround) {
        ChangeState(K::OnGround);
        return;
    }
    if (move && move->continueUponLanding) {
        ChangeState(K::StandMove, ChangeStateMessageEnum::continueUponLanding);
        return;
    }
    const std::shared_ptr<CharacterData>& data = c.Data();
    if (move && data)
        if (const std::shared_ptr<CharacterData::Move> landing = data->get_move(move->moveNameToStartWhenLanding)) {
            // Started on the character's current state, which may no longer be this one.
            const std::shared_ptr<CharacterState> current = c.state;
            current->start_move(landing, nullptr, false, false, false, Fix(), nullptr, true);
            return;
        }
    for (const uint32_t uid : c.grabbedCharacterUidList)
        if (const auto held = exact_pointer_cast<Character>(game::get_physical_object_from_uid(uid))) {
            held->sprite->position.y = Fix();
            c.canNotGrabTimer = 20;
        }
    ChangeState(K::StandWalk);
}
