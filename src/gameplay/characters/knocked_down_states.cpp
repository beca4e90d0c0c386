// A body knocked into the air and onto the ground: its flight (AirHit,
// with a reaction animation timed to end on landing), a player's light
// reaction in the air (AirLightHit), and the landing, bounces, slams, the
// touch-ground hit, lying and standing up (OnGround).
#include "gameplay/characters/character_state.h"

#include "core/fix_math.h"
#include "core/obsolete_gameplay_globals.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/kept_feedbacks.h"
#include "gameplay/game.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"
#include "schema/training_move_enum.h"

namespace {

using K = CharacterStateKind;
using Message = CharacterState::ChangeStateMessageEnum;
using Mode = AnimatedSprite::AnimationMode;

// A flight forecast longer than this is no flight (a gravity of 0 or less
// would never bring the body down).
constexpr int32_t maxForecastFrames = 3600;
// 6554 steps of 1/65536, about 0.1; it caps the lift of a bounce after a long time in the air.
constexpr Fix tenth = Fix(6554);

bool is_slot(AnimatedSprite& sprite, AnimationEnum slot)
{
    // The sign test keeps a sprite with no current animation from matching a slot whose lookup
    // also gives a negative id.
    const std::shared_ptr<AnimatedSpriteData> data = sprite.Data();
    return data && sprite.animationId >= 0 && sprite.animationId == data->get_animation_id(slot, true);
}

// Plays an animation by name from its first frame, once; `frames` above 0
// stretches it to last that long.
void play(AnimatedSprite& sprite, const String& name, Fix frames, Mode mode = Mode::OneShot)
{
    // A duration of 0 or less is passed on as -1, which leaves the animation unstretched.
    sprite.play_animation_scaled(frames > Fix() ? frames : Fix::from_int(-1), name, -1, mode, true, true, Fix());
}

// Made once: a text made from a literal allocates.
const String airHitName("AirHit");
const String airHit360Name("AirHit360");
const String wallBounceName("WallBounce");
const String electrifiedName("Electrified");
const String smallBounceName("SmallBounce");
const String hitGroundName("HitGround");
const String standUpName("StandUp");

}  // namespace

// --- AirHit ---

void AirHit::BeginState(CharacterStateKind previous, ChangeStateMessageEnum message)
{
    Character& c = get_Character();
    c.hitObjectUidList.Clear();
    c.IsTradeHitOrParry = false;
    c._hitId = -1;
    c.stanceId = 0;
    c.TakenHitCounter = 0;
    c.TakenHitInGuardCounter = 0;
    c.DamageTakenForCounter = 0.0f;
    isSmallBounce = false;
    // A body already below the floor has no flight to forecast, so it goes straight to the ground
    // state, and nothing after the change may run.
    if (c.Y() < Fix()) {
        ChangeState(K::OnGround);
        return;
    }
    // The frames of the flight up to the launch height (rising) and below it (falling).
    const Fix gravity = game::Gravity();
    // Simulates the flight one frame at a time. With gravity 1, launch speed 2 and height 10, the
    // speeds 1, 0 and -1 count as rising, and -2 to -5 as falling, which gives 3 and 4. A launch
    // speed of 0 or less counts wholly as falling.
    const Fix launch = c.speed.y;
    Fix h = c.Y();
    Fix v = launch;
    int32_t rising = 0;
    int32_t falling = 0;
    for (int32_t frame = 0; h >= Fix() && frame < maxForecastFrames; ++frame) {
        v -= gravity;
        h += v;
        if (v > -launch) ++rising;
        else ++falling;
    }
    const Fix r = Fix::from_int(rising);
    const Fix f = Fix::from_int(falling);
    if (contextWallBounceHit) c.change_direction(-c.get_Direction());
    AnimatedSprite& sprite = *c.sprite;
    const std::shared_ptr<CharacterData::Hit> hit = contextHitData;
    const String* name = &airHitName;
    // The wall bounce animation wins if the sprite has it; otherwise the hit chooses. The
    // electrified reaction loops and returns early, because it is not timed to the landing.
    if (contextWallBounceHit && sprite.has_animation(wallBounceName)) {
        name = &wallBounceName;
    } else if (hit && hit->animation == CharacterData::HitAnimationEnum::airHit360) {
        name = &airHit360Name;
    } else if (hit && hit->animation == CharacterData::HitAnimationEnum::electrified && sprite.has_animation(electrifiedName)) {
        play(sprite, electrifiedName, Fix(), Mode::Loop);
        return;
    }
    // The small bounce message comes from OnGround::Update for a bounce that is not a slam, and it
    // also lowers the hurt box in UpdateHitBox.
    if (previous == K::OnGround && message == Message::smallBounce) {
        isSmallBounce = true;
        play(sprite, smallBounceName, Fix());
    } else if (previous == K::OnGround) {
        // A relaunch from the floor has almost no falling part, so the animation is stretched to
        // twice the rise and entered at its middle: a rise of 5 gives 10 frames, of which 5
        // remain.
        play(sprite, *name, r * Fix::from_int(2));
        c.update_animation(r, false);
    } else if (contextWallBounceHit) {
        play(sprite, *name, Fix());
    } else {
        // Stretching to twice the fall plus the rise and then skipping the fall leaves exactly the
        // flight. With 3 rising and 4 falling, 11 frames minus 4 leaves 7.
        play(sprite, *name, f * Fix::from_int(2) + r);
        c.update_animation(f, false);
    }
}

void AirHit::Update()
{
    Character& c = get_Character();
    // OnGround::Update goes on counting in the same field, and OnGround::BeginState reads it to
    // flatten late bounces.
    if (!c.doNotIncreaseTimeHitInAirSinceRelaunch) ++c.TimeHitInAirSinceRelaunch;
    if (c.HasBeenHitInAirKO) ++c.AirRecoverTimer;
    c.update_animation(true);
    ++c.accumulatedGrabbedTime;
    apply_gravity_and_more();
    apply_xy_speed();
    apply_air_friction();
    // Checked each frame, so the fire appears and goes out with the multiplier even in mid-flight.
    kept_feedbacks::keep_while(*c.sprite, main_::get_Globals()->buffOnFire, c.buffFireDamageMultiplier > Fix());
    // A body still coming up from underground must not be taken for one that has landed.
    if (!handle_underground_spawning_y() && c.Y() <= Fix()) {
        ChangeState(K::OnGround);
        return;
    }
    handleRecover();
}

void AirHit::freeze_update()
{
    Character& c = get_Character();
    // Only the electrified loop moves during the hit freeze; other reactions hold their frame.
    // When the freeze timer has run out, the state is entered anew to leave this branch.
    if (c.sprite->AnimationName().view_or_empty() != "Electrified") return;
    if (c.hitFreezeTimer > Fix()) c.update_animation(true);
    else ChangeState(K::AirHit);
}

void AirHit::EndState(CharacterStateKind /*next*/, ChangeStateMessageEnum /*message*/)
{
    // Update puts the fire on the sprite, so it has to come off here whatever state follows.
    get_Sprite().remove_feedback(main_::get_Globals()->buffOnFire);
}

void AirHit::UpdateHitBox()
{
    Character& c = get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    c.hurtBoxHeight = c.MainHurtBoxHeight();
    if (isSmallBounce) c.hurtBoxHeight = c.hurtBoxHeight * game::Config().smallBounceHurtBoxHeightCoef;
    c.hurtBoxOffsetY = Fix();
    // A flying body is at least as wide as the data's air KO width, but never narrower than its
    // normal box.
    c.hurtBoxLeft = c.hurtBoxRight = math::max(c.MainHurtBoxHalfWidth(), data ? data->airKoHurtBoxHalfWidth : Fix());
}

// --- AirLightHit ---

void AirLightHit::BeginState(CharacterStateKind /*previous*/, ChangeStateMessageEnum /*message*/)
{
    Character& c = get_Character();
    c.hitObjectUidList.Clear();
    c.IsTradeHitOrParry = false;
    c._hitId = -1;
    AnimatedSprite& sprite = *c.sprite;
    sprite.PlayAnimation(AnimationEnum::AirHit, Mode::OneShot, sprite.obsoleteFrameDuration, true);
    // Replaces the vertical speed rather than adding to it, so repeated light hits do not build up
    // height.
    c.speed.y = Fix::from_float(obsolete_gameplay_globals::AirLightHitVerticalVelocity);
}

void AirLightHit::Update()
{
    Character& c = get_Character();
    apply_gravity_and_more();
    apply_xy_speed();
    c.update_animation(true);
    // Once the body starts to fall, Jump takes over and resumes at the middle of its own
    // animation, since it sees this state as the previous one.
    if (c.speed.y < Fix()) ChangeState(K::Jump);
}

// --- OnGround ---

void OnGround::play_hit_ground_feedbacks()
{
    Character& c = get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    const bool fat = data && data->isFat;
    GlobalAssetsData& globals = *main_::get_Globals();
    // The tests run from most to least specific: body hit or pending touch-ground hit, slam,
    // bounce, plain landing. BeginState must call this before it lowers the counters or clears the
    // pending hit, as both decide the choice.
    AssetRef_s<FeedbackData>* feedback = fat ? &globals.characterHitGroundFat : &globals.characterHitGround;
    if (c.bodyHitCounter > 0 || c.touchGroundHitHitData)
        feedback = fat ? &globals.characterBounceBodyHitFat : &globals.characterBounceBodyHit;
    else if (c.bounceCounter > 0 && c.slamCounter > 0)
        feedback = fat ? &globals.characterSlammedFat : &globals.characterSlammed;
    else if (c.bounceCounter > 0)
        feedback = fat ? &globals.characterBounceFat : &globals.characterBounce;
    kept_feedbacks::play_once(*feedback, c);
}

void OnGround::set_on_ground(int32_t frames)
{
    // Update counts this down only once the landing animation has finished, so the body lies for
    // the animation plus this many frames.
    stayOnGroundTimer = frames;
    play(get_Sprite(), hitGroundName, Fix());
}

void OnGround::BeginState(CharacterStateKind /*previous*/, ChangeStateMessageEnum /*message*/)
{
    Character& c = get_Character();
    const GameplayConfigData& config = game::Config();
    const std::shared_ptr<CharacterData>& data = c.Data();
    c.TakenHitCounter = 0;
    c.TakenHitInGuardCounter = 0;
    c.gravityCoef = Fix::from_int(1);
    // Only a falling body is put back on the floor; one entering with upward or no vertical speed
    // keeps its height.
    if (c.speed.y < Fix()) c.sprite->position.y = Fix();
    game::state->record_move(c, TrainingMoveEnum::hitGround);
    c.wallBounce = CharacterData::WallBounce_s{};

    // Quick recovery is decided before any feedback, damage or bounce, so a successful one skips
    // them all. Dead or slammed bodies cannot use it.
    if (!c.quickRecoverDeactivated && c.life > Fix() && c.slamCounter <= 0 && c.noQuickRecoverCounter <= 0) {
        bool recovers = false;
        if (auto* player = dynamic_cast<PlayerCharacterController*>(c.controller.get())) {
            // The jump press must be recent and not part of mashing. With windows of 10 and 20,
            // presses 5 and 40 frames ago recover, as they are 35 apart; presses 5 and 12 ago are
            // 7 apart and fail.
            recovers = player->timeSinceLastPressedJump <= config.quickRecoverWindow &&
                       player->timeSinceSecondLastPressedJump - player->timeSinceLastPressedJump >=
                           config.quickRecoverMashingPreventionWindow;
        } else if (data && data->aiQuickRecoverPercentage > 0) {
            // A percentage of 30 recovers about three times in ten; 0 never reaches this line and
            // so draws no random number.
            recovers = game::Random().Next(0, 100) < data->aiQuickRecoverPercentage;
        }
        if (recovers) {
            do_recover(0, false);
            return;
        }
    }
    play_hit_ground_feedbacks();
    if (c.buffFireDamageMultiplier > Fix()) c.land_burning();
    // The local pointer keeps the hit alive after the field is cleared. Clearing it before
    // receive_hit stops the same hit from firing again on a later landing.
    if (const std::shared_ptr<CharacterData::Hit> touch = c.touchGroundHitHitData) {
        contextSourceTeamId = c.touchGroundHitTeamId;
        contextSourcePlayerId = c.touchGroundHitPlayerId;
        contextTouchGroundHit = true;
        const std::shared_ptr<Character> dealer = game::get_character_by_player_id(c.touchGroundHitPlayerId);
        // Character::receive_hit restores this character as the acting one, also on an exception.
        c.touchGroundHitHitData = nullptr;
        c.receive_hit(dealer.get(), touch, c.Position().obsolete_float());
        // The touch-ground hit uses up one bounce, and one slam if any is left; the return then
        // skips the ordinary landing below.
        --c.bounceCounter;
        if (c.slamCounter > 0) --c.slamCounter;
        c.quickRecoverDeactivated = true;
        return;
    }
    play(*c.sprite, hitGroundName, Fix());
    c.body_hit_reset();
    timer = 0;
    isSlamming = false;
    // Holds for as long as the body could lie there; EndState sets the real value when it gets up.
    // A slammed body stays open to hits.
    if (c.slamCounter <= 0) c.invincibleTimer = 9999;
    if (c.bounceCounter > 0) {
        isBouncing = true;
        --c.bounceCounter;
        if (c.slamCounter > 0) {
            isSlamming = true;
            --c.slamCounter;
            // The falling speed is negative, so the negated multiplier turns it upward before the
            // cap: -6 with a multiplier of 0.5 and a cap of 2 gives 3, then 2.
            c.speed.y = math::min(c.speed.y * -config.slamSpeedMultiplier, config.slamSpeedMax);
        } else {
            c.speed.y = math::min(c.speed.y * -config.bounceSpeedMultiplier, config.bounceSpeedMax);
            c.wallBounce = CharacterData::WallBounce_s{};
            c.quickRecoverDeactivated = true;
        }
        // After too long in the air the bounce loses its height: the lift is at most 0.1 whatever
        // was computed above.
        if (c.TimeHitInAirSinceRelaunch > obsolete_gameplay_globals::MinAirReductionTime)
            c.speed.y = math::min(c.Y(), tenth);
        // Limits the size of the speed and keeps its sign, so the body slides on in the direction
        // it was flying.
        c.speed.x = math::clamp_magnitude(c.speed.x * config.bounceHorizontalSpeedMultiplier, config.bounceHorizontalSpeedMax);
    } else {
        isBouncing = false;
        c.IsInExtraDamageModeAfterParry = false;
        c.wallBounce = CharacterData::WallBounce_s{};
        c.speed.x = math::clamp_magnitude(c.speed.x * config.landHorizontalSpeedMultiplier, config.landHorizontalSpeedMax);
    }
    if (c.speed.y < Fix()) c.speed.y = Fix();
}

void OnGround::Update()
{
    Character& c = get_Character();
    AnimatedSprite& sprite = *c.sprite;
    c.update_animation(true);
    // Renewed every frame because the sleeping branch below turns collision off for that frame.
    c.ResetCollidable();
    set_jump_count(1);
    if (!c.doNotIncreaseTimeHitInAirSinceRelaunch) ++c.TimeHitInAirSinceRelaunch;
    if (c.HasBeenHitInAirKO) ++c.AirRecoverTimer;
    // A true result means the state has already changed, so nothing more may touch this one.
    if (handleRecover()) return;
    ++timer;
    if (isBouncing) {
        // BeginState sets the timer to 0 and it rises before this test, so the body leaves the
        // floor on the seventh update. A slam sends no message and gets the full timed reaction.
        if (timer == 7) ChangeState(K::AirHit, isSlamming ? Message::none : Message::smallBounce);
        return;
    }
    apply_ground_friction_and_more();
    apply_xy_speed();
    // A character that sleeps instead of dying loses 1 from its timer per frame and regains full
    // life once it drops below 0: from 2 that is the third frame.
    if (c.SleepOnGroundInsteadOfDying() && c.life <= Fix()) {
        c.BeenGroundHitCount = 0;
        c.Collidable = false;
        c.sleepOnGroundTimer -= 1.0f;
        if (c.sleepOnGroundTimer < 0) c.life_add(c.get_MaxLife() - c.life, UiEventTypeEnum::revive);
    }
    // Here -1 stands for not started; setting 0 starts the timer once and leaves a running one
    // alone.
    if (c.BeenGroundHitCount > 0 && c.life > Fix() && c.autoAirRecoverTimer == -1) c.autoAirRecoverTimer = 0;
    // From here on each finished animation leads to the next: air hit, ground hit, stand up, then
    // control again.
    if (!sprite.finished) return;
    if (is_slot(sprite, AnimationEnum::AirHit)) {
        sprite.PlayAnimation(AnimationEnum::HitGround, Mode::OneShot, sprite.obsoleteFrameDuration, true);
        const int32_t frames = std::max(1, sprite.FrameCount());
        // Shortens long animations to about 15 frames, or 5 for a body hit while down. 30 frames
        // get a duration of 0.5 each; 10 frames stay at the cap of 1.
        sprite.obsoleteFrameDuration = std::min(1.0f, (c.BeenGroundHitCount > 0 ? 5.0f : 15.0f) / static_cast<float>(frames));
        play_hit_ground_feedbacks();
    } else if (is_slot(sprite, AnimationEnum::HitGround)) {
        // The living wait out the timer and then rise. A dead body disappears, unless it is a
        // sleeper, which stays on its last frame until revived above.
        if (c.life > Fix()) {
            if (stayOnGroundTimer > 0) {
                --stayOnGroundTimer;
                return;
            }
            c.bounceCounter = 0;
            c.slamCounter = 0;
            play(sprite, standUpName, Fix());
        } else if (!c.SleepOnGroundInsteadOfDying()) {
            ChangeState(K::Disapear);
        }
    } else if (is_slot(sprite, AnimationEnum::StandUp)) {
        c.reset_common_values();
        if (c.IsPlayer())
            c.untargettableTimer = std::max(c.untargettableTimer, game::Config().untargettableAfterSpawnOrStandupDuration);
        game::state->record_move(c, TrainingMoveEnum::regainControl);
        ChangeState(K::StandWalk);
    }
}

void OnGround::EndState(CharacterStateKind next, ChangeStateMessageEnum message)
{
    Character& c = get_Character();
    // A bounce or a new landing belongs to the same knockdown, so these counters survive it and
    // are cleared only when the body really leaves the ground states.
    if (next != K::AirHit && next != K::OnGround) {
        c.quickRecoverDeactivated = false;
        c.noQuickRecoverCounter = 0;
        c.wallBounceCounter = 0;
        const std::shared_ptr<CharacterData>& data = c.Data();
        if (message == Message::quickRecover) {
            c.didHitOnGroundOnce = false;
        } else if (data && c.IsPlayer()) {
            // Players become invincible after rising; others lose that at once and get protection
            // from grabs, super armor and the separate scripted invincibility instead.
            c.invincibleTimer = data->invincibilityDurationAfterRaising;
        } else if (data) {
            c.invincibleTimer = 0;
            c.canNotBeGrabbedTimer = data->invincibilityDurationAfterRaising;
            c.superArmorTimer = data->invincibilityDurationAfterRaising;
            c.respawnInvincibleTimer = data->scriptedInvincibilityDurationAfterRaising;
        }
    }
    c.ResetCollidable();
}

void OnGround::UpdateHitBox()
{
    Character& c = get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    c.hurtBoxOffsetY = Fix();
    c.hurtBoxLeft = c.hurtBoxRight = c.MainHurtBoxHalfWidth();
    // A body knocked out in the air keeps its standing height here, reduced only during a small
    // bounce, so follow-up hits can still reach it.
    if (c.IsKOInAir()) {
        c.hurtBoxHeight = c.MainHurtBoxHeight();
        if (isBouncing && !isSlamming) c.hurtBoxHeight = c.hurtBoxHeight * game::Config().smallBounceHurtBoxHeightCoef;
        return;
    }
    const Fix ground = data ? data->HitBoxGroundHeight : Fix();
    c.hurtBoxHeight = ground;
    AnimatedSprite& sprite = *c.sprite;
    if (is_slot(sprite, AnimationEnum::StandUp)) {
        const Fix count = Fix::from_int(sprite.FrameCount());
        // The box stays at lying height for the first half and then grows evenly. At frame 15 of
        // 20 the cursor is 0.5, so heights of 0.4 lying and 1.6 standing give 1.0.
        const Fix cursor = math::clamp_and_get_cursor(sprite.frame, count / Fix::from_int(2), count);
        c.hurtBoxHeight = ground + (c.MainHurtBoxHeight() - ground) * cursor;
    }
}
