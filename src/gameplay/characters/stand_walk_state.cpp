// StandWalk: standing on the floor under the controller's direction:
// standing, walking forward and backward, turning, running, preparing a
// dash, landing, standing up from a crouch and ending a dash, and starting
// every standing move, jump, crouch and guard. Its frame step
// (update_state_changes) is one fixed priority list of those decisions.
// The pickup button's decisions are in stand_walk_pickups.cpp.
#include "gameplay/characters/character_state.h"

#include "core/fix_math.h"
#include "core/utils_text.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/kept_feedbacks.h"
#include "gameplay/characters/move_rules.h"
#include "gameplay/game.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"
#include "schema/survival/survival_config_data.h"

#include <string>

namespace {

using K = CharacterStateKind;
using A = AnimationEnum;
using Mode = AnimatedSprite::AnimationMode;

const Fix one = Fix::from_int(1);
// The braces take raw 16.16 values: 52429 / 65536 is about 0.8, 45875 / 65536 about 0.7 and 328 /
// 65536 about 0.005.
constexpr Fix minAnimationSpeed{52429};  // 0.8
constexpr Fix runBuildUpAnimationSpeed{45875};  // 0.7
constexpr Fix slipperyRunAcceleration{328};  // 0.005
const Fix maxAnimationSpeed = Fix::from_int(10);

bool name_is(AnimatedSprite& sprite, std::string_view name) { return sprite.AnimationName().view_or_empty() == name; }

// A phase entry with a path takes precedence over the definition's own feedback. Phase 0, a
// missing or empty phase array, or an entry without a path falls through to the definition's.
void keep_stand_walk_feedback(Character& c, CharacterData& data)
{
    const int32_t phase = c.PhaseId();
    if (phase > 0 && !data.phaseArray.is_null() && data.phaseArray.Length() > 0) {
        // Phases count from 1, and one past the end uses the last entry: phase 5 with 3 entries
        // reads index 2.
        CharacterData::Phase_s& entry = data.phaseArray[std::min(phase, data.phaseArray.Length()) - 1];
        if (!String::IsNullOrEmpty(entry.standWalkFeedback.Path())) {
            // A path of blanks plays nothing, yet the return below still holds back the
            // definition's feedback, so blanks switch it off for that phase.
            if (!utils::is_null_or_whitespace(entry.standWalkFeedback.Path().view_or_empty()))
                c.sprite->add_feedback_unique(entry.standWalkFeedback, false);
            return;
        }
    }
    if (!utils::is_null_or_whitespace(data.standWalkFeedback.Path().view_or_empty()))
        c.sprite->add_feedback_unique(data.standWalkFeedback, false);
}

// The walk animation's speed: the walking speed against the sprite's reference speed, or
// against the definition's own walking speed.
Fix walk_animation_speed(Character& c, const CharacterData& data)
{
    const CharacterController& controller = *c.controller;
    const FixVec2 v = Character::get_walk_speed_from_direction(controller.analogStickDirection,
                                                               c.WalkSpeedWithBuffsPhaseStance()) *
                      controller.WalkFactor;
    Fix m = one;
    const std::shared_ptr<AnimatedSpriteData> spriteData = c.sprite->Data();
    const Fix reference = spriteData ? spriteData->ReferenceWalkSpeed() : Fix();
    if (reference > Fix()) {
        // Only the larger axis counts: a velocity of (3, 1) against a reference of 2 gives 1.5.
        m = std::max(math::abs(v.x), math::abs(v.y)) / reference;
    } else {
        // The base leaves out buffs, phase, stance and WalkFactor, so the ratio shows just their
        // effect. Half a WalkFactor alone gives 0.5, which the clamp lifts to 0.8.
        const FixVec2 base = Character::get_walk_speed_from_direction(controller.analogStickDirection, data.walkSpeed);
        const Fix baseLength = base.get_magnitude_can_be_zero();
        // A centred stick can give a zero base; the speed then stays at 1 instead of dividing by
        // zero.
        if (baseLength != Fix()) m = v.get_magnitude_can_be_zero() / baseLength;
    }
    // The clamp comes before the toxic division, so a slowed walk may drop below the minimum: 1
    // with an amount of 2 gives 0.5.
    m = std::clamp(m, minAnimationSpeed, maxAnimationSpeed);
    if (c.toxicByBuffTimer > 0) {
        const std::shared_ptr<SurvivalConfigData> survival = main_::get_MetaGameConfig()->survivalConfig.get();
        // An amount of 0 (the tuning's default) would divide by zero: it means no slowdown.
        if (survival && survival->toxicSlowdownAmount != Fix()) m = m / survival->toxicSlowdownAmount;
    }
    return m;
}

}  // namespace

// Stance set 3 turns "Walk" into "Walk_3" when the sprite has that animation. Set 0 or a missing
// variant plays the plain name.
void StandWalk::play_anim_from_stance(const String& name)
{
    Character& c = get_Character();
    AnimatedSprite& sprite = *c.sprite;
    const int32_t set = c.StanceData().animSetId;
    if (set != 0) {
        const String variant(std::string(name.view_or_empty()) + "_" + std::to_string(set));
        if (sprite.has_animation(variant)) return move_rules::play_by_name(sprite, variant, Mode::Loop);
    }
    move_rules::play_by_name(sprite, name, Mode::Loop);
}

void StandWalk::play_anim_stand()
{
    static const String stand("Stand");
    play_anim_from_stance(stand);
}

void StandWalk::play_anim_walk()
{
    static const String walk("Walk");
    play_anim_from_stance(walk);
}

// Limits how steep a run can be. Beyond runYLimit the horizontal part becomes a full -1, 0 or 1
// and the result is normalized; within it the stick is returned unchanged. A purely vertical stick
// keeps x at 0, which update_state_changes takes as the end of the run.
FixVec2 StandWalk::get_RunDirection()
{
    FixVec2 v = get_Controller().analogStickDirection;
    if (v.y > runYLimit) v = FixVec2(math::sign(v.x), runYLimit).get_normalized_can_be_zero();
    else if (v.y < -runYLimit) v = FixVec2(math::sign(v.x), -runYLimit).get_normalized_can_be_zero();
    return v;
}

void StandWalk::Update()
{
    Character& c = get_Character();
    c.playerIdThatHitMeLast = -1;
    // Walking sets this to 3 and it drops by one each step, so after the stick is released the
    // walk plays for three more steps and gives way to standing on the fourth. A short gap in the
    // input therefore doesn't flicker.
    --moreWalkAnimTimer;
    set_jump_count(1);
    if (const std::shared_ptr<CharacterData> data = c.Data()) keep_stand_walk_feedback(c, *data);
    c.update_animation(true);
    // A run steers its own speed by damping in update_state_changes; ground friction on top would
    // work against it.
    if (!name_is(*c.sprite, "Run")) apply_ground_friction_and_more();
    // Moving comes before the decisions, so the floor test in update_state_changes sees this
    // step's height.
    apply_xy_speed();
    update_state_changes();
}

// Picks the entry animation from the state just left, then runs the decision list at once, so
// input already held acts in the same step. The early returns skip that list.
void StandWalk::BeginState(CharacterStateKind previous, ChangeStateMessageEnum /*message*/)
{
    Character& c = get_Character();
    AnimatedSprite& sprite = *c.sprite;
    const std::shared_ptr<CharacterData>& data = c.Data();
    c.TakenHitInGuardCounter = 0;
    c.IsInExtraDamageModeAfterParry = false;
    switch (previous) {
    case K::StandMove:
        // The count is refilled first because try_jump refuses when it is 0. Once a jump is under
        // way the return keeps the stand animation from replacing it.
        set_jump_count(1);
        if (c.IsOnFloor() && try_jump()) return;
        c.speed.y = Fix();
        play_anim_stand();
        break;
    case K::Crouch:
        if (move_rules::anim_is(sprite, A::Crouch)) {
            sprite.forward = false;  // the crouch plays back up
        } else {
            move_rules::set_standard_animation(sprite, A::Crouch, Mode::OneShot, false, data ? data->CrouchFramesLength : 1.0f);
            // Starts on the last frame to play backward, so 4 frames begin at frame 3; the max
            // keeps an animation without frames at 0.
            sprite.frame = Fix::from_int(std::max(0, sprite.FrameCount() - 1));
        }
        break;
    case K::OnGround:
        if (name_is(sprite, "QuickRecover")) return;  // the quick recovery plays on
        c.speed.y = Fix();
        play_anim_stand();
        break;
    case K::Jump:
    case K::AirMove: {
        GlobalAssetsData& globals = *main_::get_Globals();
        const bool own = data && !utils::is_null_or_whitespace(data->landFeedbackOverride.Path().view_or_empty());
        kept_feedbacks::play_once(own ? data->landFeedbackOverride : globals.land, c);
        static const String land("Land");
        static const String stand("Stand");
        move_rules::play_by_name(sprite, sprite.has_animation(land) ? land : stand, Mode::OneShot);
        // On slippery ground the horizontal speed of the jump carries on after landing.
        if (!c.IsOnSlipperyGround()) {
            c.speed.x = Fix();
            c.speed.z = Fix();
        }
        c.speed.y = Fix();
        break;
    }
    case K::Dash:
        c.speed.y = Fix();
        if (move_rules::anim_is(sprite, A::Dash)) {
            // The dash animation rewinds as its end.
            move_rules::set_standard_animation(sprite, A::Dash, Mode::OneShot, false, data ? data->DashEndFrameLength : 2.0f);
            sprite.frame = Fix::from_int(std::max(0, sprite.FrameCount() - 1));
        } else {
            move_rules::set_standard_animation(sprite, A::BackDashEnd, Mode::OneShot, true, 2.0f);
        }
        break;
    default:
        c.speed.y = Fix();
        play_anim_stand();
        break;
    }
    update_state_changes();
}

// During the crouch animation the height is blended by its progress: standing 2, crouched 1 and a
// ratio of 0.5 give 1.5. Played backward, the same formula raises the box again as the character
// stands up.
void StandWalk::UpdateHitBox()
{
    Character& c = get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    const Fix standing = c.MainHurtBoxHeight();
    c.hurtBoxOffsetY = Fix();
    if (move_rules::anim_is(*c.sprite, A::Crouch))
        c.hurtBoxHeight = standing + ((data ? data->HitBoxCrouchedHeight : Fix()) - standing) * c.sprite->Ratio();
    else
        c.hurtBoxHeight = standing;
    c.hurtBoxLeft = c.hurtBoxRight = c.MainHurtBoxHalfWidth();
}

// Returns true when it has begun a jump, either at once or through the JumpStart animation, whose
// end makes update_state_changes call do_jump. Callers must then stop, as the state may have
// changed.
bool StandWalk::try_jump()
{
    Character& c = get_Character();
    AnimatedSprite& sprite = *c.sprite;
    CharacterController& controller = *c.controller;
    // Refusing during JumpStart keeps a held button from restarting the wind-up each step.
    if (!controller.Jump || name_is(sprite, "JumpStart") || c.jumpCount <= 0) return false;
    if (controller.JumpDirection == 0 && name_is(sprite, "Land")) return false;  // no neutral jump while landing
    const Fix facing = c.get_Direction();
    // The product is relative to the facing: direction -1 while facing -1 gives 1, a forward jump.
    const Fix toward = move_rules::to_fix(controller.JumpDirection) * facing;
    move_rules::show_command(MoveConditionEnum::pressA,
                             toward > Fix()   ? MoveCommandEnum::HoldForward
                             : toward < Fix() ? MoveCommandEnum::Backward
                                              : MoveCommandEnum::none,
                             controller.JumpDirection, RawButtonEnum::none);
    // A player's neutral jump skips the wind-up and leaves the floor now, with a spell of
    // invincibility. Directional jumps, and those of other characters, go through JumpStart.
    if (c.IsPlayer() && controller.JumpDirection == 0) {
        const std::shared_ptr<CharacterData>& data = c.Data();
        c.invincibleTimer = game::Config().neutralJumpInvincibilityDuration;
        do_jump(data ? data->neutralJumpYSpeedMultiplier : one);
        // The cast is valid only if do_jump really entered the Jump state, hence the test.
        if (c.state_is(K::Jump)) static_cast<::Jump&>(*c.state).isNeutralJump = true;
        return true;
    }
    static const String jumpStart("JumpStart");
    move_rules::play_by_name(sprite, jumpStart, Mode::OneShot);
    // Stored now because the jump itself waits for the animation, and the controller may have
    // changed by then.
    jumpLevelSpaceSpeed = controller.jumpLevelSpaceSpeed;
    return true;
}

// Order is priority: an earlier decision that applies usually returns and hides the later ones.
// After a ChangeState or a started move the function must return, since the rest assumes the
// character is still in this state.
void StandWalk::update_state_changes()
{
    Character& c = get_Character();
    AnimatedSprite& sprite = *c.sprite;
    CharacterController& controller = *c.controller;
    const std::shared_ptr<CharacterData>& data = c.Data();
    const GameplayConfigData& config = game::Config();

    // Sinking below the floor is corrected to 0, while any height above it means the ground is
    // gone and the Jump state takes over.
    if (c.Y() < Fix()) c.sprite->position.y = Fix();
    if (c.Y() > Fix()) {
        ChangeState(K::Jump);
        return;
    }
    // Finished one-shot animations become the stand first, so the tests below for Turn, Crouch,
    // Land and the dashes meet only ones still playing.
    if (sprite.finished && (move_rules::anim_is(sprite, A::Turn) || move_rules::anim_is(sprite, A::Crouch) ||
                            move_rules::anim_is(sprite, A::Land) || move_rules::anim_is(sprite, A::FrontShift) ||
                            move_rules::anim_is(sprite, A::BackShift) || move_rules::anim_is(sprite, A::Dash) ||
                            move_rules::anim_is(sprite, A::BackDashEnd) || name_is(sprite, "QuickRecover")))
        play_anim_stand();
    // The wind-up blocks everything else, guard included, until its last frame releases the jump.
    if (move_rules::anim_is(sprite, A::JumpStart)) {
        if (sprite.finished) do_jump(one);
        return;
    }
    if (name_is(sprite, "Pickup") || name_is(sprite, "PickupWeapon")) {
        // The fury move is tried first, so it can cut a pickup short at any frame; otherwise the
        // pickup must finish.
        if (interrupt_by_fury_move() || !sprite.finished) return;
        play_anim_stand();
    }
    if (name_is(sprite, "QuickRecover")) {
        controller.ValidateJump();
        return;
    }
    if (use_pickup_button()) return;
    if (name_is(sprite, "Catch")) {
        if (!sprite.finished) return;
        controller.validate_command();
        play_anim_stand();
    }
    drop_weapon_not_for_ai();
    if (controller.Guard && config.block) {
        ChangeState(K::StandGuard);
        return;
    }
    if (controller.Crouch && !move_rules::anim_is(sprite, A::Turn)) {
        ChangeState(K::Crouch);
        return;
    }
    // Rising from a crouch runs the ratio from 1 down to 0. With CrouchInteruptRatio at 0.25,
    // jumps, moves and walking wait until it has fallen to 0.75; guard and crouch, tested above,
    // do not wait.
    if (move_rules::anim_is(sprite, A::Crouch) && !sprite.forward &&
        sprite.Ratio() > one - (data ? data->CrouchInteruptRatio : one))
        return;
    if (try_jump()) return;
    // Cleared only after try_jump and after the JumpStart return, so a jump begun from a run keeps
    // the flag set by the previous step until it leaves the floor.
    runJump = false;
    // While landing only moves may start; walking, turning and running wait for the animation to
    // end.
    if (move_rules::anim_is(sprite, A::Land)) {
        start_move_if_input(true);
        return;
    }

    const Fix facing = c.get_Direction();
    if (move_rules::anim_is(sprite, A::Turn) && controller.direction == -facing) {
        c.change_direction(controller.direction);
        // Mirrors the progress so that a reversed turn continues from the matching pose: frame 1
        // of 5 becomes 5 - 1 - 1 = 3.
        sprite.frame = Fix::from_int(sprite.FrameCount()) - sprite.frame - one;  // the turn runs back
    }
    // With free depth movement a stick held straight up or down also counts, which the horizontal
    // direction alone would miss.
    const bool moving = config.freeZMovement ? controller.WalkFactor > Fix() : controller.direction != Fix();
    // The direction is read afresh, not from `facing`, because the block above may just have
    // changed it; the old value would start a second turn.
    if (controller.direction != Fix() && controller.direction != c.get_Direction()) {
        c.change_direction(controller.direction);
        static const String turn("Turn");
        if (sprite.has_animation(turn)) move_rules::play_by_name(sprite, turn, Mode::OneShot);
    }
    if (moving && !move_rules::anim_is(sprite, A::Dash) && !move_rules::anim_is(sprite, A::BackDashEnd) &&
        !move_rules::anim_is(sprite, A::FrontShift) && !move_rules::anim_is(sprite, A::BackShift) &&
        !move_rules::anim_is(sprite, A::Turn) && !name_is(sprite, "Run")) {
        if (!anim_is_walk() && controller.WalkFactor > Fix()) play_anim_walk();
        const Fix stickSign = math::sign(controller.analogStickDirection.x);
        // A stick without a horizontal part counts as walking forward.
        const bool walkForward = stickSign == c.get_Direction() || stickSign == Fix();
        static const String walk("Walk");
        static const String walkBackward("WalkBackward");
        if (sprite.has_animation(walkBackward)) {
            sprite.forward = true;
            if (walkForward && !name_is(sprite, "Walk")) move_rules::play_by_name(sprite, walk, Mode::Loop);
            if (!walkForward && !name_is(sprite, "WalkBackward")) move_rules::play_by_name(sprite, walkBackward, Mode::Loop);
        } else {
            sprite.forward = walkForward;  // walking backward plays the walk in reverse
        }
        if (data) sprite.frameDurationMultiplier = walk_animation_speed(c, *data);
        moreWalkAnimTimer = 3;
    }
    if (!moving && anim_is_walk() && moreWalkAnimTimer < 0) play_anim_stand();

    // The pose is held as long as the controller asks for it. Testing for it first avoids
    // restarting it each step, and dash animations are left to finish.
    if (controller.PrepareDash && !move_rules::anim_is(sprite, A::PrepareDash) &&
        !move_rules::anim_is(sprite, A::BackDashEnd) && !move_rules::anim_is(sprite, A::Dash))
        move_rules::set_standard_animation(sprite, A::PrepareDash, Mode::OneShot, true, 2.0f);
    else if (!controller.PrepareDash && move_rules::anim_is(sprite, A::PrepareDash))
        play_anim_stand();

    // A runMaxSpeed of 0 means the character cannot run. Otherwise a dash input with the stick
    // fully sideways starts one.
    if (data && data->runMaxSpeed != Fix() && !controller.Dash.IsZero() &&
        math::abs(controller.digitalStickDirection.x) == one && !move_rules::anim_is(sprite, A::BackDashEnd) &&
        !move_rules::anim_is(sprite, A::Dash) && !name_is(sprite, "Run")) {
        static const String run("Run");
        move_rules::play_by_name(sprite, run, Mode::Loop);
        if (game::has_view()) {
            game::post_audio_event(data->startRunningSoundEvent.view_or_empty(), c.sprite->FloatPosition());
            move_rules::show_command(MoveConditionEnum::forwardDash, MoveCommandEnum::ForwardForward,
                                     move_rules::sprite_facing(c), RawButtonEnum::none);
        }
        // On slippery ground there is no starting burst; the speed builds up only through the
        // damping below.
        if (!c.IsOnSlipperyGround()) c.set_LevelSpaceSpeed(get_RunDirection() * config.runStartSpeed);
    }
    if (controller.AttackButton != MoveConditionEnum::None && name_is(sprite, "Run")) {
        // An attack out of a run is chosen as one out of a dash.
        controller.Dash.x = c.get_Direction();
        // A back attack clears the dash again. Both changes must come before start_move_if_input,
        // which picks the move.
        if (controller.backAttack) controller.Dash = FixVec2();
    }
    if (start_move_if_input(false)) {
        c.speed.z = Fix();
        return;
    }
    // Also true in the step that started the run, so the damping begins at once.
    if (name_is(sprite, "Run")) {
        runJump = true;
        const FixVec2 direction = get_RunDirection();
        if (controller.WalkFactor > Fix() && direction.x != Fix() && data) {
            FixVec2 speed = c.LevelSpaceSpeed();
            // Moves the current speed toward the full run speed in the stick's direction; the much
            // smaller slippery rate makes starting and steering sluggish.
            speed.linear_damping(direction * data->runMaxSpeed,
                                 c.IsOnSlipperyGround() ? slipperyRunAcceleration : config.runAcceleration);
            c.set_LevelSpaceSpeed(speed);
            sprite.frameDurationMultiplier =
                speed.get_magnitude_can_be_zero() < data->runMaxSpeed ? runBuildUpAnimationSpeed : one;
        } else {
            play_anim_stand();
        }
    } else if (controller.WalkFactor > Fix()) {
        walk_modify_character_position(c.WalkSpeedWithBuffsPhaseStance());
    }
    // Reached only on steps where no earlier decision returned.
    if (data && data->alwaysSuperArmor && !data->alwaysSuperArmorCanBeGrabbed) c.push_opponents_on_ground();
}
