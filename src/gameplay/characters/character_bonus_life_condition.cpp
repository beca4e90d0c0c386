#include "core/utils_checks.h"
#include "gameplay/characters/character.h"
#include "schema/survival/survival_config_data.h"

bool Character::check_bonus_life_percentage_condition(const SurvivalBonus& bonus) const
{
    const Fix maxLife = get_MaxLife();
    // A character without a maximum has no share to compare.
    const int64_t percent = maxLife.raw > 0 ? static_cast<int64_t>(life.raw) * 100 / maxLife.raw : 0;
    return utils::compare(static_cast<int32_t>(percent), bonus.lifeComparisonReferencePercentage, bonus.lifeComparison,
                          true);
}
