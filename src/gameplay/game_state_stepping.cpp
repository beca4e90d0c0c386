/*
 * Sets up a game from the online start state and steps it one frame at a time. initialize comes
 * first: it checks and copies the start players, then spawns the first level. After that
 * advance_one_frame stores the inputs and calls update, which takes one branch a frame: game over,
 * level exit, cutscene, bonus transition or normal play. levelStateList works as a stack, with
 * spawn_level adding on top and pop_level removing the top. Spawn and pop requests raised during a
 * level's update are carried out by normal_frame once that update has returned.
 */
#include "core/exceptions.h"
#include "core/utils_log.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/game_view_links.h"
#include "gameplay/level_state.h"
#include "gameplay/survival/survival_facade.h"
#include "persistence/asset_cache.h"
#include "platform/audio.h"
#include "platform/online/global_state.h"
#include "platform/received_drop_lines.h"
#include "schema/game_mode.h"
#include "schema/graphics_config_data.h"
#include "schema/level_data.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"
#include "schema/survival/survival_config_data.h"
#include "core/utils_collections.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// An empty string counts as blank too, since the loop finds nothing to object to.
bool is_blank(const String& text)
{
    for (const char c : text.str())
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

// Posts a sound event unless this thread's step is quiet.
void post_unless_quiet(std::string_view name)
{
    if (!game::isQuietMode) audio::post_event(name);
}

// One player of the meta-game state as the game may start from it: what does
// not name loaded data is dropped with a data error line.
void sanitize_player(PlayerState_s& player, int32_t slot, MetaGameConfigData& config)
{
    // innerPlayableIndex counts from 1, so index 1 reads entry 0. check_start_players must have
    // passed first, as the range is not tested again here.
    const auto& playable = config.playableCharacterArray[player.innerPlayableIndex - 1];
    const int32_t skins = playable->alternateSkinArray.is_null() ? 0 : playable->alternateSkinArray.Length();
    const std::string where = "startState.playerArray[" + std::to_string(slot) + "]";
    // Palette 0 needs no alternate skin, so a character with 3 skins accepts 0 to 3.
    if (player.playablePalette < 0 || player.playablePalette > skins) {
        platform::received_data_error("palette names no skin", where,
                                      "playablePalette " + std::to_string(player.playablePalette) + " names no skin.");
        player.playablePalette = 0;
    }
    for (AssetRef_s<PickupData>* weapon : {&player.weaponInHandRef, &player.allyWeaponInHandRef}) {
        // Only a pickup the machine has loaded: a peer's path never makes us load.
        if (String::IsNullOrEmpty(weapon->Path()) || asset_cache::contains_asset(weapon->Path(), type_of<PickupData>()))
            continue;
        platform::received_data_error("weapon names no pickup", where, "\"" + weapon->Path().str() + "\" names no pickup.");
        *weapon = AssetRef_s<PickupData>();
    }
    if (utils::get_count(player.bonusIdArray) == 0) return;
    const std::shared_ptr<SurvivalConfigData> survival = config.survivalConfig.get();
    // Without a survival config the count is 0 and each bonus id is dropped.
    const int32_t bonusCount = survival ? utils::get_count(survival->bonusArray) : 0;
    std::vector<int32_t> kept;
    for (const int32_t id : player.bonusIdArray) {
        if (id >= 0 && id < bonusCount) kept.push_back(id);
        else platform::received_data_error("bonus names no survival bonus", where,
                                           "bonus " + std::to_string(id) + " names no survival bonus.");
    }
    // The ids that remain keep their order and their duplicates.
    player.bonusIdArray = Array<int32_t>::from(kept);
}

}  // namespace

// Throws where sanitize_player would repair, because the rest of initialize relies on these rules:
// slot 0 plays, playing slots have no gap between them, and each index names an existing
// character.
void GameState::check_start_players(const Array<PlayerState_s>& players) const
{
    if (players.is_null() || players.Length() == 0 || players[0].innerPlayableIndex <= 0)
        throw Exception("startState.playerArray[0] is not playing");
    // Indices 2, 1, 0 pass, while 2, 0, 1 throw at the third slot.
    for (int32_t i = 1; i < players.Length(); ++i)
        if (players[i].innerPlayableIndex > 0 && players[i - 1].innerPlayableIndex <= 0)
            throw Exception("There is a hole in startState.playerArray");
    const int32_t playableCount = main_::get_MetaGameConfig()->playableCharacterArray.Length();
    for (int32_t i = 0; i < players.Length(); ++i)
        if (players[i].innerPlayableIndex > playableCount)
            throw Exception("startState.playerArray[" + std::to_string(i) + "] names no playable character");
}

// When no shared_ptr owns this state, the result points at it without owning it. It then does not
// keep the state alive, and the state must outlast each use of it.
std::shared_ptr<GameState> GameState::shared_from_this_state()
{
    std::shared_ptr<GameState> self = weak_from_this().lock();
    return self ? self : std::shared_ptr<GameState>(std::shared_ptr<GameState>(), this);
}

void GameState::setup_quiet_mode(bool quiet) { game::isQuietMode = quiet; }

void GameState::initialize(bool quiet)
{
    // Made current first, so that code reaching the game through game::state during set-up finds
    // this one.
    game::state = shared_from_this_state();
    setup_quiet_mode(quiet);
    const std::shared_ptr<MetaGameGlobalState>& start = online::GlobalState();
    // Seeded before the level is spawned, so that numbers drawn from it while spawning follow from
    // the session's seed.
    random->init(start->randomSeed);
    // A survival level plays on the background its generator chose: the
    // decor's conditions and the sound's decor step read it from here on.
    const std::shared_ptr<SurvivalLevel> survivalLevel = game::get_SurvivalLevel();
    if (survivalLevel) decorStateStep = survivalLevel->decorStateStep;
    // A combo carried over from the start state keeps its hit count and gets the level-start time
    // to be continued.
    if (start->comboHitCount > 0) {
        comboHitCount = start->comboHitCount;
        comboTimer = game::Config().comboLevelStartAdditionalDuration;
    }
    check_start_players(start->playerArray);
    // The check above ensures that the playing slots lead the array, so counting up to the first
    // idle one finds them all: indices 2, 1, 0, 0 give 2 players, and both arrays are made that
    // size.
    int32_t count = 0;
    while (count < start->playerArray.Length() && start->playerArray[count].innerPlayableIndex > 0) ++count;
    MetaGameConfigData& config = *main_::get_MetaGameConfig();
    playerStateArray = Array<PlayerState_s>(count);
    internalPlayerStateArray = Array<InternalPlayerState_s>(count);
    for (int32_t i = 0; i < count; ++i) {
        playerStateArray[i] = start->playerArray[i];
        // The player gets a bonus list of its own, leaving the start state's list as it was.
        playerStateArray[i].bonusIdArray = start->playerArray[i].bonusIdArray.is_null()
                                               ? Array<int32_t>()
                                               : start->playerArray[i].bonusIdArray.clone();
        sanitize_player(playerStateArray[i], i, config);
        // Looks like a self-assignment, but it fills the scrambled copy. Without it the first
        // update would replace the starting score with whatever the fresh entry unscrambles to.
        set_score(i, playerStateArray[i].score);
        internalPlayerStateArray[i].lastTimeLastPositionWasSet = framesElapsed;
    }
    spawn_level(start->gameMode ? start->gameMode->get_LevelRef() : AssetRef_s<LevelData>());
    if (game::IsChallengeMode()) challengeScore = game::LevelData()->_challengeDirector->startScore;
    if (game::has_view()) {
        audio::set_state_group_state("decor_state_step", "step" + std::to_string(decorStateStep), false);
        if (survivalLevel)
            audio::set_state_group_state("survival_music_alt", survivalLevel->altMusic ? "true" : "false", false);
    }
}

void GameState::advance_one_frame(const std::array<com_to_meta_game::PlayerFrameInputs_s, 4>& inputs, bool quiet)
{
    _frameInputs = inputs;
    // Puts the earlier value back on leaving, also when update throws, so a step run inside
    // another does not clear the outer one's flag.
    struct Updating {
        bool before = game::isUpdating;
        Updating() { game::isUpdating = true; }
        ~Updating() { game::isUpdating = before; }
    } updating;
    setup_quiet_mode(quiet);
    update();
}

void GameState::update()
{
    // Counts even after the session has ended; beyond this, an ended session no longer changes
    // here.
    ++framesElapsed;
    if (endSession != com_to_meta_game::EndSessionEnum::none) return;
    // Set again each frame, since another GameState may have been made current since the last one.
    game::state = shared_from_this_state();
    // Runs ahead of the frame's logic, so that rewards and score gains start from the guarded
    // values.
    check_scores_untampered();
    _didGotoNextSceneThisFrame = false;
    if (displayGoTimer > 0) --displayGoTimer;

    // The order of the branches is their priority. The level itself is updated only in
    // normal_frame, so it stands still while any earlier branch is counting down.
    if (isGameOver) {
        // Survival ends on its own music, never an earlier soundtrack's.
        if (game::has_view()) {
            if (game::get_IsSurvival()) audio::set_music_manager_state("survival_end", false, true);
            else audio::set_music_manager_state("main_game_over", true, true);
        }
        // On game over the cutscene timer serves as the delay before the session ends.
        if (--currentCutsceneTimer <= 0) endSession = com_to_meta_game::EndSessionEnum::gameOver;
    } else if (nextLevelTimer > 1) {
        // The exit happens on reaching 1, not 0: a timer of 3 goes to 2, then to 1 and acts. With
        // one level on the stack the session succeeds, otherwise play returns to the level below.
        if (--nextLevelTimer == 1) {
            if (levelStateList.Count() == 1) {
                endSession = com_to_meta_game::EndSessionEnum::success;
            } else {
                pop_level(PopEnum::levelExit);
                nextLevelTimer = 0;
            }
        }
    } else if (!is_blank(currentCutsceneDataRef.Path())) {
        // Clearing the reference is what lets later frames get past this branch.
        if (--currentCutsceneTimer <= 0) currentCutsceneDataRef = AssetRef_s<GuiNodeData>();
    } else if (gotoBonusTimer > 0 && gotoBonusTimer < main_::get_GraphicsConfig()->gotoBonusTransitionDuration2) {
        if (--gotoBonusTimer == 0) {
            post_unless_quiet("end_decor");
            // Stored before spawn_level puts the bonus level on top, so that it lands in the level
            // the players come back to.
            get_ActiveLevelState()->returnSpawnGridId = gotoBonusReturnSpawnGridId;
            spawn_level(gotoBonusLevel);
            if (game::has_view()) game_view_links::get().onBonusLevelStart();
        }
    } else {
        normal_frame();
    }
}

void GameState::normal_frame()
{
    // Both requests are cleared before the update and read after it, so only those raised in this
    // frame count.
    _levelToSpawn = AssetRef_s<LevelData>();
    _shouldPopLevel = false;
    get_ActiveLevelState()->update();
    const Fix one = Fix::from_int(1);
    if (gravityMultiplier != one && gravityMultiplierSpeed != Fix()) {
        // Moves back towards 1 and stops there without overshooting: 1.5 at speed 0.2 goes 1.3,
        // 1.1, 1.
        gravityMultiplier = gravityMultiplier > one ? std::max(one, gravityMultiplier - gravityMultiplierSpeed)
                                                    : std::min(one, gravityMultiplier + gravityMultiplierSpeed);
    }
    // A game over during the level's update drops this frame's level requests and leaves the bonus
    // countdown where it was.
    if (isGameOver) return;
    // The countdown pauses while a single character is being updated.
    if (gotoBonusTimer > 0 && onlyCharacterToUpdateUid == 0) --gotoBonusTimer;
    // Leaving gameplay mode cancels a pending trip to the bonus level, along with its return
    // point.
    if (gotoBonusTimer > 0 && mode != GameSessionModeEnum::gameplay) {
        gotoBonusTimer = 0;
        gotoBonusLevel = AssetRef_s<LevelData>();
        gotoBonusReturnSpawnGridId = 0;
    }
    // If both were asked for in one frame, the spawn wins and the pop is forgotten.
    if (!is_blank(_levelToSpawn.Path())) {
        post_unless_quiet("end_decor");
        spawn_level(_levelToSpawn);
        _levelToSpawn = AssetRef_s<LevelData>();
    } else if (_shouldPopLevel) {
        // The last level is never popped here, because the active level is needed on the next
        // frame; only the sound is posted.
        if (levelStateList.Count() > 1) pop_level(PopEnum::asked);
        else post_unless_quiet("end_decor");
    }
    _shouldPopLevel = false;
}

void GameState::spawn_level(const AssetRef_s<LevelData>& levelRef)
{
    onlyCharacterToUpdateUid = 0;
    if (comboHitCount > 0) comboTimer = game::Config().comboLevelStartAdditionalDuration;
    auto level = std::make_shared<LevelState>();
    level->levelDataRef = levelRef;
    // Added before the two calls below, because the camera offsets take their overrides from the
    // current level's data.
    levelStateList.Add(level);
    reset_camera_offsets_to_default();
    level->initialize();
}

// Needs at least two levels on the stack, since the one below becomes active and is used at once.
void GameState::pop_level(PopEnum way)
{
    post_unless_quiet("end_decor");
    // Must come before the removal: it reads the level being left and the one beneath it.
    set_to_previous_music();
    levelStateList.RemoveAt(levelStateList.Count() - 1);
    const std::shared_ptr<LevelState>& active = get_ActiveLevelState();
    // The two ways differ in order. A level exit spawns the characters before the view is told and
    // the combo timer is renewed, an asked pop after both.
    if (way == PopEnum::levelExit) {
        active->spawn_player_characters_and_allies_for_level_start(true);
        nextLevelTimer = 0;
    }
    if (game::has_view()) game_view_links::get().onBackFromBonusLevel();
    if (comboHitCount > 0) comboTimer = game::Config().comboLevelStartAdditionalDuration;
    if (way == PopEnum::asked) active->spawn_player_characters_and_allies_for_level_start(false);
}

// The music the left level names for the return comes first, then the music of the level below.
// When neither is set, the current choice stays.
void GameState::set_to_previous_music()
{
    const std::shared_ptr<LevelData> leaving = get_ActiveLevelState()->levelDataRef.get();
    if (leaving && !leaving->comeBackFromBonusMusicState.is_null()) {
        musicStateGroupAndState = leaving->comeBackFromBonusMusicState;
        return;
    }
    if (levelStateList.Count() < 2) return;
    const std::shared_ptr<LevelData> below = levelStateList[levelStateList.Count() - 2]->levelDataRef.get();
    if (below && !below->musicRef.is_null()) musicStateGroupAndState = below->musicRef;
}

// Only starts the countdown; update carries out the exit, and it counts only while the timer is
// above 1.
void GameState::ask_transition_to_next_level()
{
    nextLevelTimer = game::NextLevelTransitionDuration();
    if (game::has_view()) game_view_links::get().playSwoosh(false);
}

void GameState::launch_police_attack(bool isHd)
{
    mode = GameSessionModeEnum::policeAttack;
    policeAttackIsHd = isHd;
    policeAttackTimer = 30;
    const std::shared_ptr<LevelState>& level = get_ActiveLevelState();
    const std::shared_ptr<LevelData> data = level->levelDataRef.get();
    // Without level data the travel is zero, and each camera's target is its own position.
    const FixVec2 travel = data ? data->get_PoliceAttackTransitionVector() : FixVec2();
    // Each camera gets a target of its own, so that they keep their distances from one another
    // while travelling.
    for (const std::shared_ptr<Camera>& camera : level->cameraList) {
        auto target = std::make_shared<Camera::Target>();
        target->position = FixVec2(camera->position.x, camera->position.y) + travel;
        camera->gotoTarget = std::move(target);
    }
}

// The config values are written first, so that overrides from an earlier level do not linger when
// the new one has none or has no data.
void GameState::reset_camera_offsets_to_default()
{
    const GameplayConfigData& config = game::Config();
    cameraOffsetY = config.cameraOffsetY;
    cameraOffsetMinX = config.cameraOffsetMinX;
    cameraOffsetMaxX = config.cameraOffsetMaxX;
    const std::shared_ptr<LevelData> data = game::LevelData();
    if (!data) return;
    // Fix::MaxValue marks an override that is not set. The two sides are tested separately, so a
    // level may replace just one.
    if (data->overrideCameraOffsetMinX != Fix::MaxValue) cameraOffsetMinX = data->overrideCameraOffsetMinX;
    if (data->overrideCameraOffsetMaxX != Fix::MaxValue) cameraOffsetMaxX = data->overrideCameraOffsetMaxX;
}
