/*
 * Answers the simulation's questions about the game running on the calling thread. Most queries
 * start from the thread's current state, step to its active level, and read that level's lists or
 * its cached assets; mode, training and control options come from the meta-game state instead. A
 * state must be made current before stepping or drawing: queries that go through the active level
 * cope without one, while others, such as Random and IsFreeze, dereference it unchecked. Handing
 * out uids and adding score write to the state. The box, plane and combo helpers at the end work
 * on their arguments alone.
 */
#include "gameplay/game.h"

#include "gameplay/characters/character.h"
#include "gameplay/game_view_links.h"
#include "gameplay/level_state.h"
#include "gameplay/physical_object_base.h"
#include "gameplay/survival/survival_facade.h"
#include "platform/audio.h"
#include "platform/online/global_state.h"
#include "schema/decor_data.h"
#include "schema/game_mode.h"
#include "schema/graphics_config_data.h"
#include "schema/level_data.h"
#include "schema/main_kept_record.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"
#include "core/utils_collections.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace game {

thread_local CurrentState state;
thread_local ThreadCurrent<Character> character;
constinit thread_local bool isUpdating = false;
constinit thread_local bool isQuietMode = false;
constinit thread_local PhysicalObjectBase* currentBody = nullptr;

// The quiet flag is tested first, so a quiet step does not even ask the view links.
bool has_view() { return !isQuietMode && game_view_links::get().viewInstalled(); }

std::shared_ptr<LevelState> get_LevelState()
{
    // The stack is checked before get_ActiveLevelState is asked, so a state with no level yet
    // answers none, as a missing state does.
    if (state == nullptr || state->levelStateList.Count() == 0) return nullptr;
    return state->get_ActiveLevelState();
}

LevelState* active_level()
{
    // Asked some hundred times a step: the state's plain per-thread pointer,
    // not its owner, whose first use on a thread goes through a check.
    const GameState* current = current_state();
    if (current == nullptr || current->levelStateList.Count() == 0) return nullptr;
    // The pointer carries no ownership: it is good only while something else keeps the level
    // alive. Code that may drop the level during its work should hold get_LevelState's share
    // instead.
    return current->get_ActiveLevelState().get();
}

void report_character_moved(const Character& character)
{
    if (LevelState* level = active_level()) level->target_index().moved(level->characterList, character);
}

List<std::shared_ptr<Character>> Characters()
{
    const std::shared_ptr<LevelState> level = get_LevelState();
    return level ? level->characterList : List<std::shared_ptr<Character>>::make();
}

int32_t PlayerCount()
{
    // Counts the state's own array and never falls back to the meta-game's as PlayerStateArray
    // does. Loops bounded by this count can therefore index state->playerStateArray, and do not
    // run at all without a state.
    return state && !state->playerStateArray.is_null() ? state->playerStateArray.Length() : 0;
}

Array<PlayerState_s> PlayerStateArray()
{
    // The fallback depends on the state being absent, not on its array: a state whose array is
    // null returns that null array.
    if (state) return state->playerStateArray;
    const std::shared_ptr<MetaGameGlobalState>& global = online::GlobalState();
    return global ? global->playerArray : Array<PlayerState_s>();
}

// Needs a current state with a generator; neither is checked. Each draw comes from the state's own
// generator, so an extra draw in a step shifts the results of the later ones.
RandomGenerator& Random() { return *state->random; }

std::shared_ptr<::LevelData> MainLevelData()
{
    if (!state || state->levelStateList.Count() == 0) return nullptr;
    // Index 0 is the bottom of the level stack, while LevelData reads the active level. The two
    // differ when another level is stacked on top.
    return state->levelStateList[0]->levelDataRef.get();
}

const std::shared_ptr<::LevelData>& LevelData()
{
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call. Decor and GameplayArena keep one for the same reason.
    static const std::shared_ptr<::LevelData> none;
    LevelState* level = active_level();
    return level ? level->_assets.data(level->levelDataRef) : none;
}

const std::shared_ptr<DecorData>& Decor()
{
    static const std::shared_ptr<DecorData> none;
    LevelState* level = active_level();
    return level ? level->_assets.decor(level->levelDataRef) : none;
}

std::shared_ptr<LevelObject::GameplayArena> find_gameplay_arena(const ::LevelData& data, int32_t sceneId)
{
    if (sceneId < 0 || data._objectArrayBySceneId.is_null()) return nullptr;
    // Walking down lets a scene without an arena of its own use that of the nearest lower scene.
    // If only scenes 0 and 2 have one, scene 4 gets the arena of scene 2 and scene 1 that of scene
    // 0.
    for (int32_t scene = sceneId; scene >= 0; --scene) {
        // Scene ids past the end of the table are stepped over, not treated as errors: with 3
        // rows, a search from scene 5 really starts at row 2.
        if (scene >= data._objectArrayBySceneId.Length()) continue;
        for (const std::shared_ptr<LevelObject>& object : data._objectArrayBySceneId[scene])
            if (auto arena = std::dynamic_pointer_cast<LevelObject::GameplayArena>(object)) return arena;
    }
    return nullptr;
}

std::shared_ptr<LevelObject::GameplayArena> get_gameplay_arena(int32_t sceneId)
{
    const std::shared_ptr<::LevelData> data = LevelData();
    return data ? find_gameplay_arena(*data, sceneId) : nullptr;
}

const std::shared_ptr<LevelObject::GameplayArena>& GameplayArena()
{
    static const std::shared_ptr<LevelObject::GameplayArena> none;
    LevelState* level = active_level();
    return level ? level->_assets.arena(level->levelDataRef, level->sceneId) : none;
}

Fix RightWallX()
{
    LevelState* level = active_level();
    return level ? RightWallX(*level) : Fix::MaxValue;
}

Fix RightWallX(LevelState& level)
{
    const std::shared_ptr<LevelObject::GameplayArena>& arena = level._assets.arena(level.levelDataRef, level.sceneId);
    // The wall is the arena's x plus its width. Without an arena the largest value stands for no
    // wall, so a comparison against it never limits a position; LeftWallX uses the smallest value
    // likewise.
    return arena ? arena->position.x + arena->width : Fix::MaxValue;
}

Fix LeftWallX()
{
    const LevelState* level = active_level();
    return level ? level->leftWallX : Fix::MinValue;
}

std::shared_ptr<PhysicalObjectBase> get_physical_object_from_uid(uint32_t uid)
{
    if (uid == 0) return nullptr;  // no object, asked at every step by the objects that met none
    LevelState* level = active_level();
    return level ? level->object_of_uid(uid) : nullptr;
}

std::shared_ptr<Character> get_character_by_player_id(int32_t playerId)
{
    const LevelState* level = active_level();
    if (!level) return nullptr;
    // List entries may be null, hence the first test. IsPlayer is required as well as the id, so a
    // character that merely carries a matching id is not returned.
    for (const std::shared_ptr<Character>& candidate : level->characterList)
        if (candidate && candidate->IsPlayer() && candidate->playerId == playerId) return candidate;
    return nullptr;
}

std::shared_ptr<Character> get_character_by_spawner_id(int32_t spawnerId)
{
    const std::shared_ptr<LevelState> level = get_LevelState();
    if (!level) return nullptr;
    // Takes players and others alike; when several characters share a spawner id, the first in
    // list order wins.
    for (const std::shared_ptr<Character>& candidate : level->characterList)
        if (candidate && candidate->spawnerId == spawnerId) return candidate;
    return nullptr;
}

// The increment comes before the read, so a counter at 0 gives 1. This keeps 0 free to mean "no
// object" in get_physical_object_from_uid.
uint32_t get_new_physical_object_uid() { return ++state->physicalObjectUidCounter; }

int32_t LivingEnemyCount()
{
    int32_t count = 0;
    // An enemy here is outside team 0, has a negative player id and has life above zero. Without a
    // level the list is empty and the count is 0.
    for (const std::shared_ptr<Character>& candidate : Characters())
        if (candidate->teamId != 0 && candidate->playerId < 0 && candidate->life > Fix()) ++count;
    return count;
}

namespace {

bool is_blank(const String& text)
{
    // The cast matters: std::isspace is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes. Text without characters counts as blank.
    for (const char c : text.str())
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

bool IsFreeze()
{
    // Asked by every object several times a step: the path read in place
    // (a missing one is blank), with no share of it taken.
    const GameState& current = *current_state();
    const String& timeline = current.spawnedTimelineRef.path;
    return (!timeline.is_null() && !is_blank(timeline)) || current.onlyCharacterToUpdateUid != 0;
}

const GameplayConfigData& Config()
{
    // Asked by every object many times a frame: kept per thread, since quiet
    // copies step on other threads.
    thread_local main_::KeptRecord<GameplayConfigData> kept;
    return *kept.get([] { return main_::get_MetaGameConfig()->gameplayConfig.get_strict(); });
}

Fix Gravity()
{
    const Fix gravity = Config().gravity;
    return state ? gravity * state->speedFactor * state->gravityMultiplier : gravity;
}

std::shared_ptr<GameMode> CurrentGameMode()
{
    const std::shared_ptr<MetaGameGlobalState>& global = online::GlobalState();
    return global ? global->gameMode : nullptr;
}

namespace {

// The current game mode where the meta-game state holds it, for the
// queries asked every frame, which need no share of it.
const GameMode* held_game_mode()
{
    // The pointer is borrowed from the meta-game state, so use it within the call and do not store
    // it.
    const std::shared_ptr<MetaGameGlobalState>& global = online::GlobalState();
    return global ? global->gameMode.get() : nullptr;
}

}  // namespace

std::shared_ptr<::DifficultySettings> DifficultySettings()
{
    const GameMode* mode = held_game_mode();
    return mode ? mode->get_difficulty_settings() : nullptr;
}

bool IsVersus()
{
    const GameMode* mode = held_game_mode();
    return mode && mode->Kind() == GameModeEnum::Versus;
}

bool IsFreeTraining()
{
    const GameMode* mode = held_game_mode();
    return mode && mode->get_IsFreeTraining();
}

namespace {

// The replicated training settings of a free-training game, or none.
const Configuration::TrainingConfig* free_training_settings()
{
    const GameMode* mode = held_game_mode();
    if (!mode || !mode->get_IsFreeTraining()) return nullptr;
    // The global state needs no check here: held_game_mode gave a mode, which it does only when
    // that state exists.
    return online::GlobalState()->trainingConfig.get();
}

bool in_training_lesson()
{
    const GameMode* mode = held_game_mode();
    return mode && mode->Kind() == GameModeEnum::Training && !mode->get_IsFreeTraining();
}

}  // namespace

bool TrainingInvincibleEnemies()
{
    // When free-training settings exist their answer is final, even if false. Otherwise only a
    // lesson can turn the switch on, since in_training_lesson rejects free training;
    // TrainingDummyAi follows the same order.
    if (const Configuration::TrainingConfig* settings = free_training_settings()) return settings->InvincibleEnemies();
    return in_training_lesson() && state && state->trainingInvincibleNPC;
}

bool TrainingDummyAi()
{
    if (const Configuration::TrainingConfig* settings = free_training_settings()) return settings->DummyAi();
    return in_training_lesson() && state && state->trainingDumyAi;
}

bool TrainingSpectatorMode()
{
    const Configuration::TrainingConfig* settings = free_training_settings();
    return settings && settings->spectatorMode;
}

bool IsChallengeMode()
{
    const std::shared_ptr<::LevelData> data = LevelData();
    return data && data->_challengeDirector != nullptr;
}

std::shared_ptr<LevelObject::ChallengeDirector> ChallengeDirector()
{
    // Read from the bottom level, so the director is still found while another level is active
    // above it. IsChallengeMode asks the active level instead.
    const std::shared_ptr<::LevelData> data = MainLevelData();
    return data ? data->_challengeDirector : nullptr;
}

std::shared_ptr<LevelObject::Group> CurrentSceneGroup()
{
    const std::shared_ptr<LevelState> level = get_LevelState();
    const std::shared_ptr<::LevelData> data = LevelData();
    if (!level || !data) return nullptr;
    return utils::try_get_or_clamp_index_at(data->_sceneGroupBySceneId, level->sceneId);
}

// Reads the state unchecked, as does AiHaveControl, so both need a current state. The AI keeps
// control in one more mode, cinematicWithAi, where players have none.
bool PlayersHaveControl() { return state->mode == GameSessionModeEnum::gameplay; }

bool AiHaveControl()
{
    return state->mode == GameSessionModeEnum::gameplay || state->mode == GameSessionModeEnum::cinematicWithAi;
}

bool IsFriendlyFireEnabled()
{
    const std::shared_ptr<MetaGameGlobalState>& global = online::GlobalState();
    // Versus overrides the stored flag: friendly fire is reported off there whatever the meta-game
    // state says.
    return !IsVersus() && global && global->friendlyFireEnabled;
}

int32_t NextLevelTransitionDuration()
{
    const auto graphics = main_::get_GraphicsConfig();
    const int32_t survivalLevel = get_SurvivalLevelId();
    // The level is fetched only for survival id 0, so the first-transition duration needs both
    // that id and wave 0. Id 0 with another wave falls through to the ordinary duration.
    const std::shared_ptr<LevelState> level = survivalLevel == 0 ? get_LevelState() : nullptr;
    if (level && level->survivalWaveId == 0) return graphics->nextLevelSurvivalFirstTransitionDuration;
    if (survivalLevel > 0) return graphics->nextLevelSurvivalTransitionDuration;
    const int32_t duration = graphics->nextLevelTransitionDuration;
    // CurrentGameMode can be dereferenced because IsFreeTraining is true only when a mode exists.
    // The halving is integer division: 45 frames become 22.
    return IsFreeTraining() && CurrentGameMode()->get_QuickLoading() ? duration / 2 : duration;
}

int32_t get_score_for_next_extra_continue_or_star(int32_t score)
{
    const std::shared_ptr<GameMode> mode = CurrentGameMode();
    if (!mode) return 0;
    // Extra continues take precedence; the star thresholds are consulted only when the continue
    // step is below 1. Only stars can have a growing step, so increment stays 0 for continues.
    int64_t step = mode->ScoreForExtraContinue();
    int64_t increment = 0;
    if (step < 1) {
        step = mode->ScoreForExtraStar();
        if (step < 1) return 0;
        increment = mode->ScoreForExtraStarInc();
    }
    if (increment == 0) {
        // Gives the first multiple strictly above the score: with a step of 5000, 12000 gives
        // 15000 and exactly 10000 also gives 15000. The 64-bit product lets an overflow be
        // detected and answered with 0.
        const int64_t next = step * (score / step + 1);
        return next > std::numeric_limits<int32_t>::max() ? 0 : static_cast<int32_t>(next);
    }
    // Thresholds c, 2c + inc, 3c + 3 inc, ...: a step that does not move up
    // or a threshold past Int32 gives no further reward.
    int64_t threshold = step;
    // With step 100 and increment 10, a score of 250 passes 100 and 210 (gap 110) and stops at 330
    // (gap 120). With increment -40 the thresholds are 100, 160 and 180; the next gap is -20, so a
    // score of 200 gives 0.
    for (int64_t n = 1; threshold <= score; ++n) {
        const int64_t gap = step + n * increment;
        if (gap <= 0) return 0;
        threshold += gap;
        if (threshold > std::numeric_limits<int32_t>::max()) return 0;
    }
    return static_cast<int32_t>(threshold);
}

bool player_is_remaining_in_game(int32_t slot)
{
    if (!state || slot < 0 || slot >= PlayerCount()) return false;
    const PlayerState_s& player = state->playerStateArray[slot];
    if (player.innerPlayableIndex <= 0) return false;
    // A character in the level is enough. Without one, the player still counts while a respawn
    // timer runs or a continue is left, so a player waiting to return is not dropped from score
    // sharing.
    if (get_character_by_player_id(slot)) return true;
    const bool respawning = slot < state->internalPlayerStateArray.Length() &&
                            state->internalPlayerStateArray[slot].respawnTimer > 0;
    return respawning || player.continues > 0;
}

int32_t RemainingPlayerCount()
{
    int32_t count = 0;
    for (int32_t slot = 0; slot < PlayerCount(); ++slot)
        if (player_is_remaining_in_game(slot)) ++count;
    return std::max(count, 1);
}

void add_score_for_all_players(int32_t amount, ScoreIncreaseReasonEnum reason)
{
    // The count is at least 1, which keeps this division valid. The remainder is lost: 100 among 3
    // players gives 33 each.
    const int32_t share = amount / RemainingPlayerCount();
    if (share < 1) return;
    for (int32_t slot = 0; slot < PlayerCount(); ++slot)
        if (player_is_remaining_in_game(slot)) state->add_score(slot, share, reason);
}

namespace {

const PlayerState_s* meta_player(int32_t playerId)
{
    const std::shared_ptr<MetaGameGlobalState>& global = online::GlobalState();
    // Every control option query passes through this check, so an unknown player id or a missing
    // meta-game state reads as the option being off.
    if (playerId < 0 || !global || global->playerArray.is_null() || playerId >= global->playerArray.Length())
        return nullptr;
    return &global->playerArray[playerId];
}

}  // namespace

bool get_ctrl_option_legacy(int32_t playerId)
{
    const PlayerState_s* player = meta_player(playerId);
    return player && player->ctrlOptionLegacyMode;
}

bool get_ctrl_back_attack_with_back_x(int32_t playerId)
{
    const PlayerState_s* player = meta_player(playerId);
    return player && !player->ctrlOptionLegacyMode && player->ctrlOptionBackAttackWithBackX;
}

bool get_ctrl_back_attack_with_jump_x(int32_t playerId)
{
    const PlayerState_s* player = meta_player(playerId);
    // Legacy mode forces this option on, whereas it forces the other three off whatever the player
    // chose.
    return player && (player->ctrlOptionLegacyMode || player->ctrlOptionBackAttackWithJumpX);
}

bool get_ctrl_star_move_with_pickup_special(int32_t playerId)
{
    const PlayerState_s* player = meta_player(playerId);
    return player && !player->ctrlOptionLegacyMode && player->ctrlOptionStarMoveWithPickupSpecial;
}

bool get_ctrl_star_move_button_active(int32_t playerId)
{
    const PlayerState_s* player = meta_player(playerId);
    return player && !player->ctrlOptionLegacyMode && player->ctrlOptionStarMoveButtonActive;
}

bool AllPhysicalObjectsEnumerator_s::MoveNext()
{
    const LevelState* level = active_level();
    if (!level) return false;
    // The id starts at -1, so the first call lands on 0. With 2 characters and 1 object the walk
    // gives characters 0 and 1, then id 2 fails the character test and the walk moves to object 0.
    ++id;
    if (secondList) return id < level->physicalObjectList.Count();
    if (id < level->characterList.Count()) return true;
    // The switch must not happen with an empty object list, since Current would then index it at
    // 0.
    if (level->physicalObjectList.Count() == 0) return false;
    id = 0;
    secondList = true;
    return true;
}

std::shared_ptr<PhysicalObjectBase> AllPhysicalObjectsEnumerator_s::Current() const
{
    // Valid only after MoveNext has returned true: neither the level nor the index is checked
    // here.
    const LevelState* level = active_level();
    if (secondList) return level->physicalObjectList[id];
    return level->characterList[id];
}

AllPhysicalObjectsEnumerator_s AllPhysicalObjects() { return {}; }

bool PlayerCharactersEnumerator_s::MoveNext()
{
    const LevelState* level = active_level();
    if (!level) return false;
    // The id advances before the test, so each call leaves the previous player and skips entries
    // whose playerId is -1. The bound is tested first, which stops the skip at the end of the
    // list.
    do {
        ++id;
    } while (id < level->characterList.Count() && level->characterList[id]->playerId == -1);
    return id < level->characterList.Count();
}

std::shared_ptr<Character> PlayerCharactersEnumerator_s::Current() const { return active_level()->characterList[id]; }

PlayerCharactersEnumerator_s PlayerCharacters() { return {}; }

int32_t PlayerCharacterCount()
{
    // Asked several times a step: the players the level keeps, not a walk of
    // every fighter.
    LevelState* level = active_level();
    return level ? static_cast<int32_t>(level->player_characters().size()) : 0;
}

bool contains(const Array<AnimatedSpriteData::Box_s>& boxes, CollisionBoxEnum kind)
{
    if (boxes.is_null()) return false;
    for (const AnimatedSpriteData::Box_s& box : boxes)
        if (box.type == kind) return true;
    return false;
}

BoundingBox2d_s get_box(const Array<AnimatedSpriteData::Box_s>& boxes, CollisionBoxEnum kind, int32_t n)
{
    if (boxes.is_null()) return BoundingBox2d_s();
    // The count goes down only on boxes of the wanted kind, because && skips the decrement for
    // others. So n is zero-based among that kind: n = 1 gives the second match. Too few matches
    // give a default box.
    for (const AnimatedSpriteData::Box_s& box : boxes)
        if (box.type == kind && n-- == 0) return box.box;
    return BoundingBox2d_s();
}

int32_t get_hit_id(const AnimatedSpriteData::Animation& animation, int32_t frame)
{
    if (animation.boxArray.is_null()) return -1;
    int32_t ordinal = 0;
    for (const AnimatedSpriteData::Box_s& box : animation.boxArray) {
        if (box.type != CollisionBoxEnum::hit) continue;
        // The end is exclusive: a box at time 4 with duration 3 is active on frames 4, 5 and 6.
        // When boxes overlap, the first in array order wins.
        if (box.time <= frame && frame < box.time + box.duration) return ordinal;
        ++ordinal;
    }
    return -1;
}

int32_t get_next_hit_id(const AnimatedSpriteData::Animation& animation, int32_t frame)
{
    if (animation.boxArray.is_null()) return -1;
    int32_t ordinal = 0;
    int32_t best = -1;
    int32_t bestTime = 0;
    for (const AnimatedSpriteData::Box_s& box : animation.boxArray) {
        if (box.type != CollisionBoxEnum::hit) continue;
        // Boxes need not be sorted by time, so the whole array is scanned. For hits at times 10, 4
        // and 10, frame 5 gives ordinal 0 and frame 3 gives ordinal 1. A hit starting on the frame
        // itself does not count as next.
        if (box.time > frame && (best == -1 || box.time < bestTime)) {
            best = ordinal;
            bestTime = box.time;
        }
        // Counts every hit box, including those already started, so the ordinal matches
        // get_hit_id's numbering.
        ++ordinal;
    }
    return best;
}

float get_plane_position(int32_t plane)
{
    constexpr float distanceBetweenPlanes = 1.2f;
    // Planes 0, 1 and 2 lie at 1.2, 0 and -1.2: a higher index means a lower depth value.
    return distanceBetweenPlanes * static_cast<float>(1 - plane);
}

int32_t get_clothest_plane_id(float depth)
{
    int32_t best = 0;
    // For depth -0.7 the distances are 1.9, 0.7 and 0.5, so plane 2 is chosen.
    for (int32_t plane = 1; plane < PlaneCount; ++plane)
        if (std::fabs(get_plane_position(plane) - depth) < std::fabs(get_plane_position(best) - depth)) best = plane;
    return best;
}

int64_t get_combo_bonus(int32_t damage)
{
    // x^1.5 as x times its square root: the square root is correctly rounded
    // on every machine, a library power function need not be.
    if (damage < 6) return 0;
    // The integer division comes first, so damage counts in whole sixes: 24 gives share 4 and a
    // bonus of 16, while 23 gives share 3 and 10 (10.39 floored). The cap is applied before the
    // conversion to an integer.
    const double share = static_cast<double>(damage / 6);
    return static_cast<int64_t>(std::floor(std::min(2.0 * (share * std::sqrt(share)), 536870911.0)));
}

void post_audio_event(std::string_view name)
{
    if (has_view()) audio::post_event(name);
}

void post_audio_event(std::string_view name, Vec3 position)
{
    if (has_view()) audio::do_not_use_directly_post_event(name, world_position_to_display_position(position));
}

}  // namespace game
