/*
 * Supplies the survival mode's rules from the survival configuration and compares two survival
 * modes. The difficulty depends on the current level, while the extra-star scores are read
 * directly. Missing data does not stop the game: the difficulty lookup logs a data error and falls
 * back, and the star scores become 0.
 */
#include "_VuvoViduVer/MetaGame/game_mode_survival.h"

#include "core/number_text.h"
#include "core/utils_log.h"
#include "schema/main_root_content.h"
#include "schema/survival/survival_config_data.h"

namespace {

using Survival = GameMode::Survival;

}  // namespace

std::shared_ptr<DifficultySettings> Survival::get_difficulty_settings() const
{
    const auto config = main_::get_SurvivalConfig();
    // The conditional yields a temporary array, which the const reference keeps alive to the end
    // of the method.
    const auto& difficulties = config ? config->difficultyArray : Array<std::shared_ptr<SurvivalDifficulty>>();
    if (difficulties.is_null() || difficulties.Length() == 0) {
        utils::data_error("SurvivalConfig", "difficultyArray is empty: the default difficulty settings are used");
        return std::make_shared<DifficultySettings>();
    }
    // Searching from the end finds the latest start not above the level, provided the entries are
    // in ascending order. With starts 0, 5 and 10, level 7 rejects 10 and takes 5.
    for (int32_t i = difficulties.Length() - 1; i >= 0; --i)
        if (difficulties[i] && difficulties[i]->startLevelId <= levelId) return difficulties[i]->settings;
    utils::data_error("SurvivalConfig", "no difficultyArray entry starts at or below level " +
                                            utils::to_string(levelId) + ": the first entry is used");
    // The first entry is used although it starts above the level; if that slot is empty, default
    // settings are made.
    return difficulties[0] ? difficulties[0]->settings : std::make_shared<DifficultySettings>();
}

int32_t Survival::ScoreForExtraStar() const
{
    const auto config = main_::get_SurvivalConfig();
    return config ? config->scoreForExtraStar : 0;
}

int32_t Survival::ScoreForExtraStarInc() const
{
    const auto config = main_::get_SurvivalConfig();
    return config ? config->scoreForExtraStarInc : 0;
}

bool Survival::internal_equal_to(const GameMode& other) const
{
    // The cast is unchecked, so the caller must have made sure that both modes are survival. A new
    // field that sets two runs apart has to join this comparison.
    const auto& that = static_cast<const Survival&>(other);
    return seed == that.seed && levelId == that.levelId && state == that.state && totalTime == that.totalTime &&
           challengeWeekId == that.challengeWeekId && isCustom == that.isCustom && customBonus == that.customBonus &&
           customStartLevelId == that.customStartLevelId && customWeekly == that.customWeekly &&
           customAllPlayersGetBonus == that.customAllPlayersGetBonus && customBossRush == that.customBossRush &&
           customHazards == that.customHazards && customDestroyables == that.customDestroyables &&
           customHeal == that.customHeal && customWeapons == that.customWeapons &&
           customElementalBonuses == that.customElementalBonuses && customEnemyScaling == that.customEnemyScaling &&
           customElementalStacking == that.customElementalStacking;
}
