// Guarding standing and crouched: entering and leaving the guard through
// the crouched-guard transition, turning, a fury or parry move out of it and
// the back dash on a jump.
#include "gameplay/characters/character_state.h"

#include "gameplay/characters/character.h"
#include "gameplay/game.h"

namespace {

using K = CharacterStateKind;

// Made once: a text made from a literal allocates.
const String guardName("Guard");
const String guardHitName("GuardHit");

// The test for a negative id keeps a sprite without an animation from matching a slot that has
// none either.
bool is_slot(AnimatedSprite& sprite, AnimationEnum slot)
{
    const std::shared_ptr<AnimatedSpriteData> data = sprite.Data();
    return data && sprite.animationId >= 0 && sprite.animationId == data->get_animation_id(slot, true);
}

void set_slot(AnimatedSprite& sprite, AnimationEnum slot, bool forward)
{
    sprite.PlayAnimation(slot, AnimatedSprite::AnimationMode::OneShot, sprite.obsoleteFrameDuration, forward);
}

// The height between standing and crouched while the crouched-guard transition plays.
void guard_hurt_box(bool crouched)
{
    // During the transition the height follows the animation: standing 100, crouched 60 and a
    // ratio of 0.25 give 100 - 40 * 0.25 = 90. Both guards use the same formula, so the height
    // does not jump when they swap midway.
    Character& c = CharacterState::get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    const Fix main = c.MainHurtBoxHeight();
    const Fix low = data ? data->HitBoxCrouchedHeight : Fix();
    AnimatedSprite& sprite = *c.sprite;
    c.hurtBoxHeight = is_slot(sprite, AnimationEnum::CrouchedGuard) ? main + (low - main) * sprite.Ratio()
                                                                     : (crouched ? low : main);
    c.hurtBoxOffsetY = Fix();
    c.hurtBoxLeft = c.hurtBoxRight = c.MainHurtBoxHalfWidth();
}

}  // namespace

// --- StandGuard ---

void StandGuard::set_anim_guard()
{
    // The guard-hit animation stands in for characters that have no guard animation.
    AnimatedSprite& sprite = get_Sprite();
    if (!sprite.play_animation_if_exists(guardName, false, true, true, Fix()))
        sprite.play_animation_if_exists(guardHitName, false, true, true, Fix());
}

void StandGuard::BeginState(CharacterStateKind previous, ChangeStateMessageEnum /*message*/)
{
    Character& c = get_Character();
    c.TakenHitInGuardCounter = 0;
    if (c.controller && c.controller->AttackButton == MoveConditionEnum::parry && start_move_if_input(false)) return;
    AnimatedSprite& sprite = *c.sprite;
    // Rising from the crouched guard plays the transition backwards, from its current frame if it
    // is still running. From walking the guard animation plays from its start; from other states
    // it jumps to the last frame, 7 of 8, as the guard is already up.
    if (previous == K::CrouchGuard) {
        if (is_slot(sprite, AnimationEnum::CrouchedGuard)) sprite.forward = false;
        else set_slot(sprite, AnimationEnum::CrouchedGuard, false);
    } else if (previous == K::StandWalk) {
        set_anim_guard();
    } else {
        set_anim_guard();
        sprite.frame = Fix::from_int(std::max(0, sprite.FrameCount() - 1));
    }
}

void StandGuard::Update()
{
    Character& c = get_Character();
    CharacterController& controller = *c.controller;
    AnimatedSprite& sprite = *c.sprite;
    set_jump_count(1);
    c.update_animation(true);
    apply_ground_friction_and_more();
    apply_xy_speed();
    // Crouching is handled before turning, moves and the back dash, so it wins over them in the
    // same frame.
    if (controller.Crouch && controller.Guard) {
        ChangeState(K::CrouchGuard);
        return;
    }
    if (controller.direction != Fix()) c.change_direction(controller.direction);
    if (interrupt_by_fury_move()) return;
    if (controller.AttackButton == MoveConditionEnum::parry && start_move_if_input(false)) return;
    // A guard released during the transition is not dropped at once: the state waits until the
    // reversed animation is back at frame 0, so the body does not snap upright.
    if (!controller.Guard) {
        if (is_slot(sprite, AnimationEnum::Guard) || (is_slot(sprite, AnimationEnum::CrouchedGuard) && sprite.frame == Fix())) {
            ChangeState(K::StandWalk);
            return;
        }
    }
    if (!is_slot(sprite, AnimationEnum::CrouchedGuard)) sprite.forward = true;
    if (controller.Jump) {
        controller.validate_command();
        const std::shared_ptr<CharacterData>& data = c.Data();
        const std::shared_ptr<Move> backDash =
            data && !String::IsNullOrEmpty(data->backDashMoveName) ? data->get_move(data->backDashMoveName) : nullptr;
        // A back dash move without a stamina cost is open even at zero stamina; otherwise any
        // stamina above zero is enough, whatever the cost. Facing 1 gives a dash of -1.
        if ((backDash && backDash->StaminaCost <= Fix()) || c.stamina > Fix()) {
            controller.Dash = FixVec2(-c.get_Direction(), Fix());
            ChangeState(K::Dash);
        }
    }
}

void StandGuard::UpdateHitBox() { guard_hurt_box(false); }

// --- CrouchGuard ---

void CrouchGuard::BeginState(CharacterStateKind previous, ChangeStateMessageEnum /*message*/)
{
    Character& c = get_Character();
    c.TakenHitInGuardCounter = 0;
    AnimatedSprite& sprite = *c.sprite;
    // Mirrors StandGuard: a transition still running just turns forward again from where it is.
    // Entering from Crouch plays the guard animation, while other states start on its last frame.
    if (previous == K::StandGuard) {
        if (is_slot(sprite, AnimationEnum::CrouchedGuard)) sprite.forward = true;
        else set_slot(sprite, AnimationEnum::CrouchedGuard, true);
    } else if (previous == K::Crouch) {
        set_slot(sprite, AnimationEnum::CrouchGuard, true);
    } else {
        set_slot(sprite, AnimationEnum::CrouchGuard, true);
        sprite.frame = Fix::from_int(std::max(0, sprite.FrameCount() - 1));
    }
}

void CrouchGuard::Update()
{
    Character& c = get_Character();
    c.update_animation(true);
    apply_ground_friction_and_more();
    apply_xy_speed();
    // Releasing the guard is tested first, so letting go of both buttons leads to Crouch and not
    // to StandGuard.
    if (!c.controller->Guard) {
        ChangeState(K::Crouch);
        return;
    }
    c.sprite->forward = true;
    if (!c.controller->Crouch) ChangeState(K::StandGuard);
}

void CrouchGuard::UpdateHitBox() { guard_hurt_box(true); }
