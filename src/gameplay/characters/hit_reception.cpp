// Hit reception: what one landed hit becomes on the acting character. The
// fixed order: the context is filled (impact, direction, team, stance armour),
// then the first branch whose condition holds decides (super armour, parry,
// lying body, dying, standing guard, crouching guard, juggle, light air hit,
// ground hit); every call ends with the context cleared.
#include "gameplay/characters/character_state.h"

#include "core/fix_math.h"
#include "core/utils_log.h"
#include "gameplay/characters/character.h"
#include "core/exact_cast.h"
#include "gameplay/characters/kept_feedbacks.h"
#include "gameplay/feedback_links.h"
#include "gameplay/game.h"
#include "gameplay/game_view_links.h"
#include "platform/audio.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"

#include <algorithm>

namespace {

using K = CharacterStateKind;
using Message = CharacterState::ChangeStateMessageEnum;

// One flag per thread, like the reception it protects: receive_hit refuses a second hit while it
// is set.
thread_local bool receiving = false;

// Marks the reception running and clears the context when it ends, also
// when it ends by an exception.
class ReceptionScope {
public:
    ReceptionScope() { receiving = true; }
    ~ReceptionScope()
    {
        // The body-hit, touch-ground and wall-bounce flags are read by receive_hit but not set
        // there, so they must be in place before the call. Clearing them here keeps them from
        // marking the next hit.
        CharacterState::contextHitData = nullptr;
        CharacterState::contextDirection = 0;
        CharacterState::contextBodyHit = false;
        CharacterState::contextSource = nullptr;
        CharacterState::contextImpactPos = Vec3();
        CharacterState::contextSourceTeamId = -1;
        CharacterState::contextSourcePlayerId = -1;
        CharacterState::contextTouchGroundHit = false;
        CharacterState::contextWallBounceHit = false;
        receiving = false;
    }
    ReceptionScope(const ReceptionScope&) = delete;
    ReceptionScope& operator=(const ReceptionScope&) = delete;
};

int32_t sign_of(Fix value) { return value < Fix() ? -1 : (value > Fix() ? 1 : 0); }
// Zero counts as positive here, whereas sign_of keeps it apart so that receive_hit can tell a body
// at rest.
int32_t sign_not_zero(Fix value) { return value < Fix() ? -1 : 1; }
Fix as_fix(int32_t direction) { return Fix::from_int(direction); }

void face(Character& c, int32_t direction) { c.change_direction(as_fix(direction)); }

// Plays a hit feedback of the context on the acting character.
void play_for_hit(AssetRef_s<FeedbackData>& feedback, Character& c, Character* source)
{
    if (feedback.IsNull()) return;
    feedback_links::get().playForHit(feedback, &c, source, CharacterState::contextImpactPos,
                                     static_cast<float>(CharacterState::contextDirection), 1.0f, 0.0f, String());
}

// A freeze of 100 is still ordinary; from 101 on, both sides are marked.
void long_hit_stop(Character& c, Character* source, const CharacterData::Hit& hit)
{
    if (hit.hitFreezeDuration <= 100) return;
    c.IsSpecialLongHitStop = true;
    if (source) source->IsSpecialLongHitStop = true;
}

// The depth speed after a hit; `bringToPlane` adds the hit's own request.
void plane_rule(const CharacterData::Hit& hit, bool bringToPlane)
{
    Character& c = CharacterState::get_Character();
    if (hit.PlaneShiftForce != 0.0f) {
        c.speed.z = Fix::from_float(hit.PlaneShiftForce);
    } else {
        // A hit box thinner than 0.3 in depth brings the target back to a plane.
        const Fix depth = hit.get_hit_box_half_depth_for_character(CharacterState::contextSourcePlayerId) * Fix::from_int(2);
        if (depth < Fix(19660)) CharacterState::BringBackToPlane();
    }
    // Comes last on purpose: this request can still replace the depth speed that a shift force has
    // just set.
    if (bringToPlane && hit.BringToPlane) CharacterState::BringBackToPlane();
}

}  // namespace

// The configured multiplier times the character's own, for example 1.5 * 0.5 = 0.75. A hit that
// ignores the character's share, or a character without data, leaves the configured 1.5.
Fix CharacterState::VerticalForceMultiplier()
{
    const Fix multiplier = game::Config().hitVerticalForceMultiplier;
    const std::shared_ptr<CharacterData> data = get_Data();
    if (!data || (contextHitData && contextHitData->verticalSpeedIgnoreCharacterMultiplier)) return multiplier;
    return multiplier * data->receivedHitsVerticalForceMultiplier;
}

Fix CharacterState::ContextVerticalForceWithMultiplier()
{
    return contextHitData ? contextHitData->verticalForce * VerticalForceMultiplier() : Fix();
}

// Needs a player on both sides and the same team. A body strike does not count, whoever threw the
// body.
bool CharacterState::ContextHitIsFriendlyFire()
{
    if (contextBodyHit) return false;
    const Character& c = get_Character();
    return c.playerId != -1 && contextSourcePlayerId != -1 && c.teamId == contextSourceTeamId;
}

// Unlike friendly fire this asks for no player ids, only for the data's flag and the same team.
// receive_hit does not lift the target in this case.
bool CharacterState::IsMasoHit()
{
    const std::shared_ptr<CharacterData> data = get_Data();
    return data && data->isMaso && get_Character().teamId == contextSourceTeamId;
}

// receive_hit takes both figures: the plain one is charged to stamina, and the one with super
// armour is compared with life.
Fix CharacterState::context_damages(bool applySuperArmor)
{
    if (!contextHitData) return Fix();
    return game::get_concrete_damages(get_Character(), *contextHitData, contextSource, contextSourceTeamId,
                                      ContextHitIsFriendlyFire(), applySuperArmor);
}

// Fills the context, then runs down the branches; each one returns, so where two conditions hold
// the earlier branch decides. Wherever damages_fury_and_more returns true the reception ends at
// once, and what a branch did before that call stays done.
void CharacterState::receive_hit(PhysicalObjectBase* source, const std::shared_ptr<CharacterData::Hit>& hitRef,
                                 Vec3 impactPos)
{
    if (receiving) {
        // A content function dealing a hit while one is received: the outer
        // reception keeps its own context.
        utils::data_error("receive_hit", "a hit was dealt while another one was being received; it is ignored");
        return;
    }
    if (!hitRef) return;
    // Must come after the nested-call test: made earlier, its destructor would wipe the context of
    // the outer reception on the refused call.
    const ReceptionScope scope;
    const CharacterData::Hit& hit = *hitRef;
    Character& c = get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    Character* sourceCharacter = exact_cast<Character>(source);
    const GameplayConfigData& config = game::Config();
    GlobalAssetsData& globals = *main_::get_Globals();

    // 1-6: the context.
    if (hit.EffectOnTheCharacter) {
        // Only x moves, to the middle of the hurt box; the height and depth of the impact stay.
        // The bottom variant replaces the whole position.
        impactPos.x = (c.hurtBox.min.x.obsolete_float() + c.hurtBox.max.x.obsolete_float()) / 2.0f;
    } else if (hit.EffectOnTheBottomOfTheCharacter) {
        impactPos = c.Position().obsolete_float();
    }
    contextHitData = hitRef;
    contextSource = source;
    contextImpactPos = impactPos;
    if (game::has_view()) audio::set_rtpc("inverse_lose_banked_life", 1.0f, c.uid);
    c.lastHitReceivedSourceUid = source ? source->uid : 0;
    if (sourceCharacter && c.controller) c.controller->on_receive_hit(*sourceCharacter);
    if (contextBodyHit && source) {
        const int32_t s = sign_of(source->speed.x);
        // The struck target goes the way the body was flying; a body without horizontal speed
        // counts as moving in direction 1.
        contextDirection = s == 0 ? 1 : s;
    } else if (source) {
        // An exterior force pushes away from the source, others push the way the source faces.
        // With a source at 5 facing 1 and a target at 3, the first gives -1 and the second gives
        // 1.
        contextDirection = hit.exteriorHorizontalForce ? sign_not_zero(c.X() - source->X())
                                                       : sign_not_zero(source->get_Direction());
    } else if (!contextWallBounceHit) {
        contextDirection = -sign_not_zero(c.get_Direction());
    }
    const int32_t dir = contextDirection;
    // A strike by a thrown body is credited to whoever launched it, from the team and player that
    // the launching hit stored on the body.
    if (contextBodyHit && sourceCharacter) {
        contextSourceTeamId = sourceCharacter->bodyHitTeamId;
        contextSourcePlayerId = sourceCharacter->bodyHitPlayerId;
    } else if (source) {
        contextSourceTeamId = source->teamId;
        contextSourcePlayerId = source->playerId;
        // A source without a player id of its own is credited to the player who spawned it.
        if (contextSourcePlayerId < 0 && sourceCharacter && sourceCharacter->spawnedByPlayerId >= 0)
            contextSourcePlayerId = sourceCharacter->spawnedByPlayerId;
    }
    c.playerIdThatHitMeLast = contextSourcePlayerId;

    // 7: a stance that blocks turns to the source and guards on the floor.
    const K received = kind();
    if (c.StanceData().armor == CharacterData::StanceArmorEnum::blockNoGrab) {
        if (source && received == K::StandWalk) face(c, sign_not_zero(source->X() - c.X()));
        if (c.Y() == Fix()) {
            // A walk always yields to the guard. A move yields only without super armour, so an
            // armoured move carries on to the next branch.
            if (received == K::StandWalk || (received == K::StandMove && !c.get_SuperArmor()))
                c.state->ChangeState(K::StandGuard);
        }
    }

    // 8-10.
    if (c.is_special_hit_on_ground_once(hit)) c.didHitOnGroundOnce = true;
    // Marks of the previous exchange are wiped before the branches run; the parry and ground
    // branches set them again where they apply.
    c.IsTradeHitOrParry = false;
    c._hitId = -1;
    c.LastHitReceivedWasFuryHit = false;
    c.invincibleTimer = 0;
    // Both figures are taken before a branch changes life, stamina or state, so the tests below
    // all work from the same numbers.
    const Fix plainDamage = context_damages(false);
    const Fix armorDamage = context_damages(true);
    const std::shared_ptr<CharacterData::Move>& move = c.CurrentMoveData();

    // 12: super armour.
    if (c.get_SuperArmor() &&
        (!hit.ignoresInvincibleAndSuperArmor || (data && data->noHitCanBreakSuperArmor) ||
         c.specialContinualInvincibleTimer > 0) &&
        armorDamage < c.life) {
        if (damages_fury_and_more()) return;
        // Being equal is enough to break: 30 stamina against 25 damage and a modifier of 5 ends in
        // GuardBreak.
        if (c.stamina <= plainDamage + hit.staminaModifier && !c.IsSuperArmorDoNotAffectStaminaAndTakeDamage()) {
            GuardBreak();
            return;
        }
        if (plainDamage > Fix()) kept_feedbacks::play_once(globals.superArmorReceiveHitFeedback, c);
        // A move whose armour counts as a block sounds like one; otherwise the hit's own effects
        // play, without the got-hit feedback.
        if (move && move->superArmorIsBlock) {
            if (data) play_for_hit(data->blockFeedback, c, sourceCharacter);
        } else {
            spawn_particles_and_play_sounds(false);
        }
        if (sourceCharacter && sourceCharacter->playerId != -1)
            game::state->combo_increase(sourceCharacter->playerId, Fix());
        long_hit_stop(c, sourceCharacter, hit);
        // At least 5 and rounded up: a freeze of 8 with a multiplier of 0.5 gives 4, so 5 is used,
        // while 13 gives 7. The next line keeps a longer freeze that is already running.
        const Fix armourFreeze = math::max(Fix::from_int(5), Fix::from_int(math::ceiling_to_int(
            Fix::from_int(hit.hitFreezeDuration) * config.superArmorHitFreezeMultiplier)));
        c.hitFreezeTimer = math::max(c.hitFreezeTimer, armourFreeze);
        if (!c.IsSuperArmorDoNotAffectStaminaAndTakeDamage()) c.set_Stamina(c.stamina - (plainDamage + hit.staminaModifier));
        c.LastHitReceivedWasInGuard = true;
        if (move && move->superArmorIsBlock && source) face(c, sign_not_zero(source->X() - c.X()));
        // The view is sent the plain damage plus the stamina modifier, not the figure computed
        // with super armour.
        if (data && !data->takesNoDamage && game::has_view())
            game_view_links::get().onObjectLifeChange(c, -(plainDamage + hit.staminaModifier), UiEventTypeEnum::gotHit,
                                                      source);
        return;
    }

    // 13: parry.
    if (c.parryState != CharacterParryStateEnum::None && hit.CanBeParried() && sourceCharacter && !contextBodyHit) {
        c.hitFreezeTimer = Fix::from_int(config.parryHitFreeze);
        c.parryState = CharacterParryStateEnum::HasParried;
        c.IsTradeHitOrParry = true;
        face(c, -dir);
        // Fix holds 1/65536 steps, so 0x28000 is 2.5. Damage of 10 gives 25 and is raised to 40;
        // damage of 20 gives 50.
        const Fix cost = math::max(Fix::from_int(40), plainDamage * Fix(0x28000));
        Character& attacker = *sourceCharacter;
        const std::shared_ptr<CharacterData::Move>& attack = attacker.CurrentMoveData();
        // Three outcomes for the attacker: armour over the whole move with more stamina than the
        // cost pays it and shares the parry freeze; an attacker without a current move is only
        // frozen; the rest get their own freeze, lose their stamina and enter the extra damage
        // mode.
        if (attack && attack->superArmor == SuperArmorEnum::wholeMove && attacker.stamina > cost) {
            attacker.hitFreezeTimer = Fix::from_int(config.parryHitFreeze);
            attacker.set_Stamina(attacker.stamina - cost);
        } else if (!attack) {
            attacker.hitFreezeTimer = Fix::from_int(config.parryHitFreeze);
        } else {
            attacker.hitFreezeTimer = Fix::from_int(config.parryTargetHitFreeze);
            // The minimum with zero empties a positive stamina but does not lift one that is
            // already negative.
            attacker.set_Stamina(math::min(attacker.stamina, Fix()));
            attacker.IsInExtraDamageModeAfterParry = true;
        }
        attacker.IsTradeHitOrParry = true;
        attacker.invincibleTimer = 0;
        attacker.moveHasHitNotBlocked = true;
        play_for_hit(globals.parry, c, sourceCharacter);
        return;
    }

    // 14: a lying body is relaunched.
    if (c.IsLyingDownOrStandingUp()) {
        apply_projectile_invincibility();
        // Hits that trigger invincibility on the ground are counted in a row; another kind, or an
        // ultra fury hit, starts the count again at 0.
        if (hit.TriggerInvincibilityOnGround && !hit.UltraFuryHit) {
            ++c.BeenGroundHitCount;
            c.IsInExtraDamageModeAfterParry = false;
        } else {
            c.BeenGroundHitCount = 0;
        }
        spawn_particles_and_play_sounds(true);
        apply_bounce_freeze_body_hit_touch_ground_hit_wall_bounce_gravity_multiplier();
        // The bounce and freeze payload is already stored at this point, here and in the juggle
        // branch. The light air hit and the ground hit store theirs only after this call.
        if (damages_fury_and_more()) return;
        c.TimeHitInAirSinceRelaunch = 0;
        c.doNotIncreaseTimeHitInAirSinceRelaunch = false;
        apply_horizontal_force(Fix::from_int(1), true);
        const Fix v = hit.verticalForce * VerticalForceMultiplier();
        // A launch upwards or a force of zero gets at least the configured speed, while a downward
        // force is kept. With 3 configured, 0 becomes 3, 5 stays 5 and -2 stays -2.
        c.speed.y = v >= Fix() ? math::max(config.defaultGroundHitVerticalSpeed, v) : v;
        apply_hit_teleport();
        c.state->ChangeState(K::AirHit);
        return;
    }

    // 15: dying standing.
    if (received == K::StandDie) {
        spawn_particles_and_play_sounds(true);
        if (damages_fury_and_more()) return;
        c.hitFreezeTimer = math::max(Fix::from_int(hit.hitFreezeDuration), c.hitFreezeTimer);
        apply_horizontal_force(Fix::from_int(1), true);
        // 6554 is about 0.1, so the vertical speed is above zero even for a hit without lift, and
        // the body enters AirHit rising.
        c.speed.y = math::max(hit.verticalForce * VerticalForceMultiplier(), Fix(6554));
        plane_rule(hit, true);
        c.hitStunTimer = hit.hitStun;
        apply_hit_teleport();
        c.state->ChangeState(K::AirHit);
        return;
    }

    // 16: standing guard (the character's current state, which the stance armour may have changed).
    if ((c.state_is(K::StandGuard) || c.state_is(K::StandGuardHit)) && !BreakGuard(hit)) {
        add_fury();
        const Fix cost = plainDamage + hit.staminaModifier;
        // The guard needs more stamina than the cost: 30 against 30 breaks. A just defend holds
        // whatever the stamina, as long as the hit has no positive stamina modifier.
        const bool holds = c.stamina > cost || (hit.staminaModifier <= Fix() && c.controller && c.controller->JustDefend);
        if (!holds) {
            GuardBreak();
            return;
        }
        ++c.TakenHitInGuardCounter;
        long_hit_stop(c, sourceCharacter, hit);
        const Fix guardFreeze = data ? data->guardHitFreezeMultiplier : Fix::from_int(1);
        const Fix guardStun = data ? data->guardHitStunMultiplier : Fix::from_int(1);
        // The freeze is rounded down and the stun up: a value of 5 with a multiplier of 0.5 gives
        // 2 for the freeze and 3 for the stun.
        c.hitFreezeTimer = math::max(
            c.hitFreezeTimer, Fix::from_int(math::floor_to_int(Fix::from_int(hit.hitFreezeDuration) * guardFreeze)));
        // 0x8000 is one half, so a guarded hit moves the target at half the speed of an open one.
        apply_horizontal_force(Fix(0x8000), true);
        c.hitStunTimer = math::ceiling_to_int(Fix::from_int(hit.hitStun) * guardStun);
        if (data) play_for_hit(data->blockFeedback, c, sourceCharacter);
        // For players the reduction covers the damage but not the modifier: 20 damage at 0.5 with
        // a modifier of 5 takes 15 instead of 25. The test above still asked for more than the
        // full 25.
        const Fix loss = c.IsPlayer() ? plainDamage * config.guardStaminaLossReductionForPlayers + hit.staminaModifier
                                      : plainDamage + hit.staminaModifier;
        c.set_Stamina(c.stamina - loss);
        c.LastHitReceivedWasInGuard = true;
        if (c.IsPlayer()) addDamagesToCounterBar(hit);
        if (contextSourcePlayerId >= 0) game::state->combo_increase(contextSourcePlayerId, Fix());
        c.state->ChangeState(K::StandGuardHit);
        return;
    }

    // 17: crouching guard.
    if ((received == K::CrouchGuard || received == K::CrouchGuardHit) && !BreakGuard(hit)) {
        ++c.TakenHitInGuardCounter;
        add_fury();
        c.hitFreezeTimer = math::max(Fix::from_int(hit.hitFreezeDuration), c.hitFreezeTimer);
        apply_horizontal_force(Fix(0x8000), true);
        const Fix guardStun = data ? data->guardHitStunMultiplier : Fix::from_int(1);
        c.hitStunTimer = math::ceiling_to_int(Fix::from_int(hit.hitStun) * guardStun);
        c.state->ChangeState(K::CrouchGuardHit);
        return;
    }

    // 18: a juggle of a knocked-out body.
    if (c.IsKOInAir()) {
        spawn_particles_and_play_sounds(true);
        apply_projectile_invincibility();
        // An ultra fury hit resets the recovery timers and stops the air time from counting on,
        // after bringing it down to 180 at most: 250 becomes 180 and 90 stays 90.
        if (hit.UltraFuryHit) {
            c.AirRecoverTimer = 0;
            c.autoAirRecoverTimer = -1;
            c.doNotIncreaseTimeHitInAirSinceRelaunch = true;
            c.TimeHitInAirSinceRelaunch = std::min(c.TimeHitInAirSinceRelaunch, 180);
        } else {
            c.doNotIncreaseTimeHitInAirSinceRelaunch = false;
        }
        c.HasBeenHitInAirKO = true;
        apply_bounce_freeze_body_hit_touch_ground_hit_wall_bounce_gravity_multiplier();
        if (damages_fury_and_more()) return;
        // A wall bounce takes the hit's force as it is, and a ground contact keeps the body's own
        // speed, scaled and capped. Only an ordinary juggle goes through the full knock-back with
        // its wall push-back.
        if (contextWallBounceHit) {
            c.speed.x = hit.horizontalForce * as_fix(dir);
        } else if (!contextTouchGroundHit) {
            apply_horizontal_force(Fix::from_int(1), true);
        } else {
            c.speed.x = math::clamp_magnitude(c.speed.x * config.bounceHorizontalSpeedMultiplier,
                                              config.bounceHorizontalSpeedMax);
        }
        plane_rule(hit, false);
        if (contextTouchGroundHit) {
            // The fall is turned into a rebound: -10 with a multiplier of 0.5 gives 5, cut to 4 if
            // that is the maximum. The hit's own vertical speeds can still raise it on the next
            // line.
            const Fix bounce = math::min(c.speed.y * -config.bounceSpeedMultiplier, config.bounceSpeedMax);
            c.speed.y = math::max(bounce, hit.verticalForce, hit.juggleVerticalSpeed);
        } else {
            // The fall is stopped first, so a hit without a juggle speed leaves a falling body at
            // 0 and a rising one at its speed. An enabled juggle speed of 0 stands for the
            // configured default.
            c.speed.y = math::max(c.speed.y, Fix());
            if (hit.juggleVerticalSpeedEnabled) {
                const Fix juggle = hit.juggleVerticalSpeed != Fix() ? hit.juggleVerticalSpeed
                                                                    : config.defaultJuggleVerticalSpeed;
                c.speed.y = juggle * VerticalForceMultiplier();
            }
        }
        // 655 is about 0.01. A body sent up from the floor starts just above it, so its height is
        // no longer zero when AirHit begins.
        if (c.speed.y > Fix() && c.Y() <= Fix()) c.sprite->position.y = Fix(655);
        apply_hit_teleport();
        c.state->ChangeState(K::AirHit, contextTouchGroundHit ? Message::smallBounce : Message::none);
        return;
    }

    // 19: a light hit in the air.
    if (c.IsInControlInAir()) {
        spawn_particles_and_play_sounds(true);
        apply_projectile_invincibility();
        if (damages_fury_and_more()) return;
        // Such a character still takes the effects, the damage call, the push and the depth rule,
        // but no payload, teleport, vertical speed or change of state.
        const bool noReaction = data && data->noReactionFromHits;
        if (!noReaction) apply_bounce_freeze_body_hit_touch_ground_hit_wall_bounce_gravity_multiplier();
        apply_horizontal_force(Fix::from_int(1), true);
        plane_rule(hit, false);
        if (noReaction) return;
        apply_hit_teleport();
        Fix v = ContextVerticalForceWithMultiplier();
        // An air speed above -100 replaces the vertical force; lower values mean the hit has none
        // of its own.
        if (hit.airVerticalSpeed > Fix::from_int(-100)) v = hit.airVerticalSpeed * VerticalForceMultiplier();
        // One of these is enough for the full AirHit. A living player hit without lift gets
        // AirLightHit the first time, and the raised count sends the second such hit to AirHit.
        if ((v != Fix() && hit.knockOutIfVerticalSpeed) || c.AirLightHitCount > 0 || c.life <= Fix() || !c.IsPlayer()) {
            c.speed.y = v;
            c.hitStunTimer = hit.hitStun;
            c.state->ChangeState(K::AirHit);
        } else {
            ++c.AirLightHitCount;
            c.state->ChangeState(K::AirLightHit);
        }
        return;
    }

    // 20: a ground hit; any other state ignores the hit.
    const bool groundState = received == K::StandHit || received == K::StandWalk || received == K::StandMove ||
                             received == K::CrouchHit || received == K::Crouch || received == K::CrouchMove ||
                             received == K::Dash;
    // Broken guards come through here, as do unblockable hits in states missing from the list
    // above.
    if (!groundState && !BreakGuard(hit)) return;
    apply_projectile_invincibility();
    spawn_particles_and_play_sounds(true);
    if (damages_fury_and_more()) return;
    apply_bounce_freeze_body_hit_touch_ground_hit_wall_bounce_gravity_multiplier();
    c.LastHitReceivedWasFuryHit = hit.FuryHit;
    c.LastHitReceivedWasInGuard = false;
    addDamagesToCounterBar(hit);
    apply_horizontal_force(Fix::from_int(1), true);
    // Cleared before plane_rule, which sets a depth speed again only if the hit asks for one.
    c.speed.z = Fix();
    const bool liftable = !(data && (data->canNotBeLiftedFromGround || data->noReactionFromHits)) && !IsMasoHit();
    if (liftable) {
        c.speed.y = ContextVerticalForceWithMultiplier();
        if (c.speed.y > Fix() && c.Y() == Fix()) kept_feedbacks::play_once(globals.launchedInAir, c);
    }
    // Infinite-combo prevention reads the hit in force (a grab's replacement included).
    const CharacterData::Hit& inForce = contextHitData ? *contextHitData : hit;
    // Standing stun gathered over earlier hits. A hit that does not send lifeless bodies into the
    // air starts the total again from 0.
    int32_t stood = 0;
    if (auto* standHit = dynamic_cast<StandHit*>(c.state.get())) {
        if (!inForce.sendInAirWhenNoLife) standHit->accumulatedHitStunTime = 0;
        else stood = standHit->accumulatedHitStunTime;
    }
    // Only for a hit that gave no lift itself: a body out of life, or one that has reached the
    // standing limit, is thrown with the standing death speed. The horizontal part is added only
    // if the knock-back left none.
    if (inForce.sendInAirWhenNoLife && c.speed.y == Fix() &&
        (c.life <= Fix() || stood >= config.maxTimeStandHitBeforeInfinitePrevention)) {
        c.speed.y = config.standDieSpeed.y;
        if (c.speed.x == Fix()) c.speed.x = as_fix(dir) * config.standDieSpeed.x;
    }
    plane_rule(hit, true);
    // Effects, damage call and push have been applied by now; only the stun, the teleport and the
    // reaction state are skipped.
    if (data && data->noReactionFromHits) return;
    c.hitStunTimer = hit.hitStun;
    apply_hit_teleport();
    const bool canLift = !(data && data->canNotBeLiftedFromGround);
    // Checked again because the launch above can set a vertical speed on a body that cannot be
    // lifted. That body, and one hit without the knock-out flag, takes the ground reaction
    // instead.
    if (c.speed.y != Fix() && canLift && hit.knockOutIfVerticalSpeed) {
        c.state->ChangeState(K::AirHit);
    } else {
        // Facing the same way as the push means the blow came from the back: facing 1 and pushed
        // towards 1 is from behind, facing -1 is from the front.
        const bool fromBehind = sign_not_zero(c.get_Direction()) == dir;
        c.state->change_to_ground_hit_state(hit, fromBehind);
    }
}
