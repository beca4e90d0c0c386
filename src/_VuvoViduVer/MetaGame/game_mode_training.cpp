/*
 * Chooses which training settings apply, the local or the replicated ones, and derives the
 * difficulty from them. get_difficulty_settings goes through TrainingCfg, so a difficulty edited
 * while paused takes effect at once.
 */
#include "_VuvoViduVer/MetaGame/game_mode_training.h"

#include "_VuvoViduVer/MetaGame/program_state.h"
#include "core/utils_collections.h"
#include "platform/online/global_state.h"
#include "schema/main_root_content.h"

namespace {

using Training = GameMode::Training;

}  // namespace

std::shared_ptr<Configuration::TrainingConfig> Training::TrainingCfg() const
{
    const auto& state = online::GlobalState();
    // A missing global state counts as being in the menus; the test below then returns before
    // state is read.
    const bool inMenus = !state || state->SessionMode() == online::SessionModeEnum::menu;
    if (inMenus || !program::pauseMenu.IsEmpty() || !state->trainingConfig)
        return program::config ? program::config->trainingConfig : nullptr;
    return state->trainingConfig;
}

std::shared_ptr<DifficultySettings> Training::get_difficulty_settings() const
{
    const auto config = main_::get_MetaGameConfig();
    const auto training = TrainingCfg();
    if (!config || config->campaignDifficultyModeArray.is_null()) return nullptr;
    const int32_t aiDifficulty = training ? training->aiDifficulty : 0;
    // The setting counts from 1, so 3 reads index 2. Callers must expect null, both here and when
    // the configuration is missing.
    const auto difficulty = utils::try_get_or_clamp_index_at(config->campaignDifficultyModeArray, aiDifficulty - 1);
    return difficulty ? difficulty->settings : nullptr;
}

bool Training::internal_equal_to(const GameMode& other) const
{
    const auto& that = static_cast<const Training&>(other);
    // isLessonOver and spawnableList are left out, so modes differing only in those are equal.
    return stageId == that.stageId && state == that.state && mode == that.mode && quickLoading == that.quickLoading &&
           placementMode == that.placementMode;
}
