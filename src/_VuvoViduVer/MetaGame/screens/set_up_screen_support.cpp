/*
 * Gives the set-up screens one way to reach the stored game mode and the meta-game configuration.
 * The readers of difficulties and stages go through configuration(), and turn null or empty arrays
 * into an empty array that callers can loop over. stored_mode hands out the object held in the
 * global state, so what one screen writes to it is seen by the next screen that asks for the same
 * kind.
 */
#include "_VuvoViduVer/MetaGame/screens/set_up_screen_support.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_versus.h"
#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "_VuvoViduVer/MetaGame/screens/mode_screens.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "core/utils_collections.h"
#include "core/utils_log.h"
#include "platform/main_text.h"
#include "platform/online/global_state.h"
#include "schema/localization_data.h"
#include "schema/main_root_content.h"

namespace program::set_up {

namespace {

// Before the root content is loaded each call makes a new default object, so callers can
// dereference the result, but nothing written to it is kept.
std::shared_ptr<MetaGameConfigData> configuration()
{
    return GameScreen::root_content_loaded() ? main_::get_MetaGameConfig() : std::make_shared<MetaGameConfigData>();
}

}  // namespace

// The cast fails both for a missing mode and for one of another kind. In the second case the new
// mode replaces the old one in the global state, and the settings held there go with it.
template <class M>
std::shared_ptr<M> stored_mode()
{
    const std::shared_ptr<MetaGameGlobalState>& state = online::GlobalState();
    if (auto mode = std::dynamic_pointer_cast<M>(state->gameMode)) return mode;
    auto mode = std::make_shared<M>();
    state->gameMode = mode;
    return mode;
}

// The template body is visible only in this source file, so a screen that needs another mode kind
// fails to link until a line for it is added here.
template std::shared_ptr<GameMode::ChallengeOrCampaign> stored_mode<GameMode::ChallengeOrCampaign>();
template std::shared_ptr<GameMode::Training> stored_mode<GameMode::Training>();
template std::shared_ptr<GameMode::Versus> stored_mode<GameMode::Versus>();
template std::shared_ptr<GameMode::Survival> stored_mode<GameMode::Survival>();

// Without loaded content or a table the key itself comes back behind an asterisk, so STAGE_1 reads
// as *STAGE_1 and the gap shows on screen.
String table_text(const String& key)
{
    if (!GameScreen::root_content_loaded()) return String(std::string("*") + std::string(key.view_or_empty()));
    const std::shared_ptr<LocalizationData> table = main_::get_Globals()->localization.get();
    return table ? table->get_string(key) : String(std::string("*") + std::string(key.view_or_empty()));
}

String answer_label(const char* key)
{
    return String("[0] " + std::string(main_::get_string(String(key)).view_or_empty()));
}

Array<std::shared_ptr<MetaGameConfigData::CampaignDifficultyMode>> difficulty_modes()
{
    const auto modes = configuration()->campaignDifficultyModeArray;
    if (modes.is_null() || modes.Length() == 0) {
        utils::data_error("MetaGameConfig", "campaignDifficultyModeArray is empty: no difficulty to offer");
        return Array<std::shared_ptr<MetaGameConfigData::CampaignDifficultyMode>>(0);
    }
    return modes;
}

// The index is clamped: with three difficulties, 5 reads the one at index 2. A difficulty named
// EASY looks up EASY_DESC.
String difficulty_description(int32_t difficultyId)
{
    const auto mode = utils::try_get_or_clamp_index_at(configuration()->campaignDifficultyModeArray, difficultyId);
    return mode ? main_::get_string(String(std::string(mode->name.view_or_empty()) + "_DESC")) : String();
}

Array<std::shared_ptr<MetaGameConfigData::Stage>> tier_stages(int32_t tierId)
{
    const auto tier = utils::try_get_or_clamp_index_at(configuration()->challengeTierArray, tierId);
    if (!tier || tier->stageArray.is_null()) return Array<std::shared_ptr<MetaGameConfigData::Stage>>(0);
    return tier->stageArray;
}

Array<std::shared_ptr<MetaGameConfigData::Stage>> stages_of_tier(int32_t tierId)
{
    const auto stages = tier_stages(tierId);
    if (stages.Length() == 0)
        utils::data_error("MetaGameConfig", "challengeTierArray has no stage for tier " + std::to_string(tierId));
    return stages;
}

int32_t tier_count()
{
    const auto& tiers = configuration()->challengeTierArray;
    return tiers.is_null() ? 0 : tiers.Length();
}

void push_character_selection(int32_t controllerId)
{
    program::get_ScreenManager().add_screen(std::make_shared<CharacterSelectionScreen>(controllerId));
}

}  // namespace program::set_up
