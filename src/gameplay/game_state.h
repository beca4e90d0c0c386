#pragma once
// GameState: the root of all mutable gameplay state of a running game (the
// frame counter, the game's random generator, the per-player run state, the
// stack of levels, combo, camera, cut-scene, bonus-level, police-attack,
// versus, training and tutorial state). It is a record: a game dump carries
// it, the determinism checks copy, compare and hash it through its one
// declaration below, and nothing else of it is kept outside.
//
// Stored form: fields 1 to 64 (9, 12, 22, 27, 33 and 57 unused); `random`
// and `musicStateGroupAndState` only when present, the asset references
// always. Nothing in the program reads one back from stored data.
//
// Threads: a game state belongs to the thread stepping it; `game::state`
// (game.h) names the current one of each thread.

#include "core/array.h"
#include "core/dictionary.h"
#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/list.h"
#include "core/random_generator.h"
#include "core/string.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "gameplay/level_state.h"
#include "gameplay/score_increase_reason.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/player_frame_inputs.h"
#include "schema/meta_game_global_state.h"
#include "schema/player_state.h"
#include "schema/session_enums.h"
#include "schema/training_move_enum.h"

#include <array>
#include <cstdint>
#include <memory>

class GuiNodeData;
class HazardInstance;
class LevelData;
class SpriteData;

class GameState : public std::enable_shared_from_this<GameState> {
public:
    struct InternalPlayerState_s {
        int32_t lastTimeDidASpecial = 0;
        FixVec2 lastPosition;
        int32_t lastTimeLastPositionWasSet = 0;
        int32_t previousScrambledScore = 0;  // the score as the anti-tamper measure keeps it
        int32_t respawnTimer = 0;
    };

    int32_t framesElapsed = 0;  // frames stepped since creation
    std::shared_ptr<RandomGenerator> random = std::make_shared<RandomGenerator>();  // unseeded
    uint32_t onlyCharacterToUpdateUid = 0;
    Fix gravityMultiplier = 1;
    Array<PlayerState_s> playerStateArray;  // one per playing slot
    GameSessionModeEnum mode = GameSessionModeEnum::gameplay;
    uint32_t physicalObjectUidCounter = 0;
    // The level stack, bottom level first: the last one is the active level.
    List<std::shared_ptr<LevelState>> levelStateList = List<std::shared_ptr<LevelState>>::make();
    int32_t nextLevelTimer = 0;
    String musicStateGroupAndState;
    bool policeAttackIsHd = false;
    int32_t policeAttackTimer = 0;
    AssetRef_s<GuiNodeData> currentCutsceneDataRef;
    int32_t challengeScore = 0;
    bool challengeIsOver = false;
    bool freezeEffectEnabled = false;
    AssetRef_s<LevelObject> spawnedTimelineRef;
    uint32_t characterUidThatSpawnedTimeline = 0;
    int32_t spawnedTimelineTimer = 0;
    Fix reinforcementsCounter;
    int32_t decorStateStep = 0;
    int32_t comboTimer = 0;
    int32_t comboHitCount = 0;
    com_to_meta_game::EndSessionEnum endSession = com_to_meta_game::EndSessionEnum::none;
    Fix speedFactor = 1;  // scales animation steps
    Fix cameraOffsetY;
    bool bossMode = false;
    int32_t currentCutsceneTimer = 0;  // frames left of the running in-game cut-scene
    bool isGameOver = false;
    bool displayTrainWarningNear = false;
    bool displayTrainWarningFar = false;
    bool displayTrainWarningHigh = false;
    Fix gravityMultiplierSpeed{0x199a};  // how fast the multiplier comes back to 1, per frame
    int32_t versusResult = -1;           // -1 while undecided
    int32_t versusEndTimer = 0;
    Fix cameraOffsetMinX;
    Fix cameraOffsetMaxX;
    int32_t characterIndexToCheckLineOfSightToTarget = 0;
    int32_t gotoBonusTimer = 0;
    AssetRef_s<LevelData> gotoBonusLevel;
    int32_t gotoBonusReturnSpawnGridId = 0;
    int32_t displayGoTimer = 0;
    AssetRef_s<SpriteData> goSpriteRef;
    bool bossHasBeenKilled = false;
    bool cinematicPlayerCollisionsEnabled = true;
    OnboardingTutorialModeEnum onboardingTutorialMode = OnboardingTutorialModeEnum::none;
    int32_t onboardingTutorialTimer = 0;
    bool goUsePosition = false;
    Vec3 goPosition;
    bool goBlinkForever = false;
    Vec2 goMovement;
    Array<InternalPlayerState_s> internalPlayerStateArray;
    bool skipNextTrainingObjective = false;
    bool trainingInfiniteSpecial = false;
    bool trainingInfiniteStars = false;
    bool trainingInvincibleNPC = false;
    bool trainingDumyAi = false;
    Dictionary<String, int32_t> endTimeByBuffEffect = Dictionary<String, int32_t>::make();

    // The active level: the last of the stack. An empty stack raises
    // ArgumentOutOfRangeException.
    const std::shared_ptr<LevelState>& get_ActiveLevelState() const
    {
        return levelStateList[levelStateList.Count() - 1];
    }
    int32_t get_FramesElapsed() const { return framesElapsed; }

    // --- Scores and combos (game_state_scores.cpp, game_state_combo.cpp) ---
    // Adds to a player's score (survival score buff, extra continues or
    // stars, HUD told); a negative id, an id past the players or an amount
    // below 1 adds nothing. The score saturates at the largest Int32.
    void add_score(int32_t playerId, int32_t amount, ScoreIncreaseReasonEnum reason);
    // A score set outside add_score (a reset): keeps the guarded copy in step.
    void set_score(int32_t playerId, int32_t score);
    // Whether every player's score still matches its guarded copy; a score
    // changed behind the rules' back is put back from the copy.
    void check_scores_untampered();
    // Counts a combo hit; damage from no player (negative id) is shared
    // among the players still in the game.
    void combo_increase(int32_t playerId, Fix damage);
    void combo_reset();
    // A player took damage: too soon after the last combo hit the combo is
    // lost, later it is cashed in.
    void combo_break();
    // Cashes the combo in (tier, achievements, HUD, bonus shares), then resets it.
    void combo_validate();
    // The combo timer, once per frame after the hit passes.
    void combo_update();
    // The damage total of the running combo, saturating at the largest Fix.
    Fix get_ComboTotalDamages() const;
    bool one_enemy_is_being_comboed() const;
    // Training objectives: a recognised move, a move that hit, a jump cancel.
    void record_move(Character& character, TrainingMoveEnum move);
    void on_move_hit(Character& character, const String& moveName, PhysicalObjectBase* target);
    void on_jump_cancel(Character& character, const String& name, const std::shared_ptr<CharacterData::Link>& link);
    // Plays the extra-continue feedback on the player's character (globally
    // without one) and, when `notifyHud`, tells the HUD.
    void apply_continue_feedback(int32_t playerId, bool notifyHud);

    // A new game from the session's meta-game state (online::GlobalState()):
    // seeds the generator, carries the combo over, copies the playing slots
    // and pushes the mode's first level. A slot plays when its
    // innerPlayableIndex is above 0. Raises Exception "startState.playerArray[0]
    // is not playing" when the first slot does not play, "There is a hole in
    // startState.playerArray" when a player follows an empty slot, and
    // "startState.playerArray[N] names no playable character" for an index
    // past the playable characters. A palette past the character's skins, a
    // carried weapon that names no loaded pickup and survival bonuses outside
    // the survival configuration are dropped, each with one data error line.
    void initialize(bool quiet);
    // Exactly one frame with one input record per slot index; the inputs stay
    // readable through FrameInputs() until the next step. Makes this state
    // the thread's current one.
    void advance_one_frame(const std::array<com_to_meta_game::PlayerFrameInputs_s, 4>& inputs, bool quiet);
    const std::array<com_to_meta_game::PlayerFrameInputs_s, 4>& FrameInputs() const { return _frameInputs; }
    // Quiet or normal mode for the thread: a quiet step posts no sound and
    // tells no view anything.
    static void setup_quiet_mode(bool quiet);
    // The conveyor hazards of the active level's frame, gathered by the
    // level update; this thread's own list, never stored.
    static List<std::shared_ptr<HazardInstance>>& _conveyorList();
    // The characters whose trade-hit feedback already played this frame;
    // this thread's own list, emptied by the level update, never stored.
    static List<uint32_t>& _tradeHitEffectSpawnedCharacterUidList();
    // The step proper: counts the frame, then runs one of the session's
    // branches (game over, level exit, cut-scene, frozen bonus entry, normal
    // frame). An ended session only counts its frames.
    void update();

    // Pushes a level, which becomes the active one.
    void spawn_level(const AssetRef_s<LevelData>& levelRef);
    // Sets the music to restore when the active level is popped: its data's
    // come-back state, else the music the level below set when it started
    // (remembered by the game, never read from the sound layer, so every
    // machine and every quiet copy restores the same).
    void set_to_previous_music();
    void ask_transition_to_next_level();
    void launch_police_attack(bool isHd);
    // Camera offsets from configuration and the active level data.
    void reset_camera_offsets_to_default();

    // A level push asked during the current level update.
    AssetRef_s<LevelData> _levelToSpawn;
    // A pop asked during the current level update.
    bool _shouldPopLevel = false;
    bool _didGotoNextSceneThisFrame = false;

private:
    enum class PopEnum { levelExit, asked };
    // Pops the active level (Algorithms of the two ways: a level exit spawns
    // everyone again with full life, an asked pop only the living).
    void pop_level(PopEnum way);
    void normal_frame();
    void check_start_players(const Array<PlayerState_s>& players) const;
    // This state as the facade holds it: shared when a shared pointer owns
    // it, else a non-owning handle (a state on the stack).
    std::shared_ptr<GameState> shared_from_this_state();

    std::array<com_to_meta_game::PlayerFrameInputs_s, 4> _frameInputs{};
};

KEX_STRUCT(GameState::InternalPlayerState_s,
    KEX_FIELD(1, lastTimeDidASpecial),
    KEX_FIELD(2, lastPosition),
    KEX_FIELD(3, lastTimeLastPositionWasSet),
    KEX_FIELD(4, previousScrambledScore),
    KEX_FIELD(5, respawnTimer))
KEX_CLASS(GameState,
    KEX_FIELD(1, framesElapsed),
    KEX_FIELD(2, random),
    KEX_FIELD(3, onlyCharacterToUpdateUid),
    KEX_FIELD(4, gravityMultiplier),
    KEX_FIELD(5, playerStateArray),
    KEX_FIELD(6, mode),
    KEX_FIELD(7, physicalObjectUidCounter),
    KEX_FIELD(8, levelStateList),
    KEX_FIELD(10, nextLevelTimer),
    KEX_FIELD(11, musicStateGroupAndState),
    KEX_FIELD(13, policeAttackIsHd),
    KEX_FIELD(14, policeAttackTimer),
    KEX_FIELD(15, currentCutsceneDataRef),
    KEX_FIELD(16, challengeScore),
    KEX_FIELD(17, challengeIsOver),
    KEX_FIELD(18, freezeEffectEnabled),
    KEX_FIELD(19, spawnedTimelineRef),
    KEX_FIELD(20, characterUidThatSpawnedTimeline),
    KEX_FIELD(21, spawnedTimelineTimer),
    KEX_FIELD(23, reinforcementsCounter),
    KEX_FIELD(24, decorStateStep),
    KEX_FIELD(25, comboTimer),
    KEX_FIELD(26, comboHitCount),
    KEX_FIELD(28, endSession),
    KEX_FIELD(29, speedFactor),
    KEX_FIELD(30, cameraOffsetY),
    KEX_FIELD(31, bossMode),
    KEX_FIELD(32, currentCutsceneTimer),
    KEX_FIELD(34, isGameOver),
    KEX_FIELD(35, displayTrainWarningNear),
    KEX_FIELD(36, displayTrainWarningFar),
    KEX_FIELD(37, displayTrainWarningHigh),
    KEX_FIELD(38, gravityMultiplierSpeed),
    KEX_FIELD(39, versusResult),
    KEX_FIELD(40, versusEndTimer),
    KEX_FIELD(41, cameraOffsetMinX),
    KEX_FIELD(42, cameraOffsetMaxX),
    KEX_FIELD(43, characterIndexToCheckLineOfSightToTarget),
    KEX_FIELD(44, gotoBonusTimer),
    KEX_FIELD(45, gotoBonusLevel),
    KEX_FIELD(46, gotoBonusReturnSpawnGridId),
    KEX_FIELD(47, displayGoTimer),
    KEX_FIELD(48, goSpriteRef),
    KEX_FIELD(49, bossHasBeenKilled),
    KEX_FIELD(50, cinematicPlayerCollisionsEnabled),
    KEX_FIELD(51, onboardingTutorialMode),
    KEX_FIELD(52, onboardingTutorialTimer),
    KEX_FIELD(53, goUsePosition),
    KEX_FIELD(54, goPosition),
    KEX_FIELD(55, goBlinkForever),
    KEX_FIELD(56, goMovement),
    KEX_FIELD(58, internalPlayerStateArray),
    KEX_FIELD(59, skipNextTrainingObjective),
    KEX_FIELD(60, trainingInfiniteSpecial),
    KEX_FIELD(61, trainingInfiniteStars),
    KEX_FIELD(62, trainingInvincibleNPC),
    KEX_FIELD(63, trainingDumyAi),
    KEX_FIELD(64, endTimeByBuffEffect),
    KEX_PROTO_ROOT)
