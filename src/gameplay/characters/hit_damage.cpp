// What a hit that goes through is worth: score and combo for the player
// behind it, the receiver's life, both fighters' fury, a player's banked
// life, the attacker's weapon wear, and a grab-to-move that turns the hit
// into a grab. Reads the hit context of the reception running on this thread.
#include "gameplay/characters/hit_feedback.h"
#include "gameplay/characters/character_state.h"

#include "core/fix_math.h"
#include "gameplay/characters/character.h"
#include "core/exact_cast.h"
#include "gameplay/characters/kept_feedbacks.h"
#include "gameplay/feedback_links.h"
#include "gameplay/function_context.h"
#include "gameplay/game.h"
#include "gameplay/game_program_links.h"
#include "gameplay/objects/ball_instance.h"
#include "gameplay/objects/damage_instances.h"
#include "gameplay/objects/hazard_instance.h"
#include "gameplay/objects/projectile_instance.h"
#include "platform/audio.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"
#include "schema/pickup_data.h"
#include "schema/survival/survival_config_data.h"
#include "schema/weapon_data.h"

namespace {

// A path of blanks alone counts as no name, like an empty one.
bool names_something(const String& path)
{
    return path.view_or_empty().find_first_not_of(" \t\r\n") != std::string_view::npos;
}

// False for a null source too, since exact_cast passes null through.
bool is_object_source(PhysicalObjectBase* source)
{
    return exact_cast<HazardInstance>(source) || exact_cast<DamageAreaInstance>(source) ||
           exact_cast<ProjectileInstance>(source) || exact_cast<BallInstance>(source);
}

void run_function(const std::shared_ptr<FunctionData>& function, PhysicalObjectBase& source, Character& receiver)
{
    if (!function) return;
    FunctionContext_s context;
    context.sprite = source.sprite.get();
    context.body = &receiver;
    context.character = &receiver;
    function->execute(context);
}

// Score and combo of the hit for the player behind it.
void score_and_combo(Character& receiver, const CharacterData& data, const CharacterData::Hit& hit, Fix damage)
{
    // Runs before the life is taken, because points are capped by the life still there: 30 damage
    // on 12 life is worth 12. In versus the score is all that is counted.
    GameState& game = *game::state;
    PhysicalObjectBase* source = CharacterState::contextSource;
    auto* sourceCharacter = exact_cast<Character>(source);
    if (game::IsVersus()) {
        if (CharacterState::contextSourcePlayerId != -1)
            game.add_score(CharacterState::contextSourcePlayerId, math::closest_int(math::min(damage, receiver.life)),
                           ScoreIncreaseReasonEnum::hitEnemy);
        return;
    }
    if (data.takesNoDamage || receiver.teamId == 0) return;
    const bool fromObject = is_object_source(source);
    // A character spawned by a player earns for that player, in place of the id in the context.
    int32_t player = CharacterState::contextSourcePlayerId;
    if (sourceCharacter && sourceCharacter->spawnedByPlayerId >= 0) player = sourceCharacter->spawnedByPlayerId;
    if (player == -1 && !fromObject) return;
    const int32_t points = math::closest_int(receiver.HasInfiniteLife() ? damage : math::min(damage, receiver.life));
    if (const std::shared_ptr<Character> credited = game::get_character_by_player_id(player)) {
        // The regeneration scales with the capped points: 0.5 on a hit worth 12 gives back 6 life.
        // Banked life comes back through fury moves only.
        const Fix regen = credited->get_buff_amount(SurvivalBuffEnum::lifeRegenNoHeal, false, 1, nullptr);
        if (regen > Fix() && points > 0 && hit.recoverBankedLife)
            credited->life_add(regen * Fix::from_int(points), UiEventTypeEnum::pickupLife);
        const std::shared_ptr<CharacterData::Move>& move = credited->CurrentMoveData();
        if (move && move->isFury) credited->get_back_banked_life(hit, receiver);
    }
    // The combo goes up on damage above zero even if the points round to 0, as with 0.3; the score
    // needs at least one point.
    if (damage > Fix() && data.canEarnScore) game.combo_increase(player, Fix::from_int(std::max(points, 0)));
    if (points > 0 && data.canEarnScore) {
        // Hits by objects pay all players, even when the object has a player behind it.
        if (fromObject) game::add_score_for_all_players(points, ScoreIncreaseReasonEnum::hitEnemy);
        else game.add_score(player, points, ScoreIncreaseReasonEnum::hitEnemy);
    }
}

// Null for a missing array or an id outside it, so -1 can be passed in freely.
PlayerState_s* player_state(int32_t playerId)
{
    Array<PlayerState_s>& players = game::state->playerStateArray;
    if (players.is_null() || playerId < 0 || playerId >= players.Length()) return nullptr;
    return &players[playerId];
}

// The receiver's loss of life (none for a body that takes no damage).
void take_life(Character& receiver, Fix damage)
{
    PhysicalObjectBase* source = CharacterState::contextSource;
    // The kill is recognised before the life is taken, while the old life can still be compared. A
    // body already at zero does not count again, and damage equal to the life does kill.
    if (receiver.IsEnemy() && receiver.life > Fix() && damage >= receiver.life && source) {
        if (exact_cast<BallInstance>(source)) {
            if (game::has_view()) game_program_links::get().setAchievementEveryone("ball_kill");
        } else if (auto* projectile = exact_cast<ProjectileInstance>(source)) {
            ++projectile->enemyKilledCount;
            const std::shared_ptr<ProjectileData> projectileData = projectile->dataRef.get();
            // Equality makes the function run once per projectile: with a count of 3 it runs on
            // the third kill and not on the fourth.
            if (projectileData && projectile->enemyKilledCount == projectileData->enemyKilledCountForFunction)
                run_function(projectileData->enemiesKilledFunction, *source, receiver);
        } else if (auto* hazard = exact_cast<HazardInstance>(source)) {
            if (const std::shared_ptr<HazardData> hazardData = hazard->Data())
                run_function(hazardData->killEnemyFunction, *source, receiver);
        }
    }
    receiver.life_substract(damage, UiEventTypeEnum::gotHit, source);
    // Checked after the loss, so this is for an ally who survived the hit.
    if (CharacterState::ContextHitIsFriendlyFire() && receiver.life > Fix() && !game::IsVersus()) {
        // The player whose hit it was, not everyone at the machine.
        const int32_t hitter = CharacterState::contextSourcePlayerId;
        if (hitter >= 0 && game::has_view()) game_program_links::get().setAchievementForPlayer("hit_ally", hitter);
        if (PlayerState_s* state = player_state(receiver.playerId)) state->bankedLife += damage;
    }
    if (receiver.IsPlayer() && receiver.specialContinualInvincibleTimer > 0)
        if (PlayerState_s* state = player_state(receiver.playerId)) state->bankedLife += damage;
}

// A player hit by a non-player loses its banked life.
void player_hit_by_opponent(Character& receiver, const CharacterData::Hit& hit)
{
    if (receiver.playerId == -1 || receiver.specialContinualInvincibleTimer > 0) return;
    // Outside versus a hit with a player behind it stops here, so the banked life that friendly
    // fire just added is kept. In versus such hits count as an opponent's.
    if (CharacterState::contextSourcePlayerId != -1 && !game::IsVersus()) return;
    receiver.untargettableTimer = std::max(receiver.untargettableTimer, game::Config().untargettableAfterHitDuration);
    // A hit without damage still makes the receiver untargettable, but breaks no combo and leaves
    // the banked life alone.
    if (hit.damages <= Fix()) return;
    game::state->combo_break();
    PlayerState_s* state = player_state(receiver.playerId);
    if (!state) return;
    state->didTakeDamage = true;
    if (state->bankedLife <= Fix()) return;
    state->bankedLife = Fix();
    if (game::has_view()) audio::set_rtpc("inverse_lose_banked_life", 0.0f, receiver.uid);
    kept_feedbacks::play_once(main_::get_Globals()->loseBankedLifeFeedback, receiver);
}

void wear_weapon(Character& attacker, const CharacterData::Hit& hit)
{
    const std::shared_ptr<CharacterData::Move>& move = attacker.CurrentMoveData();
    // Wear needs a player whose current move is a weapon move. A weapon that names another to turn
    // into on hit does not wear here.
    if (!attacker.heldPickup || !move || move->weaponType == WeaponTypeEnum::none ||
        move->weaponType == WeaponTypeEnum::ignore || !attacker.IsPlayer())
        return;
    const std::shared_ptr<PickupData> pickup = attacker.heldPickup->pickupDataRef.get();
    const std::shared_ptr<WeaponData> weapon = pickup ? pickup->weapon : nullptr;
    if (!weapon || !String::IsNullOrEmpty(weapon->transformOnHitToWeapon.Path())) return;
    // The multiplier scales the loss, so a higher one wears the weapon faster. The warning plays
    // on each hit that leaves it below a third: with a maximum of 30, at 9 but not at 10.
    attacker.heldPickup->life -= hit.damageOnWeapon * attacker.WeaponDurabilityMultiplier();
    if (attacker.heldPickup->life < weapon->maxLife / Fix::from_int(3))
        feedback_links::get().playOnAnimatedSprite(main_::get_Globals()->weaponAlmostBroken, attacker.heldPickup.get(),
                                                   1.0f);
}

// The source's elemental bonuses land on the receiver; electric grows with the damage.
void receive_elemental_buffs(Character& receiver, PhysicalObjectBase& source, Fix damage)
{
    const Fix toxic = source.get_buff_amount(SurvivalBuffEnum::toxic, false, 1, nullptr);
    if (toxic > Fix()) receiver.receive_hit_buff_toxic(toxic);
    const Fix fire = source.get_buff_amount(SurvivalBuffEnum::fire, false, 1, nullptr);
    if (fire > Fix()) receiver.receive_hit_buff_fire(fire);
    const Fix electric = source.get_buff_amount(SurvivalBuffEnum::electric, false, 1, nullptr);
    if (electric > Fix()) receiver.receive_hit_buff_electric(electric * damage);
}

// Replaced means that contextHitData now holds another hit, which the caller must run through from
// the start.
enum class GrabOutcome { none, grabbed, replaced };

// The grab a hit names, on its first pass (`second` false) or on the replacement's.
GrabOutcome try_grab(Character& receiver, Character& source, const CharacterData::Hit& hit, bool second)
{
    if (String::IsNullOrEmpty(hit.grabToMove)) return GrabOutcome::none;
    const std::shared_ptr<CharacterData>& sourceData = source.Data();
    std::shared_ptr<CharacterData::Move> move = sourceData ? sourceData->get_move(hit.grabToMove) : nullptr;
    // A grab naming no move stays a plain hit.
    if (!move) return GrabOutcome::none;
    // Super armor refuses the grab, or, for hits that allow it, only armor that cannot be grabbed.
    // A hit that ignores armor overrides the refusal unless the receiver's special invincibility
    // is running.
    bool refused = hit.grabToMoveValidWhenSuperArmorCanBeGrabbed ? !receiver.check_super_armor_can_be_grabbed()
                                                                  : receiver.get_SuperArmor();
    if (hit.ignoresInvincibleAndSuperArmor && receiver.specialContinualInvincibleTimer <= 0) refused = false;
    if (refused) {
        // The replacement hit is taken on the first pass alone; without that limit a replacement
        // that names its own replacement could go on without end.
        if (!hit.grabToMoveSuperArmorHit || second) return GrabOutcome::none;
        CharacterState::contextHitData = hit.grabToMoveSuperArmorHit;
        hit_feedback::play(*hit.grabToMoveSuperArmorHit, &receiver, &source,
                           static_cast<float>(CharacterState::contextDirection), CharacterState::contextImpactPos);
        return GrabOutcome::replaced;
    }
    // A receiver already held is released first. Its old holder's whole list is emptied, which its
    // StandHit reads as the end of the hold.
    if (const std::shared_ptr<Character> holder = receiver.GrabSource()) holder->grabbedCharacterUidList.Clear();
    AssetRef_s<FeedbackData> onSource = hit.grabToMoveOnSourceFeedback;
    kept_feedbacks::play_once(onSource, receiver);
    // Facing the same way means one stands behind the other. If the override names no move, the
    // first one stays.
    if (!String::IsNullOrEmpty(hit.grabToMoveBackOverride) && receiver.get_Direction() == source.get_Direction())
        if (std::shared_ptr<CharacterData::Move> back = sourceData->get_move(hit.grabToMoveBackOverride)) move = back;
    source.do_grab(receiver, move, source.Y() > Fix(), hit.grabToMoveTeleportToGround,
                   hit.grabToMoveOnlyTeleportTargetCharacter, hit.grabToMoveAirGrabTeleportSourceToGround,
                   hit.grabToMoveResetSpeed);
    return GrabOutcome::grabbed;
}

}  // namespace

Fix CharacterState::getFuryMultiplier() { return game::FuryMultiplier; }

void CharacterState::add_fury()
{
    // Fury moves earn no fury for their user. The gain uses the hit's own damages, not the amount
    // worked out for the context: 10 at a multiplier of 1.5 adds 15.
    auto* source = exact_cast<Character>(contextSource);
    if (!source || !contextHitData) return;
    const std::shared_ptr<CharacterData::Move>& move = source->CurrentMoveData();
    if (move && move->isFury) return;
    source->set_Fury(source->fury + contextHitData->damages * getFuryMultiplier());
}

void CharacterState::addDamagesToCounterBar(const CharacterData::Hit& hit)
{
    Character& c = get_Character();
    // An ultra fury hit empties the counter, a fury hit leaves it as it is, and others add their
    // damages if the counter is enabled.
    if (hit.UltraFuryHit) {
        c.DamageTakenForCounter = 0.0f;
    } else if (!hit.FuryHit && game::Config().counter) {
        c.DamageTakenForCounter += hit.damages.obsolete_float();
    }
}

// Returns true only when the hit became a grab. The loop runs at most twice: once for the hit, and
// again if super armor swapped in a replacement, which then pays its own score, damage and fury on
// top of the first.
bool CharacterState::damages_fury_and_more()
{
    Character& receiver = get_Character();
    const std::shared_ptr<CharacterData>& data = receiver.Data();
    if (!data) return false;
    auto* source = exact_cast<Character>(contextSource);
    for (bool second = false;; second = true) {
        if (!contextHitData) return false;
        // This copy keeps the hit alive while try_grab puts another into contextHitData; the
        // reference below would dangle without it.
        const std::shared_ptr<CharacterData::Hit> hitRef = contextHitData;
        const CharacterData::Hit& hit = *hitRef;
        const Fix damage = context_damages(true);
        score_and_combo(receiver, *data, hit, damage);
        // Such a hit takes no life: it names a replacement character, or else fills the life up.
        // At 40 of 100 it adds 60, and a body at zero gets nothing.
        if (IsMasoHit()) {
            if (names_something(data->masoReplaceCharacter.Path())) {
                receiver._replaceCharacter = data->masoReplaceCharacter;
            } else if (receiver.life > Fix()) {
                receiver.life_add(receiver.get_MaxLife() - receiver.life, UiEventTypeEnum::pickupLife);
                kept_feedbacks::play_once(main_::get_Globals()->masoHit, receiver);
            }
        } else if (!data->takesNoDamage) {
            take_life(receiver, damage);
        }
        // Comes after the life is taken, so the bank it clears includes what take_life just added,
        // except in the cases it skips.
        player_hit_by_opponent(receiver, hit);
        add_fury();
        const GameplayConfigData& config = game::Config();
        receiver.set_Fury(receiver.fury + (hit.damages * getFuryMultiplier()) * config.furyGainWhenDamageTakenCoef);
        if (hit.hitFreezeDuration > 100) {
            receiver.IsSpecialLongHitStop = true;
            if (source) source->IsSpecialLongHitStop = true;
        }
        // A body that takes no damage still receives toxic and fire in full; its electric amount
        // is multiplied by zero.
        if (contextSource) receive_elemental_buffs(receiver, *contextSource, data->takesNoDamage ? Fix() : damage);
        // Without a character as source there is no weapon to wear and nobody to grab.
        if (!source) return false;
        source->moveHasHitNotBlocked = true;
        wear_weapon(*source, hit);
        const GrabOutcome grab = try_grab(receiver, *source, hit, second);
        if (grab == GrabOutcome::grabbed) return true;
        if (grab == GrabOutcome::none) return false;
    }
}
