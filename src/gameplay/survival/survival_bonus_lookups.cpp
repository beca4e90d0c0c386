/*
 * Finds the survival configuration and looks up its bonuses by id, with null for whatever is
 * absent.
 */
#include "gameplay/survival/survival_bonuses.h"

#include "core/utils_collections.h"
#include "schema/main_root_content.h"

namespace survival {

const SurvivalConfigData* bonus_configuration()
{
    const auto root = main_::get_MetaGameConfig();
    return root ? root->survivalConfig.get().get() : nullptr;
}

const SurvivalBonus* find_bonus(const SurvivalConfigData& config, int32_t id)
{
    // An id is an index: with three bonuses, 0 to 2 pass and 3 gives null.
    if (id < 0 || id >= utils::get_count(config.bonusArray)) return nullptr;
    return config.bonusArray[id].get();
}

void count_bonus_of_buff(BonusCounts& counts, const SurvivalConfigData& config, int32_t id, BuffSet buffs)
{
    // Unknown ids are dropped here, so callers can index bonusArray with the counted ids
    // unchecked.
    const SurvivalBonus* bonus = find_bonus(config, id);
    if (bonus && buffs.has(bonus->buff)) counts.add(id);
}

bool is_buff_elemental(const SurvivalBonus& bonus)
{
    return bonus.buff == SurvivalBuffEnum::toxic || bonus.buff == SurvivalBuffEnum::fire ||
           bonus.buff == SurvivalBuffEnum::electric;
}

}  // namespace survival
