// Jump: every airborne phase outside a move or a hit (jumps, small depth
// jumps, falls, thrown allies); it ends on landing. Air moves start from it
// once the character may move again.
#include "gameplay/characters/character_state.h"

#include "gameplay/characters/character.h"
#include "gameplay/characters/move_rules.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"

namespace {

using K = CharacterStateKind;

// Fix counts in steps of 1/65536, so 655 is just under 0.01.
constexpr Fix risingSliver{655};  // 0.01: what is left of a neutral jump's hurt box while it rises

}  // namespace

void Jump::BeginState(CharacterStateKind previous, ChangeStateMessageEnum message)
{
    Character& c = get_Character();
    AnimatedSprite& sprite = *c.sprite;
    CharacterController& controller = *c.controller;
    // Set once and read by each Update until this jump ends, so a jump begun with this message
    // cannot be steered.
    if (message == ChangeStateMessageEnum::jumpAirControlDeactivated) airControlDeactivated = true;
    // Only a jump begun from standing, walking or crouching may keep the flag; arriving from
    // elsewhere means Update applies the normal gravity.
    if (previous != K::StandWalk && previous != K::Crouch) c.IsSmallJump = false;
    static const String jump("Jump");
    move_rules::play_by_name(sprite, jump, AnimatedSprite::AnimationMode::OneShot);
    // A jump resumed after an air move or light hit skips the take-off half and its feedback: with
    // 15 frames it continues at frame 7.
    if (previous == K::AirMove || previous == K::AirLightHit)
        sprite.frame = Fix::from_int(sprite.FrameCount() / 2);  // falls on with the middle of the jump
    else if (c.IsOnFloor())
        play_jump_feedback();
    if (c.canNotMoveInJumpTimer < 0) start_move_if_input(false);
    invincible = controller.jumpInvincible;
    // While the doubleBoss feedback plays, the controller's own jump feedback is not taken over.
    if (!sprite.feedback_is_playing(main_::get_Globals()->doubleBoss)) feedbackRef = controller.jumpFeedbackRef;
}

void Jump::EndState(CharacterStateKind next, ChangeStateMessageEnum /*message*/)
{
    Character& c = get_Character();
    CharacterController& controller = *c.controller;
    if (!String::IsNullOrEmpty(feedbackRef.Path())) c.sprite->remove_feedback(feedbackRef);
    controller.jumpInvincible = false;
    controller.jumpFeedbackRef = AssetRef_s<FeedbackData>();
    // Must run before the reset below, which would hide that the jump ended with locked frames
    // left.
    if (c.canNotMoveInJumpTimer > 0) {
        controller.validate_command();
        controller.ValidateJump();
    }
    c.canNotMoveInJumpTimer = 0;
    if (next != K::AirMove) c.spawnRendering = Character::SpawnRenderingEnum::none;
}

void Jump::Update()
{
    Character& c = get_Character();
    CharacterController& controller = *c.controller;
    const std::shared_ptr<CharacterData>& data = c.Data();
    c.playerIdThatHitMeLast = -1;
    // The timer has no floor and a value below 0 means free to act. From 0 the first update
    // unlocks the character; from 5 it takes six.
    --c.canNotMoveInJumpTimer;
    // Renewed one frame at a time, so the protection ends with the jump and a longer timer is left
    // alone.
    if (invincible && c.invincibleTimer < 1) c.invincibleTimer = 1;
    if (!String::IsNullOrEmpty(feedbackRef.Path())) c.sprite->add_feedback_unique(feedbackRef, false);
    c.update_animation(true);
    if (c.IsSmallJump && data)
        c.speed.y = Fix::from_float(c.speed.y.obsolete_float() - data->SmallJumpGravity);
    else
        apply_gravity_and_more();
    if (!airControlDeactivated) apply_air_control();
    apply_xy_speed();
    if (c.canNotMoveInJumpTimer < 0 && controller.direction != Fix() && data && data->canTurnInJump)
        c.change_direction(controller.direction);
    try_pickup_dropped_weapon();
    // While this returns true, the landing test below must not run, or a body at or under height 0
    // would land at once.
    if (handle_underground_spawning_y()) return;
    if (c.Y() <= Fix()) {
        c.sprite->position.y = Fix();
        c.gravityCoef = Fix::from_int(1);
        ChangeState(K::StandWalk);
        return;
    }
    // A jump still available in the air takes priority over starting a move in the same frame.
    if (c.jumpCount > 0 && controller.Jump) {
        do_jump(Fix::from_int(1));
        play_jump_feedback();
        return;
    }
    if (c.canNotMoveInJumpTimer < 0) start_move_if_input(false);
    if (c.spawnRendering != Character::SpawnRenderingEnum::none && c.speed.y < Fix())
        c.spawnRendering = Character::SpawnRenderingEnum::none;
}

void Jump::UpdateHitBox()
{
    Character& c = get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    const Fix minY = data ? data->jumpHurtBoxMinY : Fix();
    const Fix height = data ? data->jumpHurtBoxHeight : Fix();
    // With a minimum of 0.5 and a height of 1, the rising box is a 0.01 strip at 1.5. The full box
    // returns at the top, when the vertical speed is no longer positive.
    if (isNeutralJump && c.speed.y > Fix()) {
        c.hurtBoxOffsetY = minY + height;
        c.hurtBoxHeight = risingSliver;
    } else {
        c.hurtBoxOffsetY = minY;
        c.hurtBoxHeight = height;
    }
    c.hurtBoxLeft = c.hurtBoxRight = c.MainHurtBoxHalfWidth();
}
