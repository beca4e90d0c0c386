#pragma once
// Character: the run-time fighter of a player or an enemy, kind 5 of
// PhysicalObjectBase, built from a CharacterData definition. It owns its
// controller (the frame's intents), its current state object, its held
// pickup, and the bookkeeping of timers, stamina, fury, hits, grabs and
// buffs; it refers to other objects only by uid.
//
// A character made without arguments (as a reader makes it) holds the
// constant initial values below; the spawning construction fills in the
// rest from its definition. Stored form: the kind part under field 5 (the
// members below), then the physical-object members; a held pickup of
// another sprite kind, or a stanceId above 255, fails to read. Main thread,
// with the game state.

#include "core/array.h"
#include "core/fix.h"
#include "core/fix_bounding_box2d.h"
#include "core/fix_bounding_box3d.h"
#include "core/list.h"
#include "core/vec3.h"
#include "gameplay/characters/character_controller.h"
#include "gameplay/characters/character_state.h"
#include "gameplay/characters/spare_states.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/physical_object_base.h"
#include "gameplay/resolved_asset.h"
#include "schema/ai_token_enum.h"
#include "schema/level_object.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/character_data.h"
#include "schema/character_enums.h"
#include "schema/meta_game_config_data.h"
#include "schema/sprite_data.h"

#include <cstdint>
#include <memory>

class SurvivalBonus;

class Character final : public PhysicalObjectBase {
public:
    // The spawning construction: a character of `data` for `playerId` (-1 for
    // none) at `position`, with its uid, sprite (the skin's, else the
    // definition's), controller (a player's, initialised, or an AI's), life
    // at its maximum and its first state, appended to the active level's
    // characters. The facade's acting character is restored afterwards.
    static std::shared_ptr<Character> spawn(AssetRef_s<CharacterData> data, int32_t playerId, FixVec3 position,
                                            int32_t spawnerId, uint8_t stance, Fix overrideMaxLife,
                                            const std::shared_ptr<MetaGameConfigData::AlternateSkin>& skin);

    // Clears the per-frame scratch below.
    void reset_frame_state();
    // The character's frame (timers, stamina, events, hit stop, controller,
    // state, depth movement, hurt-box parameters); it may set
    // contextIsDestroyed. The acting character is cleared at the end.
    void update_state();
    // Rebuilds `hurtBox` around the position.
    void update_hurt_box();
    // What the hurt box takes from the character apart from its position:
    // its half depth and its shift along z as the character stands now.
    struct HurtBoxDepth {
        Fix half;
        Fix shift;
    };
    // Inline (gameplay/characters/character_hurt_box_depth.h): the
    // background pass asks it of every character at every frame.
    inline HurtBoxDepth hurt_box_depth(const GameplayConfigData& config);
    // The hurt box update_hurt_box makes with the character at `p`.
    FixBoundingBox3d_s hurt_box_at(FixVec3 p, HurtBoxDepth depth) const
    {
        FixBoundingBox3d_s box;
        box.min = FixVec3(p.x - hurtBoxLeft, p.y + hurtBoxOffsetY, p.z + depth.shift - depth.half);
        box.max = FixVec3(p.x + hurtBoxRight, p.y + hurtBoxOffsetY + hurtBoxHeight, p.z + depth.shift + depth.half);
        return box;
    }
    // Spawn protection (isSpawnInvincible, with the global "spawnInvincible"
    // feedback on the sprite) while the character does not stand on free
    // ground: inside an active walkable zone and outside every active
    // collision zone. Taken by a newcomer off free ground; ended by the
    // frame once it stands on it.
    void update_spawn_invincibility();
    // Plays "Panic" while standing, when the sprite has it.
    void update_panic();

    // --- Definition, life, stamina and fury ---
    // The resolved definition, or none for a missing asset.
    const std::shared_ptr<CharacterData>& Data() const;
    // Element currentMoveId of the definition's moves; none for -1 or an id
    // beyond them (a game dump may carry one).
    const std::shared_ptr<CharacterData::Move>& CurrentMoveData() const;
    Fix Stamina() const { return stamina; }
    // Always the maximum with alwaysMaxStamina; a loss restarts the
    // regeneration delay and may go below 0; a gain is capped and, once
    // above 0, ends a guard break.
    void set_Stamina(Fix value);
    Fix Fury() const { return fury; }
    // 0 with fury disabled, else clamped to 0..furyMax; reaching furyMax
    // plays "fullRageEffect" on a player's character.
    void set_Fury(Fix value);
    // The override, the spawner's, else the definition's; an enemy's scaled by the difficulty.
    Fix get_MaxLife() const override;
    // Whether the life, in whole percent of the maximum, meets the bonus's life
    // condition (a bonus without one passes).
    bool check_bonus_life_percentage_condition(const SurvivalBonus& bonus) const;
    // Enters the AI phases whose life threshold this loss crosses.
    void on_life_substract(Fix amount) override;
    void on_die() override;
    void play_die_feedback();
    FixBoundingBox3d_s get_HurtBox() override { return hurtBox; }
    FixVec2 get_Scale() const override;
    bool get_IgnoreDynamicWalls() const override;
    bool get_CollidesWithBackground() const override { return !isScriptControlled && !isSpawnInvincible; }

    // --- Identity and rules ---
    bool IsPlayer() const { return playerId != -1; }
    bool IsEnemy() const { return teamId != 0 && playerId < 0; }
    // The active level's spawner record at spawnerId (clamped); none below 0.
    std::shared_ptr<LevelObject::CharacterSpawner> SpawnerData() const;
    bool IsShowroomSpawnerDummy() const;
    // In a training game whose AI is a dummy, a non-player character no
    // player spawned: it stands still.
    bool IsTrainingDummyWithoutAi() const;
    // Not a player's, and a showroom dummy or an enemy of a training game
    // whose enemies are invincible.
    bool HasInfiniteLife() const;
    bool SleepOnGroundInsteadOfDying() const;
    // The AI controller's phase; 0 for a player's.
    int32_t PhaseId() const;
    CharacterData::Stance_s StanceData() const;
    static constexpr int32_t TimeForAirRecover = 60;
    bool get_token(AiTokenEnum token) const;
    void set_token(AiTokenEnum token, bool value);
    // False while a character-spawned timeline runs; with one character to
    // update, only that one.
    bool get_ShouldBeUpdated() const;
    // A player's character while the session is in gameplay; others while
    // the AI has control.
    bool CanBeControlled() const;
    // What the AI asks of a character (ai_character_queries.cpp).
    bool IsScriptedInvincibleIgnoringUndergroundMode() const;
    bool IsScriptedInvincible() const;
    bool IsSpectator() const;
    // Whether `attacker`'s AI may attack it now: not lying, not knocked out in
    // the air (unless the attacker may), not untargettable.
    bool basic_check_can_be_attacked_by_ai(const Character& attacker) const;
    // The level-space box around `p` of the main hurt box's half width and depth.
    FixBoundingBox2d_s get_main_ground_hurt_box(FixVec2 p) const;
    // A sleeper out of life wakes at the lying state's next check.
    void TryRevive();
    // The depth speed that slides toward `target` (level space), within +-maxSpeed.
    Fix get_speed_z_to_slide_to_target(FixVec2 target, Fix maxSpeed) const;

    // --- State predicates (kinds compare exactly) ---
    CharacterStateKind StateKind() const { return state ? state->kind() : CharacterStateKind::none; }
    bool state_is(CharacterStateKind kind) const { return StateKind() == kind; }
    bool IsOnFloor() const { return Y() == Fix(); }
    bool IsInVariousHitStun() const;
    bool StateIsControllable() const;
    bool IsInControlInAir() const;
    bool IsKOInAir() const { return is_ko_in_air(StateKind()); }
    // IsKOInAir for a state of `kind`.
    bool is_ko_in_air(CharacterStateKind kind) const
    {
        return kind == CharacterStateKind::AirHit || (kind == CharacterStateKind::OnGround && (Y() > Fix() || speed.y != Fix()));
    }
    bool IsLyingDownOrStandingUp() const;
    bool CanAirRecover() const;
    bool IsTargettable() const { return untargettableTimer < 1; }
    bool IsOnSlipperyGround() const;
    bool IsAutoGoto() const { return _autoGotoPosition != FixVec2(Fix::MinValue, Fix::MinValue); }
    int32_t AccumulatedHitStunTime() const;
    // At the front (-1.0) or back (1.0) depth limit; false for any other direction.
    bool IsAtZLimit(Fix direction) const;
    bool is_current_move_of_type(MoveTypeEnum type, bool flag) const;

    // --- Sizes ---
    Fix HurtBoxHalfDepth() const;
    // The same with the tuning and the state's kind already asked; inline
    // (gameplay/characters/character_hurt_box_depth.h).
    inline Fix HurtBoxHalfDepth(const GameplayConfigData& config, CharacterStateKind kind) const;
    Fix MainHurtBoxHalfWidth() const;
    Fix MainHurtBoxHeight() const;
    // The definition's sprite, whose main hurt box sizes the character; none
    // for a missing definition or sprite.
    const std::shared_ptr<AnimatedSpriteData>& DataSprite() const;
    // The gap between the facing edges of the two hurt boxes.
    Fix get_separating_distance(const Character& other) const;
    // The collision ellipse moved by distance x 0.05 along x lies beyond an
    // arena wall, or runs into an active collision zone of the decor whose
    // contact is nearly horizontal (|normal y| below 0.2).
    bool is_back_to_wall(Fix distance) const;
    // The stance's walking speed, else the phase's, else the definition's.
    FixVec2 WalkSpeedWithBuffsPhaseStance() const;
    static FixVec2 get_walk_speed_from_direction(FixVec2 direction, FixVec2 speed);

    // --- Services ---
    // In StandWalk only (or when already so): scripts take the character over.
    bool try_script_control();
    void release_script_control();
    void parry_reset();
    void ResetCollidable() { Collidable = !NeverCollidable; }
    void decrease_damage_taken_for_counter();
    void apply_floor_height_dif(Fix d);
    void reset_common_values();
    // Falls back in from height 4 without air control after a respawn.
    void do_respawn();
    // A hole opened under a character standing, walking, guarding, hit or
    // lying on the floor: it starts falling into it without air control.
    void check_when_hole_spawning();
    // Pushes overlapping opponents on the floor apart, 0.05 at most per frame.
    void push_opponents_on_ground();
    // The level-space speed that lands on `target` after the arc that
    // `verticalSpeed` and the gravity give; zero when the arc never ends.
    FixVec2 get_speed_to_jump_to_target(FixVec2 target, Fix verticalSpeed, Fix maxSpeed) const;
    // True when within two frames of walking of `destination` on both axes;
    // otherwise leaves it as this frame's walk destination (the player's
    // controller walks or jumps there) and answers false. A script asks
    // every frame until it arrives: the frame clears the destination.
    bool auto_goto(FixVec2 destination, Fix direction, Fix jumpMinDistance);
    // Starts the definition's move of that name, with this character acting;
    // nothing for an unknown name.
    void force_move(const String& name);

    using Plane = CharacterPlane;
    using ParryStateEnum = CharacterParryStateEnum;
    using SpawnRenderingEnum = CharacterSpawnRenderingEnum;
    using UndergroundModeEnum = CharacterUndergroundModeEnum;

    // What the background pass reads of every character at every frame,
    // side by side so that the pass's walk reads few lines of each.
    std::shared_ptr<CharacterState> state;  // the current state
    FixBoundingBox3d_s hurtBox;
    Fix hurtBoxLeft;
    Fix hurtBoxRight;
    Fix hurtBoxHeight;
    Fix hurtBoxOffsetY;
    bool isSpawnInvincible = false;
    bool isScriptControlled = false;
    List<uint32_t> grabbedCharacterUidList = List<uint32_t>::make();
    std::shared_ptr<CharacterController> controller;
    AssetRef_s<CharacterData> dataRef;
    int32_t bodyHitCounter = 0;
    int32_t bodyHitTeamId = -1;
    std::shared_ptr<CharacterData::Hit> bodyHitHitData;
    Fix frictionCoef = 1;
    AssetRef_s<SpriteData> portraitOverride;
    int32_t currentMoveId = -1;  // -1: no move
    List<uint32_t> hitObjectUidList = List<uint32_t>::make(16);
    std::shared_ptr<PickupInstance> heldPickup;
    int32_t bounceCounter = 0;
    int32_t slamCounter = 0;
    Array<bool> aiTokenArray;  // made on first use
    bool moveHasHitNotBlocked = false;
    bool moveHasHit = false;
    int32_t spawnerId = -1;  // -1: no spawner
    bool quickRecoverDeactivated = false;
    int32_t touchGroundHitTeamId = -1;
    std::shared_ptr<CharacterData::Hit> touchGroundHitHitData;
    Fix fury;
    int32_t bodyHitPlayerId = -1;
    int32_t touchGroundHitPlayerId = -1;
    int32_t invincibleTimer = 0;
    Fix gravityCoef = 1;
    int32_t wallBounceHitTeamId = -1;
    int32_t wallBounceHitPlayerId = -1;
    CharacterData::WallBounce_s wallBounce{};
    UndergroundModeEnum undergroundMode = UndergroundModeEnum::none;
    SpawnRenderingEnum spawnRendering = SpawnRenderingEnum::none;
    int32_t canNotGrabTimer = 0;
    Fix stamina;
    int32_t staminaTimer = 0;
    int32_t updateSkipCounter = 0;  // below 0: frames to skip
    uint32_t wallBounceHitPhysicalObjectUid = 0;
    bool IsSmallJump = false;
    bool Collidable = true;
    bool NeverCollidable = false;
    bool CanCounter = false;
    int32_t TakenHitCounter = 0;
    int32_t TakenHitInGuardCounter = 0;
    bool LastHitReceivedWasFuryHit = false;
    bool LastHitReceivedWasInGuard = false;
    float DamageTakenForCounter = 0;
    int32_t DamageTakenForCounterResetTimer = 0;
    int32_t hitStunTimer = 0;
    bool IsSpecialLongHitStop = false;
    int32_t BeenGroundHitCount = 0;
    int32_t AirRecoverTimer = 0;
    int32_t autoAirRecoverTimer = -1;  // -1: off
    bool HasBeenHitInAirKO = false;
    int32_t TimeHitInAirSinceRelaunch = 0;
    bool doNotIncreaseTimeHitInAirSinceRelaunch = false;
    int32_t AirLightHitCount = 0;
    int32_t canNotMoveInJumpTimer = 0;
    bool IsInExtraDamageModeAfterParry = false;
    bool IsBrenvik = false;  // in a guard break
    ParryStateEnum parryState = ParryStateEnum::None;
    int32_t staminaBrokenTimer = 0;
    List<int32_t> hitIdThatConnectedList = List<int32_t>::make(8);
    bool IsTradeHitOrParry = false;
    Fix StickYAtMoveStart;
    uint32_t lastTouchEnemyLinkUid = 0;
    float sleepOnGroundTimer = -1;
    uint8_t stanceId = 0;  // 0: no stance, else index + 1 into the definition's stances
    int32_t timelineId = -1;
    int32_t toxicSlowdownTimer = 0;
    int32_t afterParryMoveId = -1;
    int32_t untargettableTimer = 0;
    Fix toxicSlowdownAmount;
    int32_t autoDestructTimer = 0;
    int32_t respawnInvincibleTimer = 0;
    Fix accumulatedToxicDamageForPoints;
    bool invincibleToProjectiles = false;
    Fix staminaRegenSpeedMultiplier = 1;
    int32_t superArmorTimer = 0;
    bool didHitOnGroundOnce = false;
    bool hasEnteredTheScreenOnce = false;
    int32_t moveAwayFromDepthTimer = 0;
    int32_t moveAwayFromDepthDeactivatedTimer = 0;
    int32_t canNotBeGrabbedTimer = 0;
    int32_t holeWithFunctionId = -1;
    Fix overrideMaxLife = -1;  // above 0: the maximum life
    int32_t noQuickRecoverCounter = 0;
    int32_t wallBounceCounter = 0;
    int32_t playerIdThatHitMeLast = -1;
    uint32_t lastHitReceivedSourceUid = 0;
    int32_t accumulatedGrabbedTime = 0;
    int32_t toxicByBuffTimer = 0;
    Fix buffFireDamageMultiplier;
    int32_t spawnStaticInvincibleTimer = 0;
    Array<bool> eventTriggeredArray;  // per definition event: already fired
    int32_t spawnedByPlayerId = -1;
    int32_t specialContinualInvincibleTimer = 0;
    int32_t jumpCount = 0;
    int32_t immuneToHazardsContinuousHitsTimer = 0;
    int32_t respawnAfterFallInHoleTimer = 0;
    int32_t buffFireTimer = 0;
    int32_t canNotDropPickupTimer = 0;
    int32_t buffFireSourceTeamId = 0;
    bool hasJustRecovered = false;
    int32_t ultraInvincibleTimer = 0;

    // --- What the level's grab and hit passes ask of a character ---
    // Whether it may grab this frame; sets whether it would be an air grab
    // and a second grab (a double throw).
    bool grab_first_check(bool& isAirGrab, bool& second);
    // Whether it can take `target` now; chooses the grab move.
    bool grab_second_check(Character& target, bool isAirGrab, bool second,
                           std::shared_ptr<CharacterData::Move>& move);
    // Performs the grab; the flags: in the air, target put on the ground, only
    // the target moved, grabber brought down in an air grab, speeds reset.
    void do_grab(Character& target, const std::shared_ptr<CharacterData::Move>& move, bool inAir, bool toGround,
                 bool onlyTarget, bool bringDown, bool resetSpeeds);
    // Drops held uids that name no character or one no longer held (not in
    // StandHit), keeping the order.
    void clean_grabbed_character_list();
    // Lets go of every held character, which takes the vault-jump stun.
    void ungrab();
    // On the floor, not protected, not armoured against grabs, standing,
    // moving or stunned, and not already held; an AI about to grab only with `force`.
    bool can_be_grabbed(bool force);
    bool check_super_armor_can_be_grabbed() const;
    // The tuning's ally-grab button held long enough (an entry the controller
    // lacks is not held).
    bool is_ally_grab_button_held() const;
    bool can_ally_grab(const Character& other) const;
    // Level-space boxes (x, depth) around the ground point.
    FixBoundingBox2d_s get_BeGrabbedBox() const;
    FixBoundingBox2d_s get_DoGrabBox() const;
    FixBoundingBox2d_s get_DoGrabLeftRightBox() const;
    // Stores the holder's uid in the StandHit state (none clears it); no
    // effect in any other state.
    void set_GrabSource(const Character* grabber);
    // Frames an AI waits before breaking free: its phase's, else its
    // definition's, plus its holder's extra time while held.
    int32_t AiGrabBreakTime() const;

    // --- Banked life, buffs and the held weapon ---
    // A player's hit gives banked life back to the player behind it.
    void get_back_banked_life(const CharacterData::Hit& hit, Character& target);
    // The elemental buffs a hit applies to this character.
    void receive_hit_buff_electric(Fix amount);
    void receive_hit_buff_fire(Fix amount);
    void receive_hit_buff_toxic(Fix amount);
    // A burning body lands: it leaves a fire damage area behind (the lighter
    // one within 120 frames of the last), burning everyone but itself for its
    // burner's team, and goes out.
    void land_burning();
    // One application of toxic damage: never kills a player, whose loss is banked.
    void receive_toxic_damage(Fix amount);
    // 1.0 less the weapon-durability buff, not below 0.
    Fix WeaponDurabilityMultiplier();
    bool should_replace_weapon_on_pickup(const PickupInstance& pickup) const;
    // Lets the held weapon fall; nothing without one.
    void drop_weapon(bool voluntary);
    // The held weapon's frame: its in-hand or hit-frame animation, the buffs
    // it carries, its place on the hand and its common frame, which may
    // break it (the hand is then empty). Nothing without one.
    void update_held_weapon();
    void play_catch_weapon();
    // The whole reception of one hit: the state decides it with this
    // character acting (restored after), then the hit is credited.
    void receive_hit(PhysicalObjectBase* source, const std::shared_ptr<CharacterData::Hit>& hit, Vec3 position) override;
    // The four hit steps of the hit pass, in the order the pass runs them.
    void update_body_hit_and_wall_bounce();
    void pre_update_move_hit();
    void update_trade_hit();
    void update_move_hit();
    // Whether this character may be hit by `hit` of `team` from `source`
    // (none: the level or a decor zone), in the protection rules' order.
    bool can_be_hit_by(PhysicalObjectBase* source, const CharacterData::Hit& hit, int32_t team) override;
    // In a hit or dying state (or on the ground in free training).
    bool get_IsBeingComboed() const;
    bool get_SuperArmor() const;

    // --- The current hit and its box (character_move_hit_box.cpp) ---
    // _hitId from the current animation at the current whole frame; -1 without a move.
    void update_hit_cache();
    // The hit the current move deals at this frame (a held weapon's own when
    // the move says so), or none.
    std::shared_ptr<CharacterData::Hit> CurrentHit() const;
    // The move's hit with the animation's next hit id after this frame, or none.
    std::shared_ptr<CharacterData::Hit> NextHit() const;
    // The first frame of the current animation's hit boxes; the Int32 maximum without one.
    int32_t FrameOfFirstHit() const;
    // The current hit box in the world, computed once a frame (empty: it touches nothing).
    FixBoundingBox3d_s get_CurrentMoveHitBox();
    // An animation rectangle with a half depth, offset, angle (radians) and depth offset, placed in the world.
    FixBoundingBox3d_s transform_bounding_box(FixBoundingBox2d_s box, Fix halfDepth, FixVec2 offset, Fix angle,
                                              Fix depthOffset) const;
    void clear_hit_info(bool clearList);
    // The box a flying body strikes with.
    FixBoundingBox3d_s get_BodyHitHitBox() const;

    // --- Protection (character_protection.cpp) ---
    bool Invincible() const;
    bool UltraInvincible() const;
    bool IsSuperArmorDoNotAffectStaminaAndTakeDamage() const;
    // The character holding this one in a grab (StandHit's source), or none.
    std::shared_ptr<Character> GrabSource() const;
    bool is_special_hit_on_ground_once(const CharacterData::Hit& hit) const;

    // --- The move hits of the exchange (character_move_hits.cpp) ---
    bool is_hitting(PhysicalObjectBase& target);
    int32_t getTradeHitRank() const;

    // --- Flying bodies and wall bounces (character_body_hits.cpp) ---
    bool IsBodyHit() const;
    bool IsWallBounce() const;
    void body_hit_reset();
    void body_hit_decrease();
    void apply_body_hit_to_physical_object(PhysicalObjectBase& target);
    bool is_higher_than_destroyable(PhysicalObjectBase& destroyable);
    bool wall_bounce_on_collided_zone_is_disabled_by_max_height() const;
    // The damage factor of a player's character.
    Fix get_player_damage_taken_multiplier(bool force);

    // Per-frame scratch, never stored (reset_frame_state).
    int32_t _index = 0;
    int32_t _hitId = -1;
    int32_t _throwHitId = -1;
    FixVec2 _autoGotoPosition{Fix::MinValue, Fix::MinValue};
    Fix _autoGotoDirection;
    Fix _autoGotoJumpMinDistance = Fix::MaxValue;
    AssetRef_s<CharacterData> _replaceCharacter;
    Fix _toxicDamageTaken;
    FixBoundingBox3d_s _hitBox;  // empty until computed this frame
    List<std::shared_ptr<PhysicalObjectBase>> _objectHitThisFrameList = List<std::shared_ptr<PhysicalObjectBase>>::make(16);
    List<std::shared_ptr<Character>> _characterThatParriedSelfThisFrameList = List<std::shared_ptr<Character>>::make(2);
    SpareStates _spareStates;  // never stored
    // The room aiTokenArray takes at the first token, made when the
    // character is spawned so that its frames make nothing; never stored.
    Array<bool> _tokenRoom;

private:
    // hurt_box_depth for a walking player: halved and shifted while the
    // stick leans in depth and the walk or turn plays.
    HurtBoxDepth walking_player_hurt_box_depth(HurtBoxDepth depth);
    // What dataRef resolves to, asked many times a frame; never stored.
    mutable ResolvedAsset<CharacterData> _data;
    // What the definition's sprite reference resolves to, asked by the hurt
    // box sizes several times a frame; never stored.
    mutable ResolvedAsset<AnimatedSpriteData> _dataSprite;
};
KEX_SUBCLASS(Character, PhysicalObjectBase, 5,
    KEX_FIELD(2, grabbedCharacterUidList),
    KEX_FIELD(3, controller),
    KEX_FIELD(4, state),
    KEX_FIELD(5, dataRef),
    KEX_FIELD(6, bodyHitCounter),
    KEX_FIELD(7, bodyHitTeamId),
    KEX_FIELD(8, bodyHitHitData),
    KEX_FIELD(9, frictionCoef),
    KEX_FIELD(10, portraitOverride),
    KEX_FIELD(13, currentMoveId),
    KEX_FIELD(18, hitObjectUidList),
    KEX_FIELD(19, heldPickup),
    KEX_FIELD(20, bounceCounter),
    KEX_FIELD(21, slamCounter),
    KEX_FIELD(22, aiTokenArray),
    KEX_FIELD(23, moveHasHitNotBlocked),
    KEX_FIELD(24, moveHasHit),
    KEX_FIELD(25, spawnerId),
    KEX_FIELD(26, quickRecoverDeactivated),
    KEX_FIELD(27, touchGroundHitTeamId),
    KEX_FIELD(28, touchGroundHitHitData),
    KEX_FIELD(29, fury),
    KEX_FIELD(30, bodyHitPlayerId),
    KEX_FIELD(31, touchGroundHitPlayerId),
    KEX_FIELD(32, invincibleTimer),
    KEX_FIELD(33, gravityCoef),
    KEX_FIELD(35, wallBounceHitTeamId),
    KEX_FIELD(36, wallBounceHitPlayerId),
    KEX_FIELD(37, wallBounce),
    KEX_FIELD(38, undergroundMode),
    KEX_FIELD(39, spawnRendering),
    KEX_FIELD(40, canNotGrabTimer),
    KEX_FIELD(41, stamina),
    KEX_FIELD(42, staminaTimer),
    KEX_FIELD(43, updateSkipCounter),
    KEX_FIELD(44, wallBounceHitPhysicalObjectUid),
    KEX_FIELD(46, IsSmallJump),
    KEX_FIELD(47, Collidable),
    KEX_FIELD(48, NeverCollidable),
    KEX_FIELD(49, CanCounter),
    KEX_FIELD(50, TakenHitCounter),
    KEX_FIELD(51, TakenHitInGuardCounter),
    KEX_FIELD(52, LastHitReceivedWasFuryHit),
    KEX_FIELD(53, LastHitReceivedWasInGuard),
    KEX_FIELD(56, DamageTakenForCounter),
    KEX_FIELD(58, DamageTakenForCounterResetTimer),
    KEX_FIELD(60, hurtBox),
    KEX_FIELD(61, hurtBoxLeft),
    KEX_FIELD(62, hurtBoxRight),
    KEX_FIELD(63, hurtBoxHeight),
    KEX_FIELD(64, hurtBoxOffsetY),
    KEX_FIELD(65, hitStunTimer),
    KEX_FIELD(66, IsSpecialLongHitStop),
    KEX_FIELD(67, BeenGroundHitCount),
    KEX_FIELD(69, AirRecoverTimer),
    KEX_FIELD(70, autoAirRecoverTimer),
    KEX_FIELD(71, HasBeenHitInAirKO),
    KEX_FIELD(72, TimeHitInAirSinceRelaunch),
    KEX_FIELD(73, doNotIncreaseTimeHitInAirSinceRelaunch),
    KEX_FIELD(74, AirLightHitCount),
    KEX_FIELD(75, canNotMoveInJumpTimer),
    KEX_FIELD(78, IsInExtraDamageModeAfterParry),
    KEX_FIELD(79, IsBrenvik),
    KEX_FIELD(81, parryState),
    KEX_FIELD(82, staminaBrokenTimer),
    KEX_FIELD(83, hitIdThatConnectedList),
    KEX_FIELD(84, IsTradeHitOrParry),
    KEX_FIELD(85, StickYAtMoveStart),
    KEX_FIELD(86, lastTouchEnemyLinkUid),
    KEX_FIELD(87, sleepOnGroundTimer),
    KEX_FIELD(90, isSpawnInvincible),
    KEX_FIELD(91, stanceId),
    KEX_FIELD(92, timelineId),
    KEX_FIELD(93, isScriptControlled),
    KEX_FIELD(94, toxicSlowdownTimer),
    KEX_FIELD(95, afterParryMoveId),
    KEX_FIELD(96, untargettableTimer),
    KEX_FIELD(97, toxicSlowdownAmount),
    KEX_FIELD(98, autoDestructTimer),
    KEX_FIELD(99, respawnInvincibleTimer),
    KEX_FIELD(100, accumulatedToxicDamageForPoints),
    KEX_FIELD(101, invincibleToProjectiles),
    KEX_FIELD(102, staminaRegenSpeedMultiplier),
    KEX_FIELD(103, superArmorTimer),
    KEX_FIELD(105, didHitOnGroundOnce),
    KEX_FIELD(106, hasEnteredTheScreenOnce),
    KEX_FIELD(107, moveAwayFromDepthTimer),
    KEX_FIELD(108, moveAwayFromDepthDeactivatedTimer),
    KEX_FIELD(109, canNotBeGrabbedTimer),
    KEX_FIELD(110, holeWithFunctionId),
    KEX_FIELD(111, overrideMaxLife),
    KEX_FIELD(112, noQuickRecoverCounter),
    KEX_FIELD(113, wallBounceCounter),
    KEX_FIELD(114, playerIdThatHitMeLast),
    KEX_FIELD(115, lastHitReceivedSourceUid),
    KEX_FIELD(116, accumulatedGrabbedTime),
    KEX_FIELD(117, toxicByBuffTimer),
    KEX_FIELD(118, buffFireDamageMultiplier),
    KEX_FIELD(119, spawnStaticInvincibleTimer),
    KEX_FIELD(120, eventTriggeredArray),
    KEX_FIELD(121, spawnedByPlayerId),
    KEX_FIELD(122, specialContinualInvincibleTimer),
    KEX_FIELD(123, jumpCount),
    KEX_FIELD(124, immuneToHazardsContinuousHitsTimer),
    KEX_FIELD(125, respawnAfterFallInHoleTimer),
    KEX_FIELD(126, buffFireTimer),
    KEX_FIELD(127, canNotDropPickupTimer),
    KEX_FIELD(128, buffFireSourceTeamId),
    KEX_FIELD(129, hasJustRecovered),
    KEX_FIELD(130, ultraInvincibleTimer))
