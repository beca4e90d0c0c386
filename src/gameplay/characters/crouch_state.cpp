// Crouch: crouched on the floor, where the character turns, shifts in depth,
// dashes, starts crouching moves or guards. Both BeginState and Update end
// with the transition step UpdateStatesChanges.
#include "gameplay/characters/character_state.h"

#include "gameplay/characters/character.h"
#include "core/obsolete_gameplay_globals.h"
#include "gameplay/characters/move_rules.h"

namespace {

using K = CharacterStateKind;
using A = AnimationEnum;
using Mode = AnimatedSprite::AnimationMode;

const Fix one = Fix::from_int(1);

constexpr float defaultCrouchedFramesLength = 2.0f;

void set_crouched(AnimatedSprite& sprite, const CharacterData* data)
{
    move_rules::set_standard_animation(sprite, A::Crouched, Mode::LoopBackAndForth, true,
                                       data ? data->CrouchedFramesLength : defaultCrouchedFramesLength);
}

}  // namespace

// Only a character coming from StandWalk plays the way down; from elsewhere it starts in the
// crouched loop. The transition step comes last because it may already change the state.
void Crouch::BeginState(CharacterStateKind previous, ChangeStateMessageEnum /*message*/)
{
    Character& c = get_Character();
    AnimatedSprite& sprite = *c.sprite;
    const std::shared_ptr<CharacterData>& data = c.Data();
    c.TakenHitInGuardCounter = 0;
    if (previous == K::StandWalk) {
        // Standing up when crouch came back: it crouches down again from where it was.
        if (move_rules::anim_is(sprite, A::Crouch)) sprite.forward = true;
        else move_rules::set_standard_animation(sprite, A::Crouch, Mode::OneShot, true, data ? data->CrouchFramesLength : 1.0f);
    } else {
        set_crouched(sprite, data.get());
    }
    UpdateStatesChanges();
}

// The animation advances first, so the transition step judges this frame's Ratio and finished flag
// rather than the last one's.
void Crouch::Update()
{
    get_Character().update_animation(true);
    apply_ground_friction_and_more();
    apply_xy_speed();
    UpdateStatesChanges();
}

// The order is the priority: depth jump, dash and standing up come before the animation checks and
// can cut the way down short, while turning, moves and guard wait for them. Most branches return
// so that two transitions can't follow each other.
void Crouch::UpdateStatesChanges()
{
    Character& c = get_Character();
    AnimatedSprite& sprite = *c.sprite;
    CharacterController& controller = *c.controller;
    const std::shared_ptr<CharacterData>& data = c.Data();

    if (controller.Jump && controller.JumpDirectionZ != Fix() && !c.IsAtZLimit(controller.JumpDirectionZ)) {
        do_small_jump(move_rules::to_fix(controller.JumpDirection), controller.JumpDirectionZ);
        return;
    }
    if (!controller.Dash.IsZero() && !move_rules::anim_is(sprite, A::BackDashEnd) && !move_rules::anim_is(sprite, A::Dash)) {
        // Depth speed the character already has is kept.
        if (c.speed.z == Fix()) c.speed.z = obsolete_gameplay_globals::PlaneShiftSpeed * controller.Dash.y;
        // Turning comes before the change of state because Dash::BeginState compares the facing
        // with Dash.x to tell a forward dash from a back dash.
        c.change_direction(controller.Dash.x);
        ChangeState(K::Dash);
        return;
    }
    // A turn under way is played out before the character stands up.
    if (!controller.Crouch && !move_rules::anim_is(sprite, A::CrouchTurn)) {
        ChangeState(K::StandWalk);
        return;
    }
    // With a ratio of 0.6 the first 60 percent of the way down blocks turning, moves and guard;
    // without a definition all of it does.
    if (move_rules::anim_is(sprite, A::Crouch) && sprite.Ratio() < (data ? data->CrouchInteruptRatio : one)) return;
    if (move_rules::anim_is(sprite, A::CrouchTurn) && !sprite.finished) {
        if (controller.direction == -c.get_Direction()) {
            c.change_direction(controller.direction);
            // Mirrors the frame so the pose doesn't jump: frame 2 of 8 becomes 8 - 2 - 1 = 5.
            sprite.frame = Fix::from_int(sprite.FrameCount()) - sprite.frame - one;  // the turn runs back
        }
        if (sprite.Ratio() < (data ? data->CrouchTurnInteruptRatio : one)) return;
    }
    if (sprite.finished && move_rules::anim_is(sprite, A::Crouch)) set_crouched(sprite, data.get());
    // A direction of 0 doesn't match, so a centred stick keeps the facing.
    if (controller.direction == -c.get_Direction()) {
        c.change_direction(-c.get_Direction());
        move_rules::set_standard_animation(sprite, A::CrouchTurn, Mode::OneShot, true,
                                           data ? data->CrouchTurnFramesLength : 1.0f);
        return;
    }
    if (sprite.finished && move_rules::anim_is(sprite, A::CrouchTurn)) set_crouched(sprite, data.get());
    start_move_if_input(false);
    // Asked on this object even when a crouching move has just started.
    if (controller.Guard) ChangeState(K::CrouchGuard);
}

// The height follows the animation on the way down: standing 2, crouched 1 and a ratio of 0.5 give
// 1.5. In other animations the crouched height applies at once.
void Crouch::UpdateHitBox()
{
    Character& c = get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    const Fix crouched = data ? data->HitBoxCrouchedHeight : Fix();
    c.hurtBoxOffsetY = Fix();
    if (move_rules::anim_is(*c.sprite, A::Crouch)) {
        const Fix standing = c.MainHurtBoxHeight();
        c.hurtBoxHeight = standing + (crouched - standing) * c.sprite->Ratio();
    } else {
        c.hurtBoxHeight = crouched;
    }
    c.hurtBoxLeft = c.hurtBoxRight = c.MainHurtBoxHalfWidth();
}
