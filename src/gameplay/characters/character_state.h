#pragma once
// CharacterState: the state a character's state machine is in (standing and
// walking, performing a move, jumping, guarding, taking a hit, lying on the
// ground, disappearing), one object of one kind held by the character. The
// root stores nothing of its own: a state is its kind's part alone.
// GroundHitState is a kind with kinds of its own (the standing and crouching
// hit and guard-hit stuns), so a standing hit is stored two levels down; a
// plain GroundHitState has an empty part. Kinds marked obsolete are still
// stored in full.
//
// The state machine: a character changes state only through ChangeState,
// which ends the old object, takes a fresh one of the next kind (a spare the
// character keeps, reset to its defaults, or one pooled block;
// spare_states.h) and begins it. States hold no character:
// they act on the facade's acting character (game::character), which every
// caller sets first. Kinds compare exactly: a StandHit is never taken for a
// GroundHitState.
//
// The hit context (what is hitting the character while a hit is received)
// is per thread, like the facade, so a copy stepped on another thread has
// its own.
//
// Run-time state of the simulation, written only into game dumps; changed
// only by the simulation's step, on the thread stepping its game.

#include "core/fix.h"
#include "core/contact_point.h"
#include "core/fix_vec2.h"
#include "core/list.h"
#include "core/vec3.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/character_data.h"
#include "schema/feedback_data.h"
#include "schema/sprite_data.h"

#include <cstdint>
#include <memory>

class AnimatedSprite;
class Character;
class CharacterController;
class PhysicalObjectBase;
enum class SurvivalBuffEnum : int32_t;

// The exact class of a state; `none` stands for "no state" (a character's
// first state has no previous one).
enum class CharacterStateKind : int32_t {
    none = -1,
    StandWalk,
    Crouch,
    Jump,
    Dash,
    StandMove,
    CrouchMove,
    AirMove,
    StandGuard,
    CrouchGuard,
    GroundHitState,
    StandHit,
    CrouchHit,
    StandGuardHit,
    CrouchGuardHit,
    AirHit,
    AirLightHit,
    OnGround,
    StandDie,
    Disapear,
};
inline constexpr int32_t CharacterStateKindCount = 19;

class CharacterState {
public:
    enum class ChangeStateMessageEnum : int32_t {
        none = 0,
        sameMove = 1,
        smallBounce = 2,
        continueUponLanding = 3,
        quickRecover = 4,
        jumpAirControlDeactivated = 5,
    };
    // A reaction animation and how well it fits the hit being received.
    struct RatedAnimation_s {
        std::shared_ptr<AnimatedSpriteData::Animation> animation;
        float rating = 0;
    };

    virtual ~CharacterState() = 0;
    virtual CharacterStateKind kind() const = 0;

    // One frame of the state (not in hit stop, not under script control).
    virtual void Update() {}
    virtual void BeginState(CharacterStateKind /*previous*/, ChangeStateMessageEnum /*message*/) {}
    virtual void EndState(CharacterStateKind /*next*/, ChangeStateMessageEnum /*message*/) {}
    // A button mashed or the stick turned while held or struggling.
    virtual void struggle_input() {}
    // Runs in place of Update while the character is in hit stop.
    virtual void freeze_update() {}
    // Sets the acting character's hurt-box parameters for the frame (standing by default).
    virtual void UpdateHitBox();

    // Ends this state, stores a fresh state of kind `next` as the acting
    // character's and begins it; that object is returned.
    std::shared_ptr<CharacterState> ChangeState(CharacterStateKind next,
                                                ChangeStateMessageEnum message = ChangeStateMessageEnum::none);
    // A new state object of that kind with its declared defaults; `none` makes nothing.
    static std::shared_ptr<CharacterState> create(CharacterStateKind kind);
    // Gives `state` its kind's declared defaults again, in place.
    static void reset_to_defaults(CharacterState& state);

    // The acting character and what it owns.
    static Character& get_Character();
    static AnimatedSprite& get_Sprite();
    static std::shared_ptr<CharacterData> get_Data();
    static CharacterController& get_Controller();
    // The acting character's current move: none for -1 or an id beyond its moves.
    static std::shared_ptr<CharacterData::Move> get_CurrentMoveData();
    // Stores the move's index, -1 for none.
    static void set_CurrentMoveData(const std::shared_ptr<CharacterData::Move>& move);

    // --- Physics helpers of the states, on the acting character ---
    // Nothing moves through the four below while the game is frozen.
    // The level's constant push, then the ground friction toward rest.
    static void apply_ground_friction_and_more();
    // The level's constant push as an acceleration, then gravity.
    static void apply_gravity_and_more();
    // The knocked-out deceleration in x (none with the default 0).
    static void apply_air_friction();
    // Moves by speed x and y; depth speed is the frame's own step.
    static void apply_xy_speed();
    // Steers a jump toward the stick's direction.
    static void apply_air_control();
    // A jump from the ground (or an air jump): its speeds, then Jump.
    void do_jump(Fix verticalSpeedMultiplier);
    void do_small_jump(Fix directionX, Fix directionZ);
    static void set_jump_count(int32_t count);
    // The late recovery of a knocked-out character; true when it recovers.
    bool handleRecover();
    // Air recovery (direction 0), grab escape (direction +-1, air) or quick
    // recovery on the ground (not air).
    void do_recover(int32_t direction, bool air);
    // Ran head-on into something during the last collision pass.
    static bool is_blocked_by_collision();

    // From the standing or moving state holding somebody, the grab move count goes along.
    void change_state_to_air_move(ChangeStateMessageEnum message);
    // Walks by the stick: `speed` is (walk speed, largest depth speed).
    static void walk_modify_character_position(FixVec2 speed);
    static void play_jump_feedback();
    // Rising out of the ground or falling through a hole: true while the body must not land.
    static bool handle_underground_spawning_y();
    // Catches a weapon flying or lying within reach: true when one was caught.
    static bool try_pickup_dropped_weapon();

    // --- Move selection and start (move_selection.cpp, move_start.cpp) ---
    using Move = CharacterData::Move;
    using Link = CharacterData::Link;
    // The button of this frame starts the move.
    static bool check_attack_button(const Move& move);
    // This state (the object the call is made on) allows a move of that start stance.
    bool check_start_stance(StanceEnum stance) const;
    // Costs and conditions of the move; true for none.
    static bool has_enough_stamina_life_fury_and_more(const Move* move);
    // The stick command of the move is being given.
    bool check_command(const Move& move) const;
    // The stricter diagonal test of the interrupts.
    static bool checkDiagonals(const Move& move);
    // The first move of the array passing the button, stance, cost and command tests.
    std::shared_ptr<Move> find_move(const Array<std::shared_ptr<Move>>& moves) const;
    // The move the current input selects, or none.
    std::shared_ptr<Move> get_inputed_move_data() const;
    bool start_move_if_input(bool allowTurn);
    // Starts the selected move only when it is a fury (star) move.
    bool interrupt_by_fury_move();
    void start_move(const std::shared_ptr<Move>& move, const std::shared_ptr<Link>& link = nullptr,
                    bool isForwardDash = false, bool isBackDash = false, bool forceStandMove = false,
                    Fix lifeCostBonusRatio = Fix(), const std::shared_ptr<Move>& replacedMove = nullptr,
                    bool keepCommand = false);
    // Faces the stick's side when it is fully sideways; true when it did.
    static bool change_direction_if_full_stick();
    void change_state_to_stand_move();
    // Plays the current move's animation at the start of a move state.
    static void BeginMove();
    static bool play_grab_walk_animation();
    bool validate_grab_move_count(int32_t min) const;
    // No move of the current button and an accepted stance uses that command.
    bool noMoveExists(MoveCommandEnum command) const;
    // A taunt wakes the allies sleeping on the ground nearby.
    static void pumpUpFriendsWakeUp();
    // Whether a survival buff of that kind applies to the current move.
    static bool is_buff_active(SurvivalBuffEnum kind);

    // --- Move execution (move_execution.cpp, move_links.cpp) ---
    // Runs the current move for one frame.
    void UpdateMove();
    bool is_valid_for_link_interrupt(const Move& move) const;
    // Whether a link's stick command is given; a command links do not support answers false
    // (link_command_is_supported tells them apart).
    static bool is_command_valid_for_link(MoveCommandEnum command);
    static bool link_command_is_supported(MoveCommandEnum command);
    static bool isSameMove(const Move* a, const Move* b);
    // The contacts hold a wall in front of the character.
    static bool collision_list_is_wall(const List<ContactPoint_s>& contacts, bool strict);

    // --- What ends a move (move_states.cpp) ---
    void endMoveState(CharacterStateKind next, ChangeStateMessageEnum message);
    static void updateMoveHitBox();
    // Back to the neutral state of the move state's stance.
    void change_state_to_stand_or_jump();

    // The acting character's current animation is a walk ("Walk", "WalkBack"...).
    static bool anim_is_walk();
    // The name begins with "Walk" (ordinal, case-sensitive).
    static bool is_walk_animation(const String& name);

    // --- Hit reception (hit_reception.cpp) ---
    // The whole decision on one hit landing on the acting character, made
    // on the state that received it (see the hit context below). Never
    // re-entered: a hit dealt while one is received is refused with a data
    // error, and the context is cleared when the call ends, however it ends.
    void receive_hit(PhysicalObjectBase* source, const std::shared_ptr<CharacterData::Hit>& hit, Vec3 impactPos);
    static bool ContextSourceIsPlayerLinked() { return contextSourcePlayerId != -1; }
    static Fix VerticalForceMultiplier();
    static Fix ContextVerticalForceWithMultiplier();
    static bool ContextHitIsFriendlyFire();
    static bool IsMasoHit();
    // The context hit's damage to the acting character, with or without the armour's factor.
    static Fix context_damages(bool applySuperArmor);

    // --- What a hit is worth (hit_damage.cpp) ---
    // Score, life, fury, banked life, buffs, weapon wear, then maybe a grab:
    // true when the hit became a grab (no reaction follows).
    static bool damages_fury_and_more();
    static void add_fury();
    static Fix getFuryMultiplier();
    static void addDamagesToCounterBar(const CharacterData::Hit& hit);

    // --- Guard, reactions and hit forces (hit_reactions.cpp) ---
    // Whether the hit goes through the guard of this state.
    bool BreakGuard(const CharacterData::Hit& hit) const;
    void GuardBreak();
    bool check_parry(const CharacterData::Hit& hit) const;
    void change_to_ground_hit_state(const CharacterData::Hit& hit, bool fromBehind);
    static void apply_horizontal_force(Fix factor, bool force);
    static void apply_bounce_freeze_body_hit_touch_ground_hit_wall_bounce_gravity_multiplier();
    static void apply_hit_teleport();
    static void apply_projectile_invincibility();
    static void spawn_particles_and_play_sounds(bool playGotHitFeedback);
    static void BringBackToPlane();
    // The acting character dies standing: pushed back and up, then AirHit.
    void do_stand_die();

    // The hit context, per thread (see above).
    static thread_local List<RatedAnimation_s> tempAnimList;
    static thread_local std::shared_ptr<CharacterData::Hit> contextHitData;
    static thread_local bool contextBodyHit;
    static thread_local PhysicalObjectBase* contextSource;
    static thread_local Vec3 contextImpactPos;
    static thread_local int32_t contextDirection;
    static thread_local int32_t contextSourceTeamId;
    static thread_local int32_t contextSourcePlayerId;
    static thread_local bool contextTouchGroundHit;
    static thread_local bool contextWallBounceHit;
    static thread_local bool contextBackwardMoveShouldTurnCharacter;
};
inline CharacterState::~CharacterState() = default;
KEX_CLASS(CharacterState, KEX_PROTO_ROOT)

// Neutral: stand, walk, run, turn.
class StandWalk : public CharacterState {
public:
    CharacterStateKind kind() const override { return CharacterStateKind::StandWalk; }
    void Update() override;
    void BeginState(CharacterStateKind previous, ChangeStateMessageEnum message) override;
    void UpdateHitBox() override;
    // The frame's decisions in their fixed priority order.
    void update_state_changes();
    bool try_jump();
    // The stance's variant of a looping animation.
    static void play_anim_from_stance(const String& name);
    static void play_anim_stand();
    static void play_anim_walk();
    static FixVec2 get_RunDirection();
    static constexpr Fix runYLimit = Fix(19660);  // 0.3: the largest depth part of a run
    // The pickup button (stand_walk_pickups.cpp): true when it activated a
    // level object or took a pickup, which ends the frame's decisions.
    bool use_pickup_button();
    // An enemy lets fall a weapon its definition does not list.
    void drop_weapon_not_for_ai();

    int32_t moreWalkAnimTimer = 0;
    FixVec2 jumpLevelSpaceSpeed;
    bool runJump = false;
};
KEX_SUBCLASS(StandWalk, CharacterState, 1,
    KEX_FIELD(1, moreWalkAnimTimer),
    KEX_FIELD(2, jumpLevelSpaceSpeed),
    KEX_FIELD(3, runJump))

// A move started standing.
class StandMove : public CharacterState {
public:
    CharacterStateKind kind() const override { return CharacterStateKind::StandMove; }
    void Update() override;
    void BeginState(CharacterStateKind previous, ChangeStateMessageEnum message) override;
    void EndState(CharacterStateKind next, ChangeStateMessageEnum message) override;
    void UpdateHitBox() override;
    void freeze_update() override;

    int32_t grabMoveCount = 0;
    Fix additionalDisplacementZ;
    int32_t vaultCount = 0;
    bool interruptMoveIfAnyCollision = false;
    bool firstLinkAfterInterruptMove = false;
    FixVec2 dynamicDisplacement;
};
KEX_SUBCLASS(StandMove, CharacterState, 2,
    KEX_FIELD(1, grabMoveCount),
    KEX_FIELD(2, additionalDisplacementZ),
    KEX_FIELD(3, vaultCount),
    KEX_FIELD(4, interruptMoveIfAnyCollision),
    KEX_FIELD(5, firstLinkAfterInterruptMove),
    KEX_FIELD(6, dynamicDisplacement))

// Guarding on the floor; a crouch turns it into CrouchGuard, a jump into a back dash.
class StandGuard : public CharacterState {
public:
    CharacterStateKind kind() const override { return CharacterStateKind::StandGuard; }
    void Update() override;
    void BeginState(CharacterStateKind previous, ChangeStateMessageEnum message) override;
    void UpdateHitBox() override;
    // "Guard" when the sprite has it, else "GuardHit".
    static void set_anim_guard();
};
KEX_SUBCLASS(StandGuard, CharacterState, 5)

// Obsolete: nothing enters it, but a restored character in it dies out.
class StandDie : public CharacterState {
public:
    CharacterStateKind kind() const override { return CharacterStateKind::StandDie; }
    void Update() override;
    void BeginState(CharacterStateKind previous, ChangeStateMessageEnum message) override;
    void UpdateHitBox() override;
};
KEX_SUBCLASS(StandDie, CharacterState, 6)

// Knocked down: bounce, slam, stay on the ground, stand up.
class OnGround : public CharacterState {
public:
    CharacterStateKind kind() const override { return CharacterStateKind::OnGround; }
    void Update() override;
    void BeginState(CharacterStateKind previous, ChangeStateMessageEnum message) override;
    void EndState(CharacterStateKind next, ChangeStateMessageEnum message) override;
    void UpdateHitBox() override;
    static void play_hit_ground_feedbacks();
    // Keeps the character down `frames` more finished updates (scripts).
    void set_on_ground(int32_t frames);

    int32_t timer = 0;
    bool isBouncing = false;
    bool isSlamming = false;
    int32_t stayOnGroundTimer = 0;
    // Draws the lying body shaking along its slide, by `timer`. A look of the
    // picture, not of the fight: never stored, copied or hashed, and no step
    // of the game sets it (the state starts without it).
    bool isShaking = false;
};
KEX_SUBCLASS(OnGround, CharacterState, 7,
    KEX_FIELD(1, timer),
    KEX_FIELD(2, isBouncing),
    KEX_FIELD(3, isSlamming),
    KEX_FIELD(4, stayOnGroundTimer))

// A jump; also falls, respawns and jump cancels.
class Jump : public CharacterState {
public:
    CharacterStateKind kind() const override { return CharacterStateKind::Jump; }
    void Update() override;
    void BeginState(CharacterStateKind previous, ChangeStateMessageEnum message) override;
    void EndState(CharacterStateKind next, ChangeStateMessageEnum message) override;
    void UpdateHitBox() override;

    bool invincible = false;
    AssetRef_s<FeedbackData> feedbackRef;
    bool isNeutralJump = false;
    bool airControlDeactivated = false;
    bool isAllyThrown = false;
};
KEX_SUBCLASS(Jump, CharacterState, 8,
    KEX_FIELD(1, invincible),
    KEX_FIELD(2, feedbackRef),
    KEX_FIELD(3, isNeutralJump),
    KEX_FIELD(4, airControlDeactivated),
    KEX_FIELD(5, isAllyThrown))

// The base of the standing and crouching hit and guard-hit stuns; a state of its own too.
class GroundHitState : public CharacterState {
public:
    CharacterStateKind kind() const override { return CharacterStateKind::GroundHitState; }
    void Update() override;
    // The common start of the standing and crouching reactions.
    static void BeginHitState();
};
KEX_SUBCLASS(GroundHitState, CharacterState, 9)

// Standing hit stun, also while held in a grab by grabSourceUid.
class StandHit : public GroundHitState {
public:
    CharacterStateKind kind() const override { return CharacterStateKind::StandHit; }
    void Update() override;
    void BeginState(CharacterStateKind previous, ChangeStateMessageEnum message) override;
    void EndState(CharacterStateKind next, ChangeStateMessageEnum message) override;
    void freeze_update() override;
    void struggle_input() override;
    void UpdateHitBox() override { CharacterState::UpdateHitBox(); }
    // Back to control (Jump in the air, else StandWalk) when `changeState`.
    void exit(bool changeState);
    // A living player's star move or special out of the stun; true when one started.
    bool try_interrupt_by_star_move_or_special();
    // Breaking free with the definition's reversal move: a grab move takes
    // the grabber, any other frees it and starts here; false without one.
    bool reverse_grab(Character& grabber);

    uint32_t grabSourceUid = 0;
    int32_t accumulatedHitStunTime = 0;
    Fix struggleVibration;
    int32_t struggleInputCount = 0;
};
KEX_SUBCLASS(StandHit, GroundHitState, 3,
    KEX_FIELD(1, grabSourceUid),
    KEX_FIELD(2, accumulatedHitStunTime),
    KEX_FIELD(3, struggleVibration),
    KEX_FIELD(4, struggleInputCount))

class StandGuardHit : public GroundHitState {
public:
    CharacterStateKind kind() const override { return CharacterStateKind::StandGuardHit; }
    void Update() override;
    void BeginState(CharacterStateKind previous, ChangeStateMessageEnum message) override;
    void UpdateHitBox() override { CharacterState::UpdateHitBox(); }
};
KEX_SUBCLASS(StandGuardHit, GroundHitState, 4)

// Crouching hit stun.
class CrouchHit : public GroundHitState {
public:
    CharacterStateKind kind() const override { return CharacterStateKind::CrouchHit; }
    void Update() override;
    void BeginState(CharacterStateKind previous, ChangeStateMessageEnum message) override;
    void UpdateHitBox() override;
};
KEX_SUBCLASS(CrouchHit, GroundHitState, 13)

// A hit blocked crouching.
class CrouchGuardHit : public GroundHitState {
public:
    CharacterStateKind kind() const override { return CharacterStateKind::CrouchGuardHit; }
    void Update() override;
    void BeginState(CharacterStateKind previous, ChangeStateMessageEnum message) override;
    void UpdateHitBox() override;
};
KEX_SUBCLASS(CrouchGuardHit, GroundHitState, 14)

// Removes the character when its timer runs out.
class Disapear : public CharacterState {
public:
    CharacterStateKind kind() const override { return CharacterStateKind::Disapear; }
    void Update() override;
    void UpdateHitBox() override;
    int32_t timer = 0;
};
KEX_SUBCLASS(Disapear, CharacterState, 10,
    KEX_FIELD(1, timer))

// The forward dash and the back dash on the floor.
class Dash : public CharacterState {
public:
    CharacterStateKind kind() const override { return CharacterStateKind::Dash; }
    void Update() override;
    void BeginState(CharacterStateKind previous, ChangeStateMessageEnum message) override;

    Fix zSpeed;  // the depth speed of a back dash's glide
};
KEX_SUBCLASS(Dash, CharacterState, 11,
    KEX_FIELD(1, zSpeed))

// A move started crouched.
class CrouchMove : public CharacterState {
public:
    CharacterStateKind kind() const override { return CharacterStateKind::CrouchMove; }
    void Update() override;
    void BeginState(CharacterStateKind previous, ChangeStateMessageEnum message) override;
    void EndState(CharacterStateKind next, ChangeStateMessageEnum message) override;
    void UpdateHitBox() override;
};
KEX_SUBCLASS(CrouchMove, CharacterState, 12)

// Guarding crouched.
class CrouchGuard : public CharacterState {
public:
    CharacterStateKind kind() const override { return CharacterStateKind::CrouchGuard; }
    void Update() override;
    void BeginState(CharacterStateKind previous, ChangeStateMessageEnum message) override;
    void UpdateHitBox() override;
};
KEX_SUBCLASS(CrouchGuard, CharacterState, 15)

// Crouched on the floor: turn, shift in depth, dash, crouching moves, guard.
class Crouch : public CharacterState {
public:
    CharacterStateKind kind() const override { return CharacterStateKind::Crouch; }
    void Update() override;
    void BeginState(CharacterStateKind previous, ChangeStateMessageEnum message) override;
    void UpdateHitBox() override;
    // The transition step both BeginState and Update end with.
    void UpdateStatesChanges();
};
KEX_SUBCLASS(Crouch, CharacterState, 16)

// A move started in the air.
class AirMove : public CharacterState {
public:
    CharacterStateKind kind() const override { return CharacterStateKind::AirMove; }
    void Update() override;
    void BeginState(CharacterStateKind previous, ChangeStateMessageEnum message) override;
    void EndState(CharacterStateKind next, ChangeStateMessageEnum message) override;
    void UpdateHitBox() override;

    bool airGrabEnabled = false;
    int32_t grabMoveCount = 0;
};
KEX_SUBCLASS(AirMove, CharacterState, 17,
    KEX_FIELD(1, airGrabEnabled),
    KEX_FIELD(2, grabMoveCount))

// A light hit taken in the air under control.
class AirLightHit : public CharacterState {
public:
    CharacterStateKind kind() const override { return CharacterStateKind::AirLightHit; }
    void Update() override;
    void BeginState(CharacterStateKind previous, ChangeStateMessageEnum message) override;
};
KEX_SUBCLASS(AirLightHit, CharacterState, 18)

// Knocked into the air: juggles, bounces, wall bounce, air recover.
class AirHit : public CharacterState {
public:
    CharacterStateKind kind() const override { return CharacterStateKind::AirHit; }
    void Update() override;
    void BeginState(CharacterStateKind previous, ChangeStateMessageEnum message) override;
    void EndState(CharacterStateKind next, ChangeStateMessageEnum message) override;
    void freeze_update() override;
    void UpdateHitBox() override;
    bool isSmallBounce = false;
};
KEX_SUBCLASS(AirHit, CharacterState, 19,
    KEX_FIELD(1, isSmallBounce))
