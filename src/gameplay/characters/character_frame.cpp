// The character's spawning construction and its frame: timers, stamina,
// definition events, hit stop, controller, state, depth movement and the
// hurt box. The stages run in one fixed order (update_state reads as that
// order); a frame allocates nothing unless its state changes.
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_hurt_box_depth.h"
#include "gameplay/characters/frame_room.h"

#include "gameplay/characters/kept_feedbacks.h"
#include "gameplay/function_context.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/world_collision.h"
#include "persistence/asset_cache.h"
#include "persistence/type_of.h"
#include "gameplay/survival/survival_bonuses.h"
#include "schema/global_assets_data.h"
#include "schema/level_data.h"
#include "schema/main_root_content.h"

#include <algorithm>

namespace {

// Made once: a text made from a literal allocates.
const String panicName("Panic");

GlobalAssetsData& globals() { return *main_::get_Globals(); }

// Stops at 0 and leaves a negative value alone: 3 gives 2, 0 gives 0, -1 gives -1.
int32_t count_down(int32_t timer) { return timer > 0 ? timer - 1 : timer; }

}  // namespace

// Builds the character as the acting one, so that code run on the way finds it in game::character,
// and puts the previous acting character back at the end. It joins game::Characters() only once
// its state, life and stamina are set, so no loop over that list meets it half built.
std::shared_ptr<Character> Character::spawn(AssetRef_s<CharacterData> data, int32_t playerId, FixVec3 position,
                                            int32_t spawnerId, uint8_t stance, Fix overrideMaxLife,
                                            const std::shared_ptr<MetaGameConfigData::AlternateSkin>& skin)
{
    const std::shared_ptr<Character> previous = game::character;
    auto character = std::make_shared<Character>();
    game::character = character;
    character->spawnerId = spawnerId;
    character->stanceId = stance;
    character->overrideMaxLife = overrideMaxLife;
    character->reset_frame_state();
    character->playerId = playerId;
    character->dataRef = data;
    character->uid = game::get_new_physical_object_uid();
    const std::shared_ptr<CharacterData> definition = data.get();
    character->sprite = std::make_shared<AnimatedSprite>(
        skin ? skin->skin.Path() : (definition ? definition->spriteDataRef.Path() : String()));
    if (skin) character->portraitOverride = skin->portrait;
    if (playerId < 0) {
        character->controller = std::make_shared<AiCharacterController>();
    } else {
        auto controller = std::make_shared<PlayerCharacterController>();
        controller->init();
        character->controller = controller;
    }
    character->CurrentPlane = static_cast<CharacterPlane>(game::get_clothest_plane_id(position.z.obsolete_float()));
    character->init_position(position);
    character->life = character->get_MaxLife();
    const bool underground = position.y < Fix();
    // Every state it may enter, its token flags and the room for what its
    // sweeps meet are made now, so its frames make none.
    make_frame_room(*character);
    character->lastFrameCollisionList = List<ContactPoint_s>::make(game::sweepContactRoom);
    character->state = character->_spareStates.take(underground ? CharacterStateKind::Jump : CharacterStateKind::StandWalk);
    // Set after the state is taken but before it begins, so BeginState already finds the character
    // marked as spawning from under the ground.
    if (underground) character->undergroundMode = UndergroundModeEnum::spawning;
    character->state->BeginState(CharacterStateKind::none, CharacterState::ChangeStateMessageEnum::none);
    if (definition) {
        character->set_Stamina(definition->maxStamina);
        // auto_destruct counts a duration above 0 down, leaves the character alone at 0, and
        // treats -1 as already due.
        character->autoDestructTimer = definition->durationBeforeAutoDestruct;
    }
    game::Characters().Add(character);
    if (character->sprite->dataRef.get()) character->sprite->play_animation_scaled(
        Fix::from_int(-1), String(), 0, AnimatedSprite::AnimationMode::Loop, true, true, Fix());
    game::character = previous;
    return character;
}

// Puts back values that stand for nothing set: -1 for the hit ids, Fix::MinValue for the auto-goto
// position, and Fix::MaxValue for the jump distance, which no distance can exceed. spawn calls it
// before the character gets its data, state or controller.
void Character::reset_frame_state()
{
    _hitId = -1;
    _throwHitId = -1;
    _index = 0;
    _autoGotoPosition = FixVec2(Fix::MinValue, Fix::MinValue);
    _autoGotoDirection = Fix();
    _autoGotoJumpMinDistance = Fix::MaxValue;
    _replaceCharacter = AssetRef_s<CharacterData>();
    _toxicDamageTaken = Fix();
    _hitBox = FixBoundingBox3d_s();
    _objectHitThisFrameList.Clear();
    _characterThatParriedSelfThisFrameList.Clear();
}

// A spawned timeline holds every character still. Otherwise uid 0 means no restriction, and
// another value lets that one character run: with 7 set, only the character of uid 7 gets true.
bool Character::get_ShouldBeUpdated() const
{
    const GameState& game = *game::state;
    if (!String::IsNullOrEmpty(game.spawnedTimelineRef.Path())) return false;
    return game.onlyCharacterToUpdateUid == 0 || game.onlyCharacterToUpdateUid == uid;
}

namespace {

// The steps of the frame, in their order; each reads and writes the acting character.
struct Frame {
    Character& c;
    // A share taken once: the steps of one frame all read the same definition, and it lives until
    // the frame ends even if the character's dataRef is changed midway.
    const std::shared_ptr<CharacterData> data;
    const GameplayConfigData& config = game::Config();
    GlobalAssetsData& global = globals();

    void spawn_protection_and_kept_feedbacks()
    {
        c.hasJustRecovered = false;
        if (c.isSpawnInvincible) c.update_spawn_invincibility();
        kept_feedbacks::keep_while(*c.sprite, global.deadCharacter, c.life <= Fix());
        kept_feedbacks::keep_while(*c.sprite, global.allyGrabFx, c.IsPlayer() && c.is_ally_grab_button_held());
        // Players' attacks pass through an enemy until it has been seen.
        if (!c.hasEnteredTheScreenOnce && c.is_hurt_box_in_camera()) c.hasEnteredTheScreenOnce = true;
        c.sprite->update_effects();
        if (data && c.life > Fix()) kept_feedbacks::keep_while(*c.sprite, data->permanentFeedback, true);
    }

    // Runs before skip_counter and before the hit stop test, so these timers go on in skipped and
    // frozen frames. The timers in state_update do not.
    void plain_countdowns()
    {
        c.canNotGrabTimer = count_down(c.canNotGrabTimer);
        c.canNotBeGrabbedTimer = count_down(c.canNotBeGrabbedTimer);
        c.canNotDropPickupTimer = count_down(c.canNotDropPickupTimer);
        c.toxicSlowdownTimer = count_down(c.toxicSlowdownTimer);
        if (game::state->onlyCharacterToUpdateUid == 0)
            c.specialContinualInvincibleTimer = count_down(c.specialContinualInvincibleTimer);
        // Above the boss duration the timer holds still: such a character waits for a script.
        if (c.spawnStaticInvincibleTimer > 0 && c.spawnStaticInvincibleTimer <= config.spawnStaticInvincibleBossDuration) {
            // The boss duration itself still counts: if it were 300, a timer of 300 would run down
            // and one of 301 would stay.
            --c.spawnStaticInvincibleTimer;
            // The end of the appearance plays so that it finishes as the timer does.
            if (c.spawnStaticInvincibleTimer == spawn_end_lead_frames()) kept_feedbacks::play_once(global.survivalSpawnEnd, c);
        }
        // Poison stops counting at 0 life. A timer of 120 gives up to 120 frames of damage, one
        // call each; without a survival configuration the timer and the feedback run on but no
        // damage is dealt.
        if (c.toxicByBuffTimer > 0 && c.life > Fix()) {
            --c.toxicByBuffTimer;
            kept_feedbacks::keep_while(*c.sprite, global.toxicCharacter, true);
            if (const SurvivalConfigData* survival = survival::bonus_configuration())
                c.receive_toxic_damage(survival->toxicDamagePerFrame);
        }
        // This timer and the next are held, not cleared, in the states they leave out, so their
        // protection is not used up while the character is stunned or down.
        if (!c.IsInVariousHitStun()) c.untargettableTimer = count_down(c.untargettableTimer);
        if (!c.state_is(CharacterStateKind::AirHit) && !c.state_is(CharacterStateKind::OnGround))
            c.immuneToHazardsContinuousHitsTimer = count_down(c.immuneToHazardsContinuousHitsTimer);
    }

    void stamina()
    {
        if (!data) return;
        if (c.staminaBrokenTimer > 0) {
            // The broken phase, the delay and the regeneration exclude one another. Holding the
            // delay at 0 here means that regeneration starts on the frame after the break ends.
            c.staminaTimer = 0;
            if (--c.staminaBrokenTimer == 0 && data->staminaFullAfterBroken) c.set_Stamina(data->maxStamina);
        } else if (c.staminaTimer > 0) {
            --c.staminaTimer;
        } else {
            const bool guarding = c.state_is(CharacterStateKind::StandGuard) || c.state_is(CharacterStateKind::StandGuardHit);
            const Fix rate = guarding ? config.staminaRegenerationPerFrameInGuard : config.staminaRegenerationPerFrame;
            c.set_Stamina(c.stamina + rate * data->staminaRegenerationSpeedMultiplier * c.staminaRegenSpeedMultiplier);
        }
    }

    void definition_events()
    {
        if (!data || data->eventArray.is_null()) return;
        const int32_t count = data->eventArray.Length();
        // Flags belong to events by index. When the count differs, the flags of the shared indices
        // are carried over, so 2 flags met by 3 events keep their places. Reordering the events of
        // a definition would pair stored flags with other events.
        if (c.eventTriggeredArray.is_null() || c.eventTriggeredArray.Length() != count) {
            Array<bool> resized(count);
            for (int32_t i = 0; i < count && !c.eventTriggeredArray.is_null() && i < c.eventTriggeredArray.Length(); ++i)
                resized[i] = c.eventTriggeredArray[i];
            c.eventTriggeredArray = resized;
        }
        for (int32_t i = 0; i < count; ++i) {
            const std::shared_ptr<CharacterData::Event>& event = data->eventArray[i];
            if (!event || !event->condition || (event->once && c.eventTriggeredArray[i])) continue;
            FunctionContext_s condition = FunctionContext_s::of_character(c);
            event->condition->execute(condition);
            if (condition.result != FunctionResultEnum::positive) continue;
            // Marked before the action runs, and even when there is none, so a once event is
            // finished as soon as its condition holds.
            c.eventTriggeredArray[i] = true;
            if (!event->action) continue;
            FunctionContext_s action = FunctionContext_s::of_character(c);
            event->action->execute(action);
        }
    }

    // False when the frame is skipped from here.
    bool skip_counter()
    {
        // A counter at 0 rises to 1 and the frame runs. Set to -3, it goes to -2, -1 and 0, which
        // skips three frames, and the fourth runs.
        if (++c.updateSkipCounter <= 0) return false;
        c.updateSkipCounter = 0;
        return true;
    }

    // The frames before the end of a spawn at which "survivalSpawnEnd" starts:
    // its duration in whole frames; none without the feedback.
    int32_t spawn_end_lead_frames() const
    {
        // A frame never loads an asset: a feedback the game has not loaded plays nothing.
        if (!asset_cache::contains_asset(global.survivalSpawnEnd.Path(), type_of<FeedbackData>())) return -1;
        const std::shared_ptr<FeedbackData> feedback = global.survivalSpawnEnd.get();
        // A feedback of 0.75 seconds gives 45 frames, and a fraction of a frame is dropped. -1
        // stands for none: the timer compared with it is at least 0 at that point, so the two
        // never match.
        return feedback ? static_cast<int32_t>(feedback->Duration() * 60.0f) : -1;
    }

    bool shows_super_armor() const
    {
        if (!c.get_SuperArmor() || c.Invincible() || c.IsPlayer() || game::state->mode != GameSessionModeEnum::gameplay)
            return false;
        if (c.StanceData().armor == CharacterData::StanceArmorEnum::blockNoGrab) return false;
        if (!data || !data->canShowSuperArmorFeedback) return false;
        const std::shared_ptr<CharacterData::Move>& move = c.CurrentMoveData();
        return !move || move->superArmorEffect;
    }

    void hit_stop_flags_and_status_feedbacks()
    {
        if (c.hitFreezeTimer <= Fix()) c.IsSpecialLongHitStop = false;
        kept_feedbacks::keep_while(*c.sprite, global.invincibleFeedback,
                                   c.Invincible() && !c.IsScriptedInvincible() && !c.IsPlayer() && c.StateIsControllable());
        kept_feedbacks::keep_while(*c.sprite, global.superArmorFeedback, shows_super_armor());
        // The timer splits the two feedbacks: 181 and up shows the lasting one, 1 to 180 the
        // ending one and 0 neither, so they never overlap.
        kept_feedbacks::keep_while(*c.sprite, global.specialContinualInvincible, c.specialContinualInvincibleTimer >= 181);
        kept_feedbacks::keep_while(*c.sprite, global.specialContinualInvincibleEnd,
                                   c.specialContinualInvincibleTimer >= 1 && c.specialContinualInvincibleTimer <= 180);
        if (c.fury >= config.furyMax) kept_feedbacks::play_once(global.fullRageContinuousEffect, c);
        // Burning holds its time while the character is in AirHit. When it runs out the multiplier
        // returns to 0, so the next fire hit, which replaces only a smaller multiplier, can set
        // its own.
        if (c.buffFireTimer > 0 && !c.state_is(CharacterStateKind::AirHit))
            if (--c.buffFireTimer == 0) c.buffFireDamageMultiplier = Fix();
    }

    // True when the character asks to be removed and the frame ends.
    bool auto_destruct()
    {
        // A timer of 1 drops to 0 and becomes -1, which means due. It stays at -1 until the
        // character is in StandWalk or Jump, so the removal waits out any other state. A timer
        // that starts at 0 does not come due.
        if (c.autoDestructTimer > 0 && --c.autoDestructTimer == 0) c.autoDestructTimer = -1;
        if (c.autoDestructTimer != -1) return false;
        if (!c.state_is(CharacterStateKind::StandWalk) && !c.state_is(CharacterStateKind::Jump)) return false;
        PhysicalObjectBase::contextIsDestroyed = true;
        return true;
    }

    void controller_and_life_rules()
    {
        if (c.Y() <= Fix()) c.AirLightHitCount = 0;
        if (c.HasInfiniteLife()) c.life = c.get_MaxLife();
        if (c.spawnStaticInvincibleTimer <= 0 && !c.IsShowroomSpawnerDummy() && !c.IsTrainingDummyWithoutAi() && c.controller)
            c.controller->update();
        if (c.life < config.characterExplosionLifeThreshold && !c.SleepOnGroundInsteadOfDying()) {
            // The flag does not end the frame: the remaining steps still run for this character,
            // and update_state then leaves out update_held_weapon.
            PhysicalObjectBase::contextIsDestroyed = true;
            for (const std::shared_ptr<Character>& other : game::Characters())
                if (other->SleepOnGroundInsteadOfDying() && other->life <= Fix() && other->sleepOnGroundTimer > 0)
                    other->sleepOnGroundTimer = 0;
        }
        c.set_Fury(c.fury);
        if (!c.state_is(CharacterStateKind::AirHit) && !c.state_is(CharacterStateKind::OnGround) && c.invincibleTimer <= 0)
            c.invincibleToProjectiles = false;
        if (c.IsBodyHit()) {
            const bool burning = c.bodyHitHitData && c.bodyHitHitData->bodyHitCount > 0;
            kept_feedbacks::play_once(burning ? global.bodyHitFireFeedback : global.bodyHitFeedback, c);
        }
    }

    void counter_gauge()
    {
        c.CanCounter = false;
        if (c.state_is(CharacterStateKind::StandHit) || c.state_is(CharacterStateKind::StandGuardHit))
            c.DamageTakenForCounterResetTimer = 30;
        if (c.state_is(CharacterStateKind::StandGuard)) {
            // After a hit sets 30, thirty frames in guard bring the timer to 0 and the 31st starts
            // the decrease. Outside StandGuard the gauge decreases on every frame that gets here
            // and the timer is not counted.
            if (--c.DamageTakenForCounterResetTimer < 0) c.decrease_damage_taken_for_counter();
        } else {
            c.decrease_damage_taken_for_counter();
        }
        if (!data || c.DamageTakenForCounter < data->DamagesForCounter) return;
        c.CanCounter = true;
        const MoveConditionEnum button = c.controller ? c.controller->AttackButton : MoveConditionEnum::None;
        // Players have to press for the counter; other characters launch it as soon as the gauge
        // is full. The button is read after the controller's step, so a press takes effect in the
        // frame it is decoded.
        if (button == MoveConditionEnum::pressB || button == MoveConditionEnum::furyB || !c.IsPlayer()) {
            c.CanCounter = false;
            c.DamageTakenForCounter = 0;
            c.hitFreezeTimer = Fix();
            // No data names a counter move: starting none does nothing.
            if (const std::shared_ptr<CharacterState> current = c.state) current->start_move(data->CounterMove);
        }
    }

    // The state's part of the frame: its freeze update in hit stop, else the
    // timers, its update and the depth movement.
    void state_update()
    {
        // The state object runs to the end of its step even once it has changed the character's state.
        const std::shared_ptr<CharacterState> current = c.state;
        // A hit stop of 5 gives five frames of freeze_update, and the sixth updates normally. The
        // timers further down, invincibility among them, hold still meanwhile, as does the depth
        // movement.
        if (c.hitFreezeTimer > Fix()) {
            c.hitFreezeTimer -= Fix::from_int(1);
            if (current) current->freeze_update();
            return;
        }
        // Past the hit stop the timer keeps falling, -1, -2 and so on, and so tells how long ago
        // it ended. The floor keeps it from wrapping round below Fix::MinValue.
        if (c.hitFreezeTimer > Fix::MinValue + Fix::from_int(1)) c.hitFreezeTimer -= Fix::from_int(1);
        else c.hitFreezeTimer = Fix::MinValue;
        c.invincibleTimer = count_down(c.invincibleTimer);
        c.ultraInvincibleTimer = count_down(c.ultraInvincibleTimer);
        c.superArmorTimer = count_down(c.superArmorTimer);
        c.respawnInvincibleTimer = count_down(c.respawnInvincibleTimer);
        c.moveAwayFromDepthTimer = count_down(c.moveAwayFromDepthTimer);
        c.moveAwayFromDepthDeactivatedTimer = count_down(c.moveAwayFromDepthDeactivatedTimer);
        if (c.parryState == CharacterParryStateEnum::HasParried) {
            c.parryState = CharacterParryStateEnum::None;
            // The follow-up id is taken and cleared before the state changes, so it is used once.
            // The move starts on the state that ChangeState returns, not on current, which is the
            // one being left.
            const int32_t followUp = c.afterParryMoveId;
            c.afterParryMoveId = -1;
            if (current) {
                const std::shared_ptr<CharacterState> standing = current->ChangeState(CharacterStateKind::StandWalk);
                if (followUp >= 0 && data && standing) standing->start_move(data->get_move_by_clamped_id(followUp));
            }
        }
        // A controllable character at 0 life dies standing.
        if (c.state && !c.isScriptControlled) {
            // Read again because the parry above may have replaced the state; the local share
            // keeps this one alive while its update changes the character's state.
            const std::shared_ptr<CharacterState> running = c.state;
            if (c.life > Fix() || !c.StateIsControllable()) running->Update();
            else running->do_stand_die();
        }
        c.sprite->position.z += c.speed.z;
    }

    void hurt_box_parameters()
    {
        // A character read without a state (a damaged dump) keeps its last parameters.
        if (c.state) c.state->UpdateHitBox();
        // The scale is multiplied in place, so it relies on UpdateHitBox having just written
        // unscaled values. Scaling ahead of that call would be overwritten, and scaling the same
        // values twice would compound.
        const FixVec2 scale = c.get_Scale();
        c.hurtBoxHeight = c.hurtBoxHeight * scale.y;
        c.hurtBoxOffsetY = c.hurtBoxOffsetY * scale.y;
        c.hurtBoxLeft = c.hurtBoxLeft * scale.x;
        c.hurtBoxRight = c.hurtBoxRight * scale.x;
    }
};

}  // namespace

void Character::update_state()
{
    Frame frame{*this, Data()};
    frame.spawn_protection_and_kept_feedbacks();
    frame.plain_countdowns();
    frame.stamina();
    frame.definition_events();
    if (frame.skip_counter()) {
        frame.hit_stop_flags_and_status_feedbacks();
        if (!frame.auto_destruct()) {
            frame.controller_and_life_rules();
            frame.counter_gauge();
            frame.state_update();
            frame.hurt_box_parameters();
        }
        if (!PhysicalObjectBase::contextIsDestroyed) update_held_weapon();
    }
    // Leaves no acting character, where spawn and update_panic put the former one back, so code
    // that runs after this call cannot count on game::character.
    game::character = nullptr;
}

void Character::update_hurt_box() { hurtBox = hurt_box_at(Position(), hurt_box_depth(game::Config())); }

Character::HurtBoxDepth Character::walking_player_hurt_box_depth(HurtBoxDepth depth)
{
    if (!controller || controller->analogStickDirection.y == Fix()) return depth;
    const String& animation = sprite->AnimationName();
    // With a half depth of 8, walking gives a half of 4 and a shift of 4 for a negative stick y,
    // or -4 for a positive one. A stick y of 0 has already returned.
    if (CharacterState::is_walk_animation(animation) || animation.view_or_empty() == "Turn") {
        depth.half = depth.half / Fix::from_int(2);
        depth.shift = controller->analogStickDirection.y <= Fix() ? depth.half : -depth.half;
    }
    return depth;
}

void Character::update_panic()
{
    if (!state_is(CharacterStateKind::StandWalk) || !sprite->has_animation(panicName)) return;
    const std::shared_ptr<Character> previous = game::character;
    // Started only when it is not already playing, so that repeated calls let the loop run on.
    if (sprite->AnimationName().view_or_empty() != "Panic")
        sprite->play_animation(panicName, -1, AnimatedSprite::AnimationMode::Loop, true, true, Fix());
    update_animation(true);
    game::character = previous;
}
