/*
 * Puts up the loading screen and does its one-off work in the constructor: layout, the menu record
 * or unlock, the survival music, then the start of the load. After that the screen only polls:
 * handle_input asks each tick whether loading is over and then moves on, and update_gui refreshes
 * the progress before the base class draws on it. The replicated global state supplies the game
 * mode that every step reads, and each step copes with its absence.
 */
#include "_VuvoViduVer/MetaGame/screens/loading_screen.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "_VuvoViduVer/MetaGame/results/program_achievements.h"
#include "_VuvoViduVer/MetaGame/results/program_save_game.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "core/utils_collections.h"
#include "gameplay/game.h"
#include "gameplay/survival/survival_level_generator.h"
#include "core/exceptions.h"
#include "platform/audio.h"
#include "platform/online/global_state.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"
#include "schema/save_game.h"
#include "schema/survival/survival_campaign.h"
#include "schema/survival/survival_config_data.h"

namespace program {

namespace {

constexpr int32_t tovinStageId = 4;

// Without a game mode both level references keep their defaults. The record is filled before
// set_MenuAndIncMenuId takes it, so the new menu id never stands for a half-filled menu.
void publish_loading_menu(MetaGameGlobalState& state)
{
    auto menu = std::make_shared<MetaGameGlobalState::Menu::Loading>();
    if (state.gameMode) {
        menu->levelRef = state.gameMode->get_LevelRef();
        menu->nextLevelRef = state.gameMode->get_NextLevelRef();
    }
    state.set_MenuAndIncMenuId(std::move(menu));
}

// The client's side of the one-time unlock that the master's campaign shows.
void record_client_unlock(const GameMode* mode)
{
    // The cast gives null for a null mode as well as for another kind of mode, so the constructor
    // may pass either.
    const auto* campaign = dynamic_cast<const GameMode::ChallengeOrCampaign*>(mode);
    if (!campaign || campaign->tierId != 0 || campaign->stageId != tovinStageId) return;
    set_achievement_everyone("meet_tovin");
    saveGame->didShowTovinUnlocked = true;
    save_save_game();
}

// Works out the biome from the level id: level, then its biomeId, then that biome's audio state.
// Each missing link returns early and leaves the state group untouched.
void set_survival_music(const GameMode* mode)
{
    const auto* survival = dynamic_cast<const GameMode::Survival*>(mode);
    if (!survival) return;
    if (survival->levelId == 0) audio::post_event("survival_start");
    const auto campaign = game::get_SurvivalCampaign();
    const auto config = main_::get_SurvivalConfig();
    if (!campaign || !config || config->biomeArray.is_null()) return;
    // Checked before the level is generated, so an id outside 0 to maxSurvivalLevelId never
    // reaches survival::get_level.
    if (survival->levelId < 0 || survival->levelId > survival::maxSurvivalLevelId) return;
    // A client has not grown the campaign yet: the level is made here. A
    // level the configuration cannot make, or a biome it lacks, leaves the
    // music as it is (the game's own read of the level reports the failure).
    std::shared_ptr<SurvivalLevel> level;
    try {
        level = survival::get_level(*campaign, survival->levelId);
    } catch (const Exception&) {
        return;
    }
    const auto biome = level ? utils::try_get_or_clamp_index_at(config->biomeArray, level->biomeId) : nullptr;
    if (biome) audio::set_state_group_state("survival_biome", biome->biomeAudioState.view_or_empty(), false);
}

}  // namespace

LoadingScreen::LoadingScreen()
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->loadingScreenGui;
    const auto& state = online::GlobalState();
    // Null when there is no global state; the else branch below is then taken too, and
    // record_client_unlock does nothing.
    const GameMode* mode = state ? state->gameMode.get() : nullptr;
    if (state && shell().is_master())
        publish_loading_menu(*state);
    else
        record_client_unlock(mode);
    set_survival_music(mode);
    start_loading();
}

bool LoadingScreen::is_the_right_screen_corresponding_to_global_state_menu(const MetaGameGlobalState::Menu& menu)
{
    return dynamic_cast<const MetaGameGlobalState::Menu::Loading*>(&menu) != nullptr;
}

void LoadingScreen::handle_input()
{
    if (loading_handle_inputs()) loading_next();
}

void LoadingScreen::update_gui()
{
    loading_update_gui();
    GameScreen::update_gui();
}

}  // namespace program
