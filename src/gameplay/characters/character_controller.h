#pragma once
// CharacterController: the intents of one character for the current frame
// (move, attack button, command, jump, guard, dash, walk direction), which
// the character's states read. A player's controller fills them from the
// player's frame inputs with buffers and hold timers; an enemy's from its
// behaviour trees. Abstract: every controller is one of the two kinds.
//
// Stored form: the kind part first (1 AI, 2 player), then the base members
// 3 to 33; a message without its kind part cannot make a controller. The
// only holder is Character.controller, so controllers reach a file only in
// game dumps. Main thread, with the game state.

#include "core/array.h"
#include "core/fix.h"
#include "core/fix_bounding_box3d.h"
#include "core/fix_vec2.h"
#include "core/int_vec.h"
#include "core/list.h"
#include "core/string.h"
#include "gameplay/characters/ai_token.h"
#include "gameplay/characters/bt_node_instance.h"
#include "gameplay/physical_object_ref.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/bt_node_data.h"
#include "schema/character_data.h"
#include "schema/feedback_data.h"
#include "schema/move_vocabulary.h"
#include "schema/player_frame_inputs.h"

#include <cstdint>
#include <memory>

class Character;

class CharacterController {
public:
    virtual ~CharacterController() = 0;

    // Fills the frame's intents for the acting character.
    virtual void update() = 0;
    virtual void validate_command() {}
    virtual void ConnectHit(const CharacterData::Hit& /*hit*/) {}
    virtual void ValidateJump() {}
    virtual void on_receive_hit(Character& /*source*/) {}
    virtual void on_destroy() {}
    // The character starts a move.
    virtual void on_start_move(const CharacterData::Move& /*move*/) {}
    // Clears every intent.
    void ResetCommands();
    // A scripted walk while the character cannot be controlled: true when it
    // set the intents.
    bool update_cinematic_walk();
    // Steers the acting character toward its auto-goto destination: walks,
    // or jumps when the destination lies beyond the jump distance.
    void update_auto_goto();
    // The digital stick is pushed on some axis.
    bool StickButt() const { return !digitalStickDirection.IsZero(); }

    int32_t publicTimeTillTapStick = 0;
    bool pickup = false;
    Fix direction;
    bool backAttack = false;
    float JumpDirection = 0;
    Fix JumpDirectionZ;  // obsolete, still stored
    Fix WalkFactor;
    bool Crouch = false;
    bool Jump = false;
    bool Guard = false;
    bool PrepareDash = false;
    FixVec2 Dash;
    bool PrepareFury = false;
    MoveConditionEnum AttackButton = MoveConditionEnum::None;
    MoveCommandEnum Command = MoveCommandEnum::none;
    String Move;  // the requested move's name
    FixVec2 digitalStickDirection;
    FixVec2 analogStickDirection;
    Array<int32_t> AttackButtonHeld = Array<int32_t>(3);
    Fix EasyDash;
    bool HasReleasedUpSinceLastValidateCommand = true;
    bool AutoJumpCancel = false;
    bool HasPressedAnAttackButtonSinceLastHit = false;
    bool HoldForward = false;
    bool JustDefend = false;
    bool JumpCancel = false;
    bool Recover = false;
    FixVec2 jumpLevelSpaceSpeed;
    bool jumpInvincible = false;
    AssetRef_s<FeedbackData> jumpFeedbackRef;
    Fix cinematicWalkDirectionAndCoefX;
};
inline CharacterController::~CharacterController() = default;
KEX_CLASS(CharacterController,
    KEX_FIELD(3, publicTimeTillTapStick),
    KEX_FIELD(4, pickup),
    KEX_FIELD(5, direction),
    KEX_FIELD(6, backAttack),
    KEX_FIELD(7, JumpDirection),
    KEX_FIELD(8, JumpDirectionZ),
    KEX_FIELD(9, WalkFactor),
    KEX_FIELD(10, Crouch),
    KEX_FIELD(11, Jump),
    KEX_FIELD(12, Guard),
    KEX_FIELD(13, PrepareDash),
    KEX_FIELD(14, Dash),
    KEX_FIELD(15, PrepareFury),
    KEX_FIELD(16, AttackButton),
    KEX_FIELD(17, Command),
    KEX_FIELD(18, Move),
    KEX_FIELD(19, digitalStickDirection),
    KEX_FIELD(20, analogStickDirection),
    KEX_FIELD(21, AttackButtonHeld),
    KEX_FIELD(22, EasyDash),
    KEX_FIELD(23, HasReleasedUpSinceLastValidateCommand),
    KEX_FIELD(24, AutoJumpCancel),
    KEX_FIELD(25, HasPressedAnAttackButtonSinceLastHit),
    KEX_FIELD(26, HoldForward),
    KEX_FIELD(27, JustDefend),
    KEX_FIELD(28, JumpCancel),
    KEX_FIELD(29, Recover),
    KEX_FIELD(30, jumpLevelSpaceSpeed),
    KEX_FIELD(31, jumpInvincible),
    KEX_FIELD(32, jumpFeedbackRef),
    KEX_FIELD(33, cinematicWalkDirectionAndCoefX),
    KEX_PROTO_ROOT)

// An enemy's controller: its behaviour trees, attack tokens and target.
class AiCharacterController final : public CharacterController {
public:
    // Which of the four trees runs.
    enum class BtRootEnum : int32_t { main = 0, start = 1, afterStun = 2, avoidGrab = 3, count = 4 };

    struct MoveInfo_s {
        int32_t cooldownTimer = 0;
    };

    std::shared_ptr<BtNodeInstance> btRootMain;
    List<int32_t> orderedMoveIdList = List<int32_t>::make(8);
    int32_t noAttackTimer = 0;
    bool isAttacking = false;
    FixVec2 targetPosition;
    List<AiToken_s> tokenList = List<AiToken_s>::make();  // attack tokens held
    std::shared_ptr<BtNodeInstance> btRootStart;
    std::shared_ptr<BtNodeInstance> btRootAfterStun;
    BtRootEnum currentBtRoot = BtRootEnum::main;
    PhysicalObjectRef_s<Character> targetCharacterRef;
    AssetRef_s<BtNodeData> btStartRootDataRef;
    int32_t canGrabTimer = 0;
    Array<MoveInfo_s> moveInfoArray;  // one per move
    int32_t attackTimer = 0;
    bool isFirstFrame = true;
    Fix followPlayerDistance;
    int32_t phase = 0;
    bool lineOfSightToTarget = false;
    int32_t timeWithNoLineOfSightToTarget = 0;
    int32_t targetChangeTimer = 0;
    std::shared_ptr<BtNodeInstance> btRootAvoidGrab;

    // Raised during this frame's tree update: switch to the avoid-grab tree. Not stored.
    bool _setAvoidGrab = false;

    // Once, by spawning, with the character acting: the follow distance, the
    // trees' instances, the start cooldowns and the first move order.
    void initialize();
    // The frame: cooldowns, target, tokens and the current tree (ai_controller.cpp).
    void update() override;
    void on_receive_hit(Character& source) override;
    // Releases every token.
    void on_destroy() override;
    void on_start_move(const CharacterData::Move& move) override;

    // --- Target (ai_targets.cpp) ---
    // The target while alive or still in the air; a lost one is forgotten.
    std::shared_ptr<Character> TargetCharacter();
    // One line-of-sight test from the character to its target (the level's
    // round robin runs one per frame).
    void check_line_of_sight_to_target();
    void update_target_character();
    void choose_clothest_target_character();

    // --- Trees (ai_controller.cpp) ---
    // The tree data of a root, or none; an unknown root raises.
    std::shared_ptr<BtNodeData> get_bt_data(BtRootEnum root);
    void set_bt_instance(BtRootEnum root, std::shared_ptr<BtNodeInstance> instance);
    void set_current_bt(BtRootEnum root);
    BtNodeInstance::ResultEnum update_bt(BtRootEnum root);

    // --- Moves (ai_moves.cpp) ---
    // One entry per move of the definition, made on first use.
    Array<MoveInfo_s>& MoveInfoArray();
    // Redraws orderedMoveIdList: weighted, without replacement.
    void shuffle_moves_order();
    bool is_move_valid(const CharacterData::Move& move);
    FixBoundingBox3d_s get_detector(const CharacterData::Move& move);
    static void apply_speed_adjust(const Character& character, FixBoundingBox3d_s& box);
    bool detector_intersect_character(const FixBoundingBox3d_s& box, const Character& character);
    bool detector_intersect_target(const FixBoundingBox3d_s& box);
    bool move_detector_intersects_target(const CharacterData::Move& move);
    // The first valid move whose detector meets the target; none when the
    // best one is only a walk away.
    std::shared_ptr<CharacterData::Move> find_possible_move();
    // Writes the intents that start the move.
    void execute_move(const CharacterData::Move& move);
    // The move to cut into the running one, or none.
    std::shared_ptr<CharacterData::Move> get_interrupt_move();

private:
    std::shared_ptr<BtNodeInstance>& bt_instance(BtRootEnum root);
    void release_token(const AiToken_s& token);
    void follow_player();
};
KEX_ENUM(AiCharacterController::BtRootEnum, main, start, afterStun, avoidGrab, count)
KEX_STRUCT(AiCharacterController::MoveInfo_s,
    KEX_FIELD(1, cooldownTimer))
KEX_SUBCLASS(AiCharacterController, CharacterController, 1,
    KEX_FIELD(1, btRootMain),
    KEX_FIELD(2, orderedMoveIdList),
    KEX_FIELD(4, noAttackTimer),
    KEX_FIELD(5, isAttacking),
    KEX_FIELD(6, targetPosition),
    KEX_FIELD(7, tokenList),
    KEX_FIELD(8, btRootStart),
    KEX_FIELD(9, btRootAfterStun),
    KEX_FIELD(10, currentBtRoot),
    KEX_FIELD(11, targetCharacterRef),
    KEX_FIELD(12, btStartRootDataRef),
    KEX_FIELD(13, canGrabTimer),
    KEX_FIELD(14, moveInfoArray),
    KEX_FIELD(16, attackTimer),
    KEX_FIELD(17, isFirstFrame),
    KEX_FIELD(18, followPlayerDistance),
    KEX_FIELD(19, phase),
    KEX_FIELD(20, lineOfSightToTarget),
    KEX_FIELD(21, timeWithNoLineOfSightToTarget),
    KEX_FIELD(22, targetChangeTimer),
    KEX_FIELD(23, btRootAvoidGrab))

// A player's controller: input buffers and hold timers.
class PlayerCharacterController final : public CharacterController {
public:
    int32_t timeTillTapStickBack = 0;
    int32_t timeTillTapStickBackWhenLastPressedAttackButton = 0;
    int32_t timeHoldingBack = 0;
    int32_t timeSinceLastPressedJump = 999;
    int32_t timeSinceSecondLastPressedJump = 99999;
    com_to_meta_game::PlayerFrameInputs_s previousInputs;
    int32_t attackButtonBufferTimer = 0;
    int32_t commandBufferTimer = 0;
    int32_t jumpBufferTimer = 0;
    int32_t upHeldTimer = 0;
    int32_t forwardHeldTimer = 0;
    int32_t recoverBufferTimer = 0;
    int32_t timeTillTapStick = 100;
    int32_t dashBuffer = 0;
    FixVec2 bufferedDash;
    float easyDashBuffer = 0;
    int32_t timeSinceLastPressedGuard = 999;
    int32_t jumpCancelBuffer = 0;
    FixVec2 stickDirectionForStruggle;
    int32_t timeSinceLastPressedPickup = 999;
    IntVec2 timePushedInDir;
    RawButtonEnum rawButton = RawButtonEnum::none;

    // Buttons already held when the character appears count only once
    // released and pressed again.
    void init();
    // Decodes the player's input record of the frame into intents.
    void update() override;
    void validate_command() override;
    void ValidateJump() override;

private:
    void clear_intents_outside_gameplay();
    void update_dashes(const com_to_meta_game::PlayerFrameInputs_s& inputs, FixVec2 stick);
    void buffer_attack(const com_to_meta_game::PlayerFrameInputs_s& inputs, FixVec2 stick);
    void setCommand(const com_to_meta_game::PlayerFrameInputs_s& inputs, FixVec2 stick);
};
KEX_SUBCLASS(PlayerCharacterController, CharacterController, 2,
    KEX_FIELD(2, timeTillTapStickBack),
    KEX_FIELD(3, timeTillTapStickBackWhenLastPressedAttackButton),
    KEX_FIELD(4, timeHoldingBack),
    KEX_FIELD(5, timeSinceLastPressedJump),
    KEX_FIELD(6, timeSinceSecondLastPressedJump),
    KEX_FIELD(7, previousInputs),
    KEX_FIELD(8, attackButtonBufferTimer),
    KEX_FIELD(9, commandBufferTimer),
    KEX_FIELD(10, jumpBufferTimer),
    KEX_FIELD(11, upHeldTimer),
    KEX_FIELD(12, forwardHeldTimer),
    KEX_FIELD(13, recoverBufferTimer),
    KEX_FIELD(14, timeTillTapStick),
    KEX_FIELD(15, dashBuffer),
    KEX_FIELD(16, bufferedDash),
    KEX_FIELD(17, easyDashBuffer),
    KEX_FIELD(18, timeSinceLastPressedGuard),
    KEX_FIELD(19, jumpCancelBuffer),
    KEX_FIELD(20, stickDirectionForStruggle),
    KEX_FIELD(21, timeSinceLastPressedPickup),
    KEX_FIELD(22, timePushedInDir),
    KEX_FIELD(23, rawButton))
