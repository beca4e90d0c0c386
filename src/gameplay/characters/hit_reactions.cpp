// The pieces hit reception composes: the guard test and the guard break,
// the parry test, the ground reaction and its animation, the knock-back with
// the wall push-back, the hit's payload (bounces, body hit, touch-ground hit,
// wall bounce), the teleport next to the attacker, the return to a depth
// plane, the projectile immunity and the hit's effects. All act on the acting
// character with the hit context of the reception running on this thread.
#include "gameplay/characters/character_state.h"

#include "core/fix_math.h"
#include "core/obsolete_gameplay_globals.h"
#include "gameplay/characters/character.h"
#include "core/exact_cast.h"
#include "gameplay/characters/kept_feedbacks.h"
#include "gameplay/characters/hit_feedback.h"
#include "gameplay/feedback_links.h"
#include "gameplay/game.h"
#include "platform/audio.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"

#include <algorithm>
#include <cmath>

namespace {

using K = CharacterStateKind;

// Threshold for speeds left open in the hit data. apply_horizontal_force compares two of them with
// it, and for juggleHorizontalSpeed a value of exactly -999 takes another path than one below it.
const Fix unset = Fix::from_int(-999);
// Made once: a text made from a literal allocates.
const String brenvikName("Brenvik");
const String hitGroundName("HitGround");
constexpr Fix planeShiftSpeed = obsolete_gameplay_globals::PlaneShiftSpeed;

// Counts of bounces, slams and body strikes from data: a negative count is
// none and a huge one is held to a hundred, so a body always comes to rest.
int32_t data_count(int32_t count) { return std::clamp(count, 0, 100); }

// Zero counts as positive, so a target standing exactly on its source still gets a side.
Fix sign_not_zero(Fix value) { return value < Fix() ? Fix::from_int(-1) : Fix::from_int(1); }

bool is_crouching(K kind)
{
    return kind == K::CrouchHit || kind == K::Crouch || kind == K::CrouchMove || kind == K::CrouchGuard ||
           kind == K::CrouchGuardHit;
}

// Plays a slot of the sprite data from its first frame, once, forward.
void set_slot(AnimatedSprite& sprite, AnimationEnum slot, AnimatedSprite::AnimationMode mode)
{
    sprite.PlayAnimation(slot, mode, sprite.obsoleteFrameDuration, true);
}

}  // namespace

// Low beats a standing guard, Overhead and Air beat a crouching one. While hiLowBlock is set the
// answer is false for every hit, unblockable ones included.
bool CharacterState::BreakGuard(const CharacterData::Hit& hit) const
{
    if (game::Config().hiLowBlock) return false;
    const K k = kind();
    if ((k == K::StandGuard || k == K::StandGuardHit) && hit.HitType == HitTypeEnum::Low) return true;
    if ((k == K::CrouchGuard || k == K::CrouchGuardHit) &&
        (hit.HitType == HitTypeEnum::Overhead || hit.HitType == HitTypeEnum::Air))
        return true;
    // Not limited to the guard states: receive_hit also uses this answer to let an unblockable hit
    // through in states outside its ground list.
    if (hit.IsImbloquable()) return !get_Character().IsLyingDownOrStandingUp();
    return false;
}

// Empties the stamina, turns the body against the push and puts it in a stun: the data's own move
// if it resolves, else StandHit on the floor, or AirHit in the air. It reads contextDirection, so
// it has to run while the hit context is filled, and receive_hit returns right after it.
void CharacterState::GuardBreak()
{
    Character& c = get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    c.set_Stamina(Fix());
    // A timer that is still running is left alone, so a second break does not extend it.
    if (c.staminaBrokenTimer <= 0 && data) c.staminaBrokenTimer = data->staminaBrokenDuration;
    c.IsBrenvik = true;
    ++c.TakenHitInGuardCounter;
    c.DamageTakenForCounter = 0.0f;
    // A push of 1 gives a facing of -1. A context direction of 0 would give no facing at all, so
    // it becomes 1.
    c.change_direction(Fix::from_int(-contextDirection == 0 ? 1 : -contextDirection));
    if (data) kept_feedbacks::play_once(data->brenvikFeedback, c);
    if (c.IsOnFloor()) {
        if (data && !String::IsNullOrEmpty(data->brenvikMoveName)) {
            if (const std::shared_ptr<Move> move = data->get_move(data->brenvikMoveName)) {
                c.state->start_move(move);
                return;
            }
        }
        c.hitFreezeTimer = Fix::from_int(10);
        c.hitStunTimer = data ? data->brenvikDuration : 0;
        AnimatedSprite& sprite = *c.sprite;
        if (sprite.has_animation(brenvikName)) set_slot(sprite, AnimationEnum::Brenvik, AnimatedSprite::AnimationMode::Loop);
        else set_slot(sprite, AnimationEnum::StandHitHigh, AnimatedSprite::AnimationMode::OneShot);
        c.state->ChangeState(K::StandHit);
        return;
    }
    // Leftover counts have to go here, because the next hit's payload takes the larger of its own
    // bounce and slam counts and the ones still stored.
    c.bounceCounter = 0;
    c.slamCounter = 0;
    c.body_hit_reset();
    c.hitFreezeTimer = Fix::from_int(10);
    c.speed.y = game::Config().defaultJuggleVerticalSpeed;
    c.state->ChangeState(K::AirHit);
}

// Looks only at the parry state and the hit. The parry branch of receive_hit asks for more: a
// Character as source and no body strike.
bool CharacterState::check_parry(const CharacterData::Hit& hit) const
{
    return get_Character().parryState != CharacterParryStateEnum::None && hit.CanBeParried();
}

// Chooses the animation first and changes the state last. c.hitStunTimer must already hold this
// hit's stun, since the standing animations are rated by how close their length comes to it.
void CharacterState::change_to_ground_hit_state(const CharacterData::Hit& hit, bool fromBehind)
{
    Character& c = get_Character();
    AnimatedSprite& sprite = *c.sprite;
    const K k = kind();
    if (is_crouching(k)) {
        set_slot(sprite, fromBehind ? AnimationEnum::CrouchHitBack : AnimationEnum::CrouchHit,
                 AnimatedSprite::AnimationMode::OneShot);
    } else if (hit.animation == CharacterData::HitAnimationEnum::groundHit) {
        sprite.set_AnimationName(hitGroundName);
    } else {
        // The best-rated standing reaction; the first met wins a tie.
        const std::shared_ptr<AnimatedSpriteData> data = sprite.Data();
        // Stays -1 when no animation name starts with "StandHit", and animationId then receives
        // -1.
        int32_t best = -1;
        float bestRating = 0;
        List<RatedAnimation_s>& rated = tempAnimList;
        rated.Clear();
        const int32_t count = data && !data->animationArray.is_null() ? data->animationArray.Length() : 0;
        for (int32_t i = 0; i < count; ++i) {
            const std::shared_ptr<AnimatedSpriteData::Animation>& animation = data->animationArray[i];
            if (!animation) continue;
            const std::string_view name = animation->name.view_or_empty();
            if (!name.starts_with("StandHit")) continue;
            // Side outweighs height, and height outweighs length in ordinary cases. For a middle
            // hit from behind with a stun of 20, "StandHitMiddleBack" with 24 frames gets 1000 +
            // 900 - 4 = 1896 and "StandHitHighBack" with 20 frames gets 1000. From the front a
            // "Back" animation earns no bonus but is not excluded either.
            float rating = 0;
            if (fromBehind && name.find("Back") != std::string_view::npos) rating += 1000;
            if (hit.animation == CharacterData::HitAnimationEnum::middle && name.find("Middle") != std::string_view::npos)
                rating += 900;
            if (hit.animation == CharacterData::HitAnimationEnum::high && name.find("High") != std::string_view::npos)
                rating += 900;
            const int32_t frames = animation->runtimeFrameArray.is_null() ? 0 : animation->runtimeFrameArray.Length();
            rating -= static_cast<float>(std::abs(frames - c.hitStunTimer));
            rated.Add(RatedAnimation_s{animation, rating});
            // The test on best admits the first candidate even with a negative rating, such as 10
            // frames against a stun of 30, which gives -20.
            if (best < 0 || rating > bestRating) {
                best = i;
                bestRating = rating;
            }
        }
        rated.Clear();  // the list keeps its storage, not the animations
        sprite.animationId = best;
    }
    // Read before the state changes and handed to the new StandHit below, so a chain of standing
    // hits keeps its grabber and its stun total. receive_hit compares that total with the limit
    // that ends endless combos.
    const std::shared_ptr<Character> grabber = c.GrabSource();
    const int32_t accumulated = c.AccumulatedHitStunTime();
    // Narrower than is_crouching: a body hit out of a crouching guard plays the crouching
    // animation but goes on to StandHit.
    if (k == K::CrouchHit || k == K::Crouch || k == K::CrouchMove) {
        c.state->ChangeState(K::CrouchHit);
        return;
    }
    const std::shared_ptr<CharacterState> next = c.state->ChangeState(K::StandHit);
    if (auto* standHit = dynamic_cast<StandHit*>(next.get())) {
        standHit->grabSourceUid = grabber ? grabber->uid : 0;
        standHit->accumulatedHitStunTime = accumulated;
    }
}

// Works out a magnitude m and a direction d, pushes the attacker back if the target is against a
// wall, then writes d * m * factor to speed.x. Guards pass a factor of one half. The caller's
// `force` makes the new speed replace the old one unconditionally.
void CharacterState::apply_horizontal_force(Fix factor, bool force)
{
    Character& c = get_Character();
    if (!contextHitData) return;
    const CharacterData::Hit& hit = *contextHitData;
    const GameplayConfigData& config = game::Config();
    PhysicalObjectBase* source = contextSource;
    Fix juggle = hit.juggleHorizontalSpeed;
    // Below -999 the juggle speed falls back to the hit's horizontal force, or to the configured
    // default if that is zero. At exactly -999 it stays as it is and fails the test further down,
    // so a knocked-out body takes the plain horizontal force instead.
    if (juggle < unset) juggle = hit.horizontalForce != Fix() ? hit.horizontalForce : config.defaultJuggleHorizontalSpeed;
    Fix m;
    // A body used as a projectile hits with its own speed, and the force in the hit data is not
    // used.
    if (contextBodyHit && source) {
        m = math::abs(source->speed.x);
    } else if (juggle > unset && c.IsKOInAir()) {
        m = juggle;
    } else {
        m = hit.horizontalForce;
        // An airborne target in control gets at least the configured minimum, with the sign kept:
        // with a minimum of 3, a force of -2 becomes -3 and a force of 5 stays 5.
        if (c.IsInControlInAir())
            m = sign_not_zero(hit.horizontalForce) * math::max(math::abs(hit.horizontalForce),
                                                                config.minAirHitInterruptHorizontalSpeed);
    }
    Fix d;
    if (contextBodyHit && source) d = math::sign(source->speed.x);
    else if (hit.exteriorHorizontalForce && source) d = math::sign(c.X() - source->X());
    else d = Fix::from_int(contextDirection);
    const Fix v = d * m * factor;
    // The way the target really goes, needed for the wall test: a negative m pulls, so it flips d,
    // and with no force the push counts as pointing away from the source.
    Fix pushDirection = d;
    if (m < Fix()) pushDirection = -d;
    else if (m == Fix() && source) pushDirection = math::sign(c.X() - source->X());
    // The multiplier applies only to the hit's own value; the configured one is used as it is.
    // Zero switches the push-back off.
    const Fix p = hit.overrideBackToWallPushBackVelocity > unset
                      ? hit.overrideBackToWallPushBackVelocity * config.overrideBackToWallPushBackVelocityMultiplier
                      : config.backToWallPushBackVelocity;
    if (p != Fix()) {
        // A target with a wall behind it has no room, so the attacker is moved the other way: p =
        // 4 and a push of 1 ask for -4. `factor` plays no part, so a guarded hit pushes the
        // attacker back as much as an open one.
        if (auto* attacker = exact_cast<Character>(source); attacker && c.is_back_to_wall(pushDirection))
            attacker->speed.x = math::increase_in_same_direction(attacker->speed.x, -p * pushDirection);
    }
    if (force || config.alwaysSetHorizontalSpeedOnHits) {
        // Without force, a new speed has to be faster or opposite to win: at a speed of 5, a push
        // of 3 is dropped while a push of -3 is taken.
        c.speed.x = v;
    } else if (math::abs(v) > math::abs(c.speed.x) || (v != Fix() && math::sign(v) != math::sign(c.speed.x))) {
        c.speed.x = v;
    }
    // Either the body was already knocked out in the air or this hit launches it. Other targets
    // keep their facing.
    const bool knockedOut = c.IsKOInAir() || (hit.verticalForce * VerticalForceMultiplier() != Fix() &&
                                              hit.knockOutIfVerticalSpeed);
    if (hit.turnCharacterBackToSpeed && knockedOut) {
        if (c.speed.x == Fix()) c.change_direction(Fix::from_int(contextDirection == 0 ? -1 : -contextDirection));
        else c.change_direction(-math::sign(c.speed.x));
    }
}

// Stores what the hit will do later, when the body bounces, strikes others, lands or meets a wall.
// Some values merge with those of earlier hits and others replace them, so check each one before
// changing the order or the rule.
void CharacterState::apply_bounce_freeze_body_hit_touch_ground_hit_wall_bounce_gravity_multiplier()
{
    Character& c = get_Character();
    if (!contextHitData) return;
    const CharacterData::Hit& hit = *contextHitData;
    c.gravityCoef = hit.gravityMultiplier;
    c.hitFreezeTimer = Fix::from_int(hit.hitFreezeDuration);
    const int32_t bounces = data_count(hit.bounceCount);
    const int32_t slams = data_count(hit.slamCount);
    // Slams count as bounces too, so bounceCounter ends no lower than slamCounter. With 1 bounce
    // and 3 slams over stored counts of 0 and 2, both end at 3.
    c.bounceCounter = std::max({bounces, slams, c.bounceCounter, c.slamCounter});
    c.slamCounter = std::max(slams, c.slamCounter);
    c.noQuickRecoverCounter = std::max(hit.noQuickRecoverCounter, c.noQuickRecoverCounter);
    // Replaced, not merged. The team and player stored with it are what receive_hit credits when
    // this body later strikes somebody.
    c.bodyHitCounter = data_count(hit.bodyHitCount);
    c.bodyHitTeamId = contextSourceTeamId;
    c.bodyHitPlayerId = contextSourcePlayerId;
    c.bodyHitHitData = hit.bodyHit;
    // A hit without a touch-ground hit leaves the one stored earlier in place, unlike the wall
    // bounce below.
    if (hit.touchGroundHit) {
        c.touchGroundHitHitData = hit.touchGroundHit;
        c.touchGroundHitTeamId = contextSourceTeamId;
        c.touchGroundHitPlayerId = contextSourcePlayerId;
    }
    // A freeze of 0 means the hit has no wall bounce. The stored one is then cleared, with -1 for
    // nobody, so an earlier hit's bounce does not outlive this hit.
    if (hit.wallBounce.freeze != 0) {
        c.wallBounce = hit.wallBounce;
        c.wallBounceHitTeamId = contextSourceTeamId;
        c.wallBounceHitPlayerId = contextSourcePlayerId;
        c.wallBounceHitPhysicalObjectUid = contextSource ? contextSource->uid : 0;
    } else {
        c.wallBounce = CharacterData::WallBounce_s{};
        c.wallBounceHitTeamId = -1;
        c.wallBounceHitPlayerId = -1;
        c.wallBounceHitPhysicalObjectUid = 0;
    }
}

// Places the target relative to an attacking Character; with other sources it does nothing. The
// two axes are independent, each with its own value for "do not move".
void CharacterState::apply_hit_teleport()
{
    auto* source = exact_cast<Character>(contextSource);
    if (!source || !contextHitData) return;
    const CharacterData::Hit& hit = *contextHitData;
    Character& c = get_Character();
    if (hit.TeleportTargetDistanceX != Fix::MaxValue) {
        const Fix s = sign_not_zero(c.X() - source->X());
        // Adds the facing halves of both hurt boxes, so a distance of 0 makes them touch. With
        // halves of 1, a source at 10 and a distance of 0.5, a target on the right goes to 12.5
        // and one on the left to 7.5.
        const Fix gap = s == Fix::from_int(1) ? source->hurtBoxRight + c.hurtBoxLeft : source->hurtBoxLeft + c.hurtBoxRight;
        c.sprite->position.x = source->X() + s * (gap + hit.TeleportTargetDistanceX);
        game::report_character_moved(c);
    }
    // An infinite or NaN offset leaves the height alone. A finite one counts from the source's
    // height and is held at the floor.
    if (std::isfinite(hit.TeleportTargetOffsetY)) {
        const float height = source->Y().obsolete_float() + hit.TeleportTargetOffsetY;
        c.sprite->position.y = Fix::from_float(std::max(0.0f, height));
    }
}

// Only raises the flag; a hit without the property leaves it as it was.
void CharacterState::apply_projectile_invincibility()
{
    if (contextHitData && contextHitData->makesTargetTemporarilyInvincibleToProjectiles)
        get_Character().invincibleToProjectiles = true;
}

void CharacterState::spawn_particles_and_play_sounds(bool playGotHitFeedback)
{
    Character& c = get_Character();
    if (!contextHitData) return;
    const float direction = static_cast<float>(-contextDirection);
    // A body strike uses one shared feedback at intensity 1. A touch-ground hit plays no impact
    // here, and other hits play their own.
    if (contextBodyHit && !contextTouchGroundHit) {
        AssetRef_s<FeedbackData>& feedback = main_::get_Globals()->hitByBodyHit;
        if (!feedback.IsNull())
            feedback_links::get().playForHit(feedback, &c, contextSource, contextImpactPos, direction, 1.0f, 0.0f, String());
    } else if (!contextTouchGroundHit) {
        hit_feedback::play(*contextHitData, &c, contextSource, direction, contextImpactPos);
    }
    if (playGotHitFeedback) {
        const std::shared_ptr<CharacterData>& data = c.Data();
        // receive_hit asks for this before it calls damages_fury_and_more, so the life tested is
        // the life before that call.
        if (data && !data->gotHitFeedback.IsNull() && context_damages(true) > Fix() && c.life > Fix())
            kept_feedbacks::play_once(data->gotHitFeedback, c);
    }
    if (game::has_view()) audio::set_rtpc("inverse_lose_banked_life", 1.0f, c.uid);
}

// Sets a depth speed towards the source and moves CurrentPlane by at most one step; the position
// itself is not changed here.
void CharacterState::BringBackToPlane()
{
    PhysicalObjectBase* source = contextSource;
    const bool doNotBring = contextHitData && contextHitData->DoNotBringBackToPlane;
    if (game::Config().freeZMovement || doNotBring || !source) return;
    Character& c = get_Character();
    const float mine = c.Z().obsolete_float();
    const float theirs = source->Z().obsolete_float();
    const auto plane = static_cast<int32_t>(c.CurrentPlane);
    const auto sourcePlane = static_cast<int32_t>(source->CurrentPlane);
    if (mine == theirs) {
        c.speed.z = Fix();
    } else if (theirs > mine && theirs >= 0.0f) {
        // A target at depth 0 gets the speed but keeps its plane. Elsewhere the plane goes one
        // step towards the source's, held between 0 and 2.
        if (mine != 0.0f && plane < sourcePlane) c.CurrentPlane = static_cast<CharacterPlane>(std::min(plane + 1, 2));
        c.speed.z = planeShiftSpeed;
    } else if (mine > theirs && theirs <= 0.0f) {
        if (mine != 0.0f && plane > sourcePlane) c.CurrentPlane = static_cast<CharacterPlane>(std::max(plane - 1, 0));
        c.speed.z = -planeShiftSpeed;
    }
}
