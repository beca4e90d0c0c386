// The campaign's way from screen to screen between levels: intro
// cut-scenes and videos, the stage-start cut-scene, gameplay, inter-level
// videos, end cut-scenes, credits, the stage summary and the story retry.
#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_services.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_versus.h"
#include "_VuvoViduVer/MetaGame/shell/game_state_link.h"
#include "_VuvoViduVer/MetaGame/modes/mode_screen_links.h"
#include "_VuvoViduVer/MetaGame/results/program_achievements.h"
#include "_VuvoViduVer/MetaGame/results/program_save_game.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "core/array_resizing.h"
#include "core/number_text.h"
#include "core/random_generator.h"
#include "core/utils_log.h"
#include "framework/video_names.h"
#include "platform/audio.h"
#include "platform/main_text.h"
#include "platform/online/player_slots.h"
#include "schema/gameplay_config_data.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"
#include "schema/save_game.h"

namespace {

using ChallengeOrCampaign = GameMode::ChallengeOrCampaign;
using StateEnum = ChallengeOrCampaign::StateEnum;
using ModeEnum = ChallengeOrCampaign::ModeEnum;

// Counted from zero, so this is the fifth stage; it has its meaning on tier 0 alone.
constexpr int32_t tovinStageId = 4;

bool is_demo()
{
    const auto config = main_::get_MetaGameConfig();
    return config && config->demoMode;
}

// Dereferences without a check, so the configuration must be loaded before a caller gets here;
// is_demo copes without one.
MetaGameConfigData& config()
{
    return *main_::get_MetaGameConfig();
}

GlobalAssetsData& global_assets()
{
    return *config().globalAssets.get_strict();
}

// Does not clamp, unlike the lookups behind get_LevelRef: a tier outside the configuration gives a
// default array instead of a neighbour's stages. Callers test is_null before they use it.
Array<std::shared_ptr<MetaGameConfigData::Stage>> stages_of(int32_t tierId)
{
    const auto& tiers = config().challengeTierArray;
    if (tiers.is_null() || tierId < 0 || tierId >= tiers.Length() || !tiers[tierId]) return {};
    return tiers[tierId]->stageArray;
}

template <class T>
Array<T> one(T value)
{
    return Array<T>{std::move(value)};
}

}  // namespace

// Valid values run from 0 to count - 1, so 3 is refused when count is 3. On false, on_quit has
// already run and cleared the players, so the caller must return at once and open no further
// screen.
bool ChallengeOrCampaign::is_configured(const char* field, int32_t value, int32_t count)
{
    if (value >= 0 && value < count) return true;
    utils::data_error("GameMode+ChallengeOrCampaign",
                      std::string(field) + " " + utils::to_string(value) + " is outside the configuration");
    on_quit();
    return false;
}

void ChallengeOrCampaign::transition_to_gameplay()
{
    // Replaces the map music that the stage-start cut-scene may have left playing.
    set_music_states(false);
    state = StateEnum::gameplay;
    program::start_gameplay_session();
}

// Tells the caller whether a video was opened. On false neither state nor screen has changed, and
// the caller must go on to the stage-start cut-scene itself.
bool ChallengeOrCampaign::transition_to_intro_video()
{
    if (is_demo() || tierId != 0) return false;
    // File names count stages from one: stageId 0 looks for "stage1_intro".
    const std::string name = "stage" + utils::to_string(stageId + 1) + "_intro";
    if (!platform::video_exists(name)) return false;
    state = StateEnum::introVideo;
    program::mode_screen_links::get().open_inter_stage_video(String(name), stageId == 0 && main_::get_IsVelmora());
    return true;
}

// Can run twice for one stage start. The first visit to the Tovin stage opens the unlock
// cut-scene, and on_next then calls this method again to reach the ordinary stage start.
void ChallengeOrCampaign::transition_to_stage_start_cutscene()
{
    const bool tovinStage = tierId == 0 && stageId == tovinStageId;
    if (tovinStage) program::set_achievement_everyone("meet_tovin");
    if (tovinStage && program::saveGame && !program::saveGame->didShowTovinUnlocked) {
        audio::set_music_manager_state("TovinUnlocked", false, true);
        audio::post_event("gui_character_unlock_tovin");
        state = StateEnum::tovinUnlockedCutscene;
        // Must be set before on_next comes back here, or the unlock cut-scene would open again
        // instead of the stage start. Saving it keeps later runs from repeating the scene.
        program::saveGame->didShowTovinUnlocked = true;
        program::save_save_game();
        program::mode_screen_links::get().open_cutscene(one(global_assets().guiTovinUnlocked));
    } else if (tierId > 0) {
        // Above tier 0 there is no stage-start cut-scene; for a challenge, on_next leads from this
        // loading screen straight into gameplay.
        state = StateEnum::loading;
        program::mode_screen_links::get().open_loading();
    } else {
        set_music_states(true);
        state = StateEnum::stageStartCutscene;
        program::mode_screen_links::get().open_cutscene(one(global_assets().stageStartScreenGui));
    }
}

// Resets the run's counters, gives the players their continues, stars and score, then opens the
// first screen of the stage. An arcade run past its first stage keeps its score, continues and
// time.
void ChallengeOrCampaign::stage_start_transition()
{
    auto& global = program::global_state();
    if (mode == ModeEnum::arcade) {
        // Summed before the player loop below can clear the scores: players at 1200, 800, 0 and 0
        // give 2000.
        arcadePreviousTotalScore = 0;
        for (const auto& player : global.playerArray) arcadePreviousTotalScore += player.score;
        if (stageId == 0) stageTime = 0;
    } else {
        stageTime = 0;
    }
    // Must precede get_difficulty_settings, which with a negative difficultyId searches the level
    // at levelId; that has to be the new stage's first level, not the last one played.
    levelId = 0;
    global.reset_for_stage_start(false);

    const auto settings = get_difficulty_settings();
    const DifficultySettings difficulty = settings ? *settings : DifficultySettings();
    StoryHelp_s help;
    if (mode == ModeEnum::story && helpId >= 0) {
        const auto& helps = config().gameplayConfig.get_strict()->storyHelpArray;
        // A bad helpId has already ended the run through on_quit, so no stage may be started after
        // it.
        if (!is_configured("helpId", helpId, helps.is_null() ? 0 : helps.Length())) return;
        help = helps[helpId];
    }
    for (auto& player : global.playerArray) {
        // Later arcade stages refill only the stars; the continue skips the lines that would
        // overwrite continues and score.
        if (mode == ModeEnum::arcade && stageId > 0) {
            player.starCount = difficulty.starMoveCount;
            continue;
        }
        if (mode == ModeEnum::story && helpId >= 0) {
            // Help adds to the difficulty's own numbers: 3 continues with a continueBonus of 2
            // start the stage with 5.
            player.continues = help.continueBonus + difficulty.continues;
            player.starCount = help.starBonus + difficulty.starMoveCount;
        } else {
            player.continues = mode == ModeEnum::arcade ? difficulty.continuesArcade : difficulty.continues;
            player.starCount = difficulty.starMoveCount;
        }
        player.score = 0;
    }
    if (!transition_to_intro_video()) transition_to_stage_start_cutscene();
}

void ChallengeOrCampaign::stage_end_transition()
{
    // Cleared before the next stage starts, as stage_start_transition would otherwise grant the
    // same help again. Help therefore lasts for one stage.
    helpId = -1;
    if (mode == ModeEnum::challenge) {
        on_quit();
        return;
    }
    const auto stages = stages_of(tierId);
    const int32_t stageCount = stages.is_null() ? 0 : stages.Length();
    // With 6 stages, stageId 4 moves on to 5, while stageId 5 ends the campaign. Without stages
    // the count is 0 and the campaign ends as well.
    if (stageId < stageCount - 1) {
        stageId += 1;
        if (storyAskedChangePlayers) {
            // The request is used up here, so the next stage end starts its stage directly unless
            // the players are asked for again.
            storyAskedChangePlayers = false;
            state = StateEnum::loading;
            program::mode_screen_links::get().open_character_selection(online::get_main_local_player_controller_id());
        } else {
            stage_start_transition();
        }
    } else if (platform::video_exists("campaign_end")) {
        state = StateEnum::campaignEndVideo;
        program::mode_screen_links::get().open_inter_stage_video(String("campaign_end"), false);
    } else {
        on_quit();
    }
}

// Ends the demo with its closing screen or, when demoConfig.battle is set, with a versus match of
// two teams of two on a random arena.
void ChallengeOrCampaign::demo_end_campaign()
{
    if (!program::demoConfig.battle) {
        program::mode_screen_links::get().open_demo_end();
        return;
    }
    auto versus = std::make_shared<GameMode::Versus>();
    const auto& arenas = config().versusArenaArray;
    versus->arenaId = utils::random.Next(0, arenas.is_null() ? 0 : arenas.Length());
    versus->teamArray = Array<int32_t>{0, 0, 1, 1};
    // Replacing the global mode may release this run, so neither this method nor its callers touch
    // a member afterwards. The local pointer keeps the new mode alive for its on_start.
    program::global_state().gameMode = versus;
    versus->on_start();
}

void ChallengeOrCampaign::on_start()
{
    if (mode == ModeEnum::story) {
        auto& slots = program::saveGame->storySaveSlotArray;
        if (!is_configured("storySaveSlotId", storySaveSlotId, SaveGame::storySaveSlotCount)) return;
        // Grows the array just far enough for the chosen slot: slot 2 in an empty array makes
        // three entries, and the loop below fills the null ones so that the slot can be written.
        if (slots.is_null() || slots.Length() <= storySaveSlotId) array::resize(slots, storySaveSlotId + 1);
        for (auto& slot : slots)
            if (!slot) slot = std::make_shared<SaveGame::StorySaveSlot>();
        slots[storySaveSlotId]->difficultyId = difficultyId;
        program::save_save_game();
    }
    // Has to come before stage_start_transition, which sets up continues and score and zeroes the
    // run's time only on an arcade run's first stage.
    if (mode == ModeEnum::arcade) stageId = 0;
    stage_start_transition();
}

// Advances the run when the current screen is done: state names what was just showing, and each
// step sets the next state before it opens the next screen. A new screen therefore needs both its
// own state and a case here that leads out of it.
void ChallengeOrCampaign::on_next()
{
    switch (state) {
    case StateEnum::loading: {
        // Intros belong to a stage's first level only. The demo, later levels and challenges above
        // tier 0 go directly from loading to gameplay.
        if (is_demo() || levelId != 0 || (mode == ModeEnum::challenge && tierId != 0)) {
            transition_to_gameplay();
            return;
        }
        const auto stages = stages_of(tierId);
        const auto stage = stages.is_null() || stageId < 0 || stageId >= stages.Length() ? nullptr : stages[stageId];
        if (stage && !stage->introCutsceneArray.is_null() && stage->introCutsceneArray.Length() > 0) {
            state = StateEnum::introCutscene;
            program::mode_screen_links::get().open_cutscene(stage->introCutsceneArray);
            return;
        }
        if (!transition_to_intro_video()) transition_to_stage_start_cutscene();
        return;
    }
    case StateEnum::introCutscene:
        if (!transition_to_intro_video()) transition_to_stage_start_cutscene();
        return;
    case StateEnum::introVideo:
    case StateEnum::tovinUnlockedCutscene: transition_to_stage_start_cutscene(); return;
    case StateEnum::stageStartCutscene:
    case StateEnum::howToPlay: transition_to_gameplay(); return;
    case StateEnum::gameplay: level_end(); return;
    case StateEnum::interLevelVideo:
        // level_end left levelId on the level before the video, so the step to the last level is
        // made here: with 4 levels, from 2 to 3.
        levelId += 1;
        state = StateEnum::loading;
        program::mode_screen_links::get().open_loading();
        return;
    case StateEnum::endCutscene:
    case StateEnum::credits:
        state = StateEnum::summary;
        program::mode_screen_links::get().open_stage_summary();
        return;
    case StateEnum::summary: stage_end_transition(); return;
    case StateEnum::retry: return;  // the story retry screen drives the mode itself
    case StateEnum::campaignEndVideo:
        on_quit();
        program::reset_game(false, true, false, false);
        return;
    }
}

// Closes the gameplay session, takes its results into the run and the global state, then picks the
// next screen. The results are stored first because the summary, the next level and the next stage
// build on them.
void ChallengeOrCampaign::level_end()
{
    program::exit_gameplay_session(true);
    program::copy_players_state_from_game_state_to_global_state();
    if (const auto game = program::confirmed_game_state()) {
        // Adds up level by level: 3600 frames so far and a level of 1800 make 5400.
        stageTime += game->framesElapsed;
        program::global_state().comboHitCount = game->comboHitCount;
    }
    const auto& tiers = config().challengeTierArray;
    if (!is_configured("tierId", tierId, tiers.is_null() ? 0 : tiers.Length())) return;
    const auto stages = stages_of(tierId);
    const int32_t stageCount = stages.is_null() ? 0 : stages.Length();
    if (!is_configured("stageId", stageId, stageCount) || !stages[stageId]) return;
    const auto& stage = *stages[stageId];
    const int32_t levelCount = stage.levelRefArray.is_null() ? 0 : stage.levelRefArray.Length();

    // A stage without levels also counts as finished, since levelCount - 1 is then -1.
    if (levelId >= levelCount - 1) {
        // An end cut-scene takes precedence over the credits: on_next leads from it to the
        // summary, so a last stage that has one does not open the credits.
        if (!stage.endCutsceneArray.is_null() && stage.endCutsceneArray.Length() > 0) {
            state = StateEnum::endCutscene;
            program::mode_screen_links::get().open_cutscene(stage.endCutsceneArray);
        } else if (tierId == 0 && stageId == stageCount - 1 && !is_demo()) {
            state = StateEnum::credits;
            program::mode_screen_links::get().open_credits();
        } else {
            state = StateEnum::summary;
            // The demo shows no stage summary; its own ending takes over from here.
            if (is_demo())
                demo_end_campaign();
            else
                program::mode_screen_links::get().open_stage_summary();
        }
    } else if (!String::IsNullOrEmpty(stage.lastLevelIntroVideo) &&
               platform::video_exists(stage.lastLevelIntroVideo.view_or_empty()) && levelId == levelCount - 2) {
        // Reached only before the last level, at levelId 2 of 4 levels. levelId stays as it is
        // until the video ends and on_next raises it.
        state = StateEnum::interLevelVideo;
        program::mode_screen_links::get().open_inter_stage_video(stage.lastLevelIntroVideo, false);
    } else {
        levelId += 1;
        state = StateEnum::loading;
        program::mode_screen_links::get().open_loading();
    }
}

// Story runs stop at the retry screen, which later calls stage_start_transition itself; challenge
// and arcade restart the current stage at once. The false tells that screen that no game over led
// to it.
void ChallengeOrCampaign::on_retry()
{
    program::exit_gameplay_session(true);
    if (mode == ModeEnum::story) {
        state = StateEnum::retry;
        program::mode_screen_links::get().open_story_retry(false);
    } else {
        stage_start_transition();
    }
}

void ChallengeOrCampaign::on_game_over()
{
    audio::set_music_manager_state("main_game_over", true, true);
    program::exit_gameplay_session(true);
    if (is_demo()) {
        demo_end_campaign();
        return;
    }
    switch (mode) {
    case ModeEnum::story:
        state = StateEnum::retry;
        program::mode_screen_links::get().open_story_retry(true);
        return;
    case ModeEnum::challenge: stage_start_transition(); return;
    // The run keeps its state and opens no screen of its own here.
    case ModeEnum::arcade: return;  // the menu under the game regains the focus
    }
}

// Ends the run from wherever it stands, including after a configuration error found by
// is_configured. The demo also resets the program.
void ChallengeOrCampaign::on_quit()
{
    audio::set_music_manager_state("menu_main", true, true);
    program::exit_gameplay_session(true);
    for (auto& player : program::global_state().playerArray) {
        // The palette is saved across the reset, so a player's colour choice survives the end of
        // the run while score, continues and the rest go back to their defaults.
        const int32_t palette = player.playablePalette;
        player = PlayerState_s();
        player.playablePalette = palette;
    }
    if (is_demo()) program::reset_game(false, true, false, false);
}
