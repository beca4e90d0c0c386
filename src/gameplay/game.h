#pragma once
// game: the facade through which the simulation and its presentation reach
// the game running on the calling thread. Each thread has its own context
// (the current game state, the acting character, whether a step runs and
// whether it is quiet): the stepping code makes a state current before
// stepping it and the drawing code before drawing it, so a copy stepped on
// another thread for comparison never sees the live one. The frame's inputs
// are the current state's own (GameState::FrameInputs), never process-wide.
//
// The queries below read the current state only; none of them changes it,
// except get_new_physical_object_uid. Queries that walk to the active level
// answer none, 0, false or an empty list without a state; an empty level
// stack is an error. Nothing here allocates, except Characters() without a
// level.

#include "core/bounding_box2d.h"
#include "core/color.h"
#include "core/contact_point.h"
#include "core/fix.h"
#include "core/fix_bounding_box2d.h"
#include "core/list.h"
#include "core/random_generator.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "gameplay/game_state.h"
#include "sprites/display_position.h"
#include "schema/decor/decor_object.h"
#include "schema/gameplay_config_data.h"
#include "schema/sprite_data.h"

#include <memory>
#include <string_view>

class Character;
class DecorData;
class GameMode;
class LevelData;
class PhysicalObjectBase;
class SurvivalCampaign;
class DecorInstance;

namespace game {

// --- Per-thread context ---
// The owner of what is current on a thread (the game state, the acting
// character): it shares the object's ownership and keeps a plain pointer to
// it in step (current()), which readers asking at every query load
// directly, where reaching the owner goes through the compiler's per-thread
// initialisation call. Every change of the current object is an assignment
// to the owner, so the two never disagree. One owner per kind and thread.
template <class T>
class ThreadCurrent {
public:
    ThreadCurrent() = default;
    ThreadCurrent(const ThreadCurrent&) = delete;
    ThreadCurrent& operator=(const ThreadCurrent&) = delete;
    ~ThreadCurrent() { *this = nullptr; }

    ThreadCurrent& operator=(std::shared_ptr<T> next) noexcept
    {
        // The previous object goes once the new one is current, as with a
        // shared_ptr's own assignment.
        _current = next.get();
        _owner.swap(next);
        return *this;
    }
    T* get() const { return _owner.get(); }
    T* operator->() const { return _owner.get(); }
    T& operator*() const { return *_owner; }
    explicit operator bool() const { return _owner != nullptr; }
    operator const std::shared_ptr<T>&() const { return _owner; }
    friend bool operator==(const ThreadCurrent& a, std::nullptr_t) { return a._owner == nullptr; }
    friend bool operator==(const ThreadCurrent& a, const std::shared_ptr<T>& b) { return a._owner == b; }

    // The current object of the calling thread, or none: one per-thread load.
    static T* current() { return _current; }

private:
    std::shared_ptr<T> _owner;
    static inline constinit thread_local T* _current = nullptr;
};
using CurrentState = ThreadCurrent<GameState>;

// The game state current on this thread, or none. The facade shares its
// ownership, so a state stays alive while it is current anywhere.
extern thread_local CurrentState state;
// The same state without reaching its owner, for the queries asked at every
// step.
inline GameState* current_state() { return CurrentState::current(); }
// The acting character: code running on a character's behalf finds it here.
extern thread_local ThreadCurrent<Character> character;
// The same character without reaching its owner, for the character's
// states, which ask for it at every turn.
inline Character* acting_character() { return ThreadCurrent<Character>::current(); }
// The plain flags below are initialised by constants, so that readers load
// them directly rather than through the per-thread initialisation call.
// True on this thread only while GameState::advance_one_frame runs: what
// plays outside a step (the view's drawing, the decor) must not change the
// game.
extern constinit thread_local bool isUpdating;
// The step running on this thread is quiet: no view, no sound.
extern constinit thread_local bool isQuietMode;
// The object whose animation is being advanced, or none.
extern constinit thread_local PhysicalObjectBase* currentBody;

// A view is installed and this thread's step is not quiet.
bool has_view();

// --- Level access ---
// The top level of the current game state, or none (no state, or an empty stack).
std::shared_ptr<LevelState> get_LevelState();
// The same level without taking a share of it, for the walks that ask at
// every step.
LevelState* active_level();
// The active level's characters; a new empty list without a level.
List<std::shared_ptr<Character>> Characters();
// Code of one character's frame moved `character` (another one) along x:
// the level's target search keeps its order (gameplay/ai/target_index.h).
void report_character_moved(const Character& character);
int32_t PlayerCount();
// The players' run state: the state's, else the meta-game's.
Array<PlayerState_s> PlayerStateArray();
RandomGenerator& Random();
std::shared_ptr<LevelData> MainLevelData();
const std::shared_ptr<LevelData>& LevelData();
// The decor of the active level's level data, or none (no level, no level
// data or no decor).
const std::shared_ptr<DecorData>& Decor();
// The first gameplay arena from scene `sceneId` down to scene 0, or none:
// of the active level's data, or of `data`.
std::shared_ptr<LevelObject::GameplayArena> get_gameplay_arena(int32_t sceneId);
std::shared_ptr<LevelObject::GameplayArena> find_gameplay_arena(const ::LevelData& data, int32_t sceneId);
const std::shared_ptr<LevelObject::GameplayArena>& GameplayArena();
Fix RightWallX();
// The same for `level` (the active level's when it is active).
Fix RightWallX(LevelState& level);
Fix LeftWallX();
// The character or level object of the active level with that uid; none for
// uid 0, an unknown uid or no active level. Characters first.
std::shared_ptr<PhysicalObjectBase> get_physical_object_from_uid(uint32_t uid);
// The first player character of the active level with that player id, or none.
std::shared_ptr<Character> get_character_by_player_id(int32_t playerId);
std::shared_ptr<Character> get_character_by_spawner_id(int32_t spawnerId);
// The next uid of the current state: the first of a game is 1.
uint32_t get_new_physical_object_uid();
int32_t LivingEnemyCount();
// A character-spawned timeline runs or only one character may update.
bool IsFreeze();

// The fury gain factor the character states read: 1.0 for the whole process.
inline constexpr Fix FuryMultiplier = Fix(65536);

// --- Tuning and mode ---
const GameplayConfigData& Config();
// The gameplay configuration's gravity times the state's speed factor and
// gravity multiplier (unscaled with no state).
Fix Gravity();
std::shared_ptr<GameMode> CurrentGameMode();
std::shared_ptr<DifficultySettings> DifficultySettings();
bool IsVersus();
bool IsFreeTraining();
// Training's switches as every machine's step sees them: free training's
// from the meta-game state's training settings (the master's, copied at the
// start of the game and replicated), a lesson's from the game state its
// scripting sets; false outside training. The local settings, which the
// pause menu edits, never decide a step.
bool TrainingInvincibleEnemies();
bool TrainingDummyAi();
// Free training with those settings' spectator mode on.
bool TrainingSpectatorMode();
bool IsChallengeMode();
std::shared_ptr<LevelObject::ChallengeDirector> ChallengeDirector();
std::shared_ptr<LevelObject::Group> CurrentSceneGroup();
bool PlayersHaveControl();
bool AiHaveControl();
bool IsFriendlyFireEnabled();
// Frames of the transition to the next level.
int32_t NextLevelTransitionDuration();
// A debugging aid that never answers true inside the simulation: a local
// pad cannot decide a step that other machines and quiet copies replay.
constexpr bool IsGodMode() { return false; }
// The score at which the next extra continue or star comes, 0 when the mode
// gives neither or the thresholds run out of range.
int32_t get_score_for_next_extra_continue_or_star(int32_t score);

// --- Damage and rule queries (game_damage_rules.cpp) ---
// The damage that `hit` from `source` (none for a hazard or the level) of
// team `sourceTeamId` finally deals to `target`.
Fix get_concrete_damages(Character& target, const CharacterData::Hit& hit, PhysicalObjectBase* source,
                         int32_t sourceTeamId, bool friendlyFire, bool applySuperArmor);
// The combined damage factor; `ignoresSuperArmor` takes no part in it.
Fix get_damage_multiplier(Character& target, PhysicalObjectBase* source, int32_t sourceTeamId, bool ignoresSuperArmor,
                          bool applyAirHitMultiplier, bool friendlyFire);
// The coop tuning row for the current number of player characters.
CoopConfig_s CurrentCoopConfig();
Fix PlayerAndAlliesDamageGivenMultiplier();
// The cap of enemies for reinforcements in the current scene.
int32_t MaxEnemiesForReinforcements();
// A character of another team than `teamId`, drawn with the game's
// generator (no draw when there is none to choose), or none.
std::shared_ptr<Character> get_random_opponent(int32_t teamId);
// The ground position of such a character, else the first camera's.
FixVec3 get_position_on_random_opponent(int32_t teamId);
// This thread's scratch list of characters: cleared before each use.
List<std::shared_ptr<Character>>& tempChrList();

// --- Players ---
bool player_is_remaining_in_game(int32_t slot);
// A player's colour: the graphics configuration's colour of the player id,
// or in versus of the player's team; white outside the colour table.
Color_s get_player_color(int32_t playerId);
// The remaining players, at least 1.
int32_t RemainingPlayerCount();
// Shares `amount` among the remaining players (integer division); a share
// below 1 gives nobody anything.
void add_score_for_all_players(int32_t amount, ScoreIncreaseReasonEnum reason);
bool get_ctrl_option_legacy(int32_t playerId);
bool get_ctrl_back_attack_with_back_x(int32_t playerId);
bool get_ctrl_back_attack_with_jump_x(int32_t playerId);
bool get_ctrl_star_move_with_pickup_special(int32_t playerId);
bool get_ctrl_star_move_button_active(int32_t playerId);

// Walks the active level's characters, then its other objects (allocation-free).
// A new walk stands before the first object, so it may be walked directly
// (MoveNext, then Current) or through GetEnumerator, which starts a new one.
class AllPhysicalObjectsEnumerator_s {
public:
    AllPhysicalObjectsEnumerator_s GetEnumerator() const { return {}; }
    bool MoveNext();
    std::shared_ptr<PhysicalObjectBase> Current() const;

private:
    bool secondList = false;
    int32_t id = -1;
};
AllPhysicalObjectsEnumerator_s AllPhysicalObjects();
// Walks the active level's player characters in list order, standing
// before the first as AllPhysicalObjectsEnumerator_s does.
class PlayerCharactersEnumerator_s {
public:
    PlayerCharactersEnumerator_s GetEnumerator() const { return {}; }
    bool MoveNext();
    std::shared_ptr<Character> Current() const;

private:
    int32_t id = -1;
};
PlayerCharactersEnumerator_s PlayerCharacters();
int32_t PlayerCharacterCount();

// --- Conversions and frame data ---
inline FixVec2 world_position_to_level_position(FixVec3 p) { return FixVec2(p.x, -p.z); }
inline FixVec3 level_position_to_world_position(FixVec2 p, Fix height) { return FixVec3(p.x, height, -p.y); }
bool contains(const Array<AnimatedSpriteData::Box_s>& boxes, CollisionBoxEnum kind);
BoundingBox2d_s get_box(const Array<AnimatedSpriteData::Box_s>& boxes, CollisionBoxEnum kind, int32_t n);
// The ordinal among the hit boxes of the first one active at `frame`, or -1.
int32_t get_hit_id(const AnimatedSpriteData::Animation& animation, int32_t frame);
// The ordinal of the hit box starting soonest after `frame` (the earlier on
// equal times), or -1.
int32_t get_next_hit_id(const AnimatedSpriteData::Animation& animation, int32_t frame);
constexpr int32_t PlaneCount = 3;
float get_plane_position(int32_t plane);
// The nearest of the three planes to a depth; the lower index on a tie.
int32_t get_clothest_plane_id(float depth);
int64_t get_combo_bonus(int32_t damage);
// Posts a sound event through the audio layer only while has_view().
void post_audio_event(std::string_view name);
void post_audio_event(std::string_view name, Vec3 position);

// The campaign of the survival run under way, which the survival generator
// makes from the run's seed and grows level by level; none outside a run.
// Main thread.
std::shared_ptr<SurvivalCampaign> get_SurvivalCampaign();
void set_SurvivalCampaign(std::shared_ptr<SurvivalCampaign> campaign);
// The gameplay view's decor instance, or none while no view is installed:
// asked through decorInstanceHandler, which the program points at the view.
DecorInstance* get_DecorInstance();
extern DecorInstance* (*decorInstanceHandler)();
// Whether the first-play hints run (only the program knows the story's
// place): asked through onboardingTutorialsEnabledHandler, which the program
// installs; off by default.
bool OnboardingTutorialsEnabled();
extern bool (*onboardingTutorialsEnabledHandler)();
// The union of the level-space boxes of the current level's cameras;
// BoundingBox2d_s::invalidInfinite without a level or camera.
BoundingBox2d_s get_FloatCamerasBounds();
// get_FloatCamerasBounds in fixed point (each bound truncated).
FixBoundingBox2d_s CamerasBounds();
// Both for `level` (the active level's when it is active).
BoundingBox2d_s get_FloatCamerasBounds(const LevelState& level);
FixBoundingBox2d_s CamerasBounds(const LevelState& level);
// The world position of the active level's first camera; zero without one.
FixVec3 CameraPosition();
// Whether the HUD shows the go-right arrow (a state whose go timer runs and
// the user setting on) and the three training warnings; false without a state.
bool ShouldDisplayGoRight();
bool ShouldDisplayWarningNear();
bool ShouldDisplayWarningFar();
bool ShouldDisplayWarningHigh();
// The first zone of the decor, of that kind, active in the current level and
// containing the ground point; none without one.
DecorObject::Zone* get_is_point_inside_active_zone(FixVec2 point, DecorZoneEnum type);
bool is_point_inside_active_zone(FixVec2 point, DecorZoneEnum type);
// Inside an active walkable zone and inside no active hole.
bool is_point_inside_walkable_no_hole(FixVec2 point);

// --- World collision (level space; the thread's scratch segment list) ---
// Moves an ellipse from `position` towards `target` against the decor's
// walkable, collision and (for a caster that they block) hole zones, the
// dynamic walls, the camera's sides and the objects' zones, sliding or
// stopping head-on; `position` becomes where it ends. `contacts` (may be
// missing) is cleared and receives the contacts. True when anything was
// touched; a target equal to the position touches nothing.
bool ellipse_cast_precise_with_sliding(FixVec2& position, FixVec2 radius, FixVec2 target,
                                       const List<ContactPoint_s>& contacts, bool ignoreDynamicWalls, bool cameraWalls,
                                       PhysicalObjectBase* caster, bool stopHeadOn, bool ignoreObjects,
                                       int32_t extraPasses, bool cameraFloorAndCeiling);
// The convenience casts: no contacts, no caster (holes never block), the
// dynamic walls on, the camera off, no extra pass.
bool ellipse_cast(FixVec2& position, FixVec2 radius, FixVec2 target, bool slide);
// From `start` towards `position`, which receives the end; objects ignored.
bool ellipse_cast_from(FixVec2 start, FixVec2 radius, FixVec2& position, bool slide);
// A test only: always sliding, objects included.
bool ellipse_cast(FixVec2 position, FixVec2 radius, FixVec2 target);
// Clips the vertical (or, when a.y = b.y, horizontal) segment a-b to the
// active walkable zones: `low` and `high` receive the clipped ends. True
// only when a lower and an upper boundary were crossed.
bool line_inside_collision(FixVec2 a, FixVec2 b, FixVec2& low, FixVec2& high);
// Shortens move.x at the arena's right wall and the scroll-lock wall,
// setting normal.x and counting each clamp.
void collision_against_dynamic_walls(FixVec2 position, FixVec2 radius, FixVec2& move, FixVec2& normal, int32_t& count);
// Shortens the move so the ellipse stays inside the cameras' bounds.
void collision_against_camera(FixVec2 position, FixVec2 radius, FixVec2& move, int32_t& count);
// Conveyor drift of a grounded position during gameplay.
void apply_conveyor(FixVec3& position);

// --- Where a newcomer may enter the view ---
enum class SpawnLocationEnum : int32_t {
    leftUp, left, leftDown,        // just outside the left side: back, middle, front third
    rightUp, right, rightDown,
    upLeft, up, upRight,           // behind the back edge: left, middle, right third
    downLeft, down, downRight,     // 4.0 beyond the front edge
    skyLeftUp, skyLeft, skyLeftDown,  // in the air above the left inner point of the ground
    skyRightUp, skyRight, skyRightDown,
    spawners,                      // not answered here: the caller uses the level's spawners
    count,
};
// The segment (sides) or point (sky) where a newcomer with clearance
// `margin` enters, in world coordinates; both start at zero. False when the
// side crosses no walkable ground (its unclipped third is given) and for
// `spawners`; the sky kinds always answer true.
bool try_get_spawn_location(SpawnLocationEnum kind, FixVec2 margin, FixVec3& start, FixVec3& end);
class SpawnSearchMemo;
// A run of try_get_spawn_location searches over one standing world, for a
// caller asking several kinds in a row: the world is looked up and compared
// with what the thread keeps of it once, as the run starts, and the walls
// at its first sky search. Hold one only across searches between which
// nothing they read changes (the cameras, the walls, the decor's zones and
// their activity); every answer is then the one a lone search gives.
class SpawnSearch {
public:
    SpawnSearch();
    bool try_get(SpawnLocationEnum kind, FixVec2 margin, FixVec3& start, FixVec3& end);

private:
    SpawnSearchMemo& _memo;
    bool _wallsHeld = false;
};
// The `third`-th third (from a towards b) of the walkable part of the
// level-space segment a-b, shortened by `margin` at both ends and moved by
// `offset`; without walkable ground, the third of a-b itself, and false.
bool find_spawn(FixVec2 a, FixVec2 b, FixVec2 offset, int32_t third, FixVec3& start, FixVec3& end, FixVec2 margin);

}  // namespace game
