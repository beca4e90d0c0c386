#include "core/utils_checks.h"
#include "core/utils_log.h"
#include "gameplay/characters/character.h"
#include "schema/survival/survival_config_data.h"

#include <string>

bool Character::check_bonus_life_percentage_condition(const SurvivalBonus& bonus) const
{
    const auto comparison = static_cast<int32_t>(bonus.lifeComparison);
    if (comparison < static_cast<int32_t>(utils::ComparisonEnum::none) ||
        comparison > static_cast<int32_t>(utils::ComparisonEnum::notEqual)) {
        // Bad data: the bonus does not apply rather than the frame failing.
        utils::data_error("SurvivalBonus", "lifeComparison " + std::to_string(comparison) + " is no comparison");
        return false;
    }
    const Fix maxLife = get_MaxLife();
    // A character without a maximum has no share to compare.
    const int64_t percent = maxLife.raw > 0 ? static_cast<int64_t>(life.raw) * 100 / maxLife.raw : 0;
    return utils::compare(static_cast<int32_t>(percent), bonus.lifeComparisonReferencePercentage, bonus.lifeComparison,
                          true);
}
