/*
 * Connects the survival mode to the simulation and to game dumps. read_survival_run copies the
 * mode's settings into a plain record, and install_survival_links hands the dump code a function
 * that fetches the campaign when asked.
 */
#include "_VuvoViduVer/MetaGame/modes/survival_links.h"

#include "_VuvoViduVer/MetaGame/shell/game_dump_file.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "gameplay/survival/survival_facade.h"

namespace program {

bool read_survival_run(const GameMode& mode, SurvivalRun_s& run)
{
    const auto* survival = dynamic_cast<const GameMode::Survival*>(&mode);
    // For another mode the function returns before the first assignment, so the caller's run keeps
    // whatever it held.
    if (!survival) return false;
    run.seed = survival->seed;
    run.levelId = survival->levelId;
    run.isCustom = survival->isCustom;
    run.customBonus = static_cast<SurvivalCustomBonusEnum>(survival->customBonus);
    run.customHazards = survival->customHazards;
    run.customDestroyables = survival->customDestroyables;
    run.customHeal = survival->customHeal;
    run.customWeapons = survival->customWeapons;
    run.customElementalBonuses = survival->customElementalBonuses;
    run.customElementalStacking = survival->customElementalStacking;
    run.customAllPlayersGetBonus = survival->customAllPlayersGetBonus;
    return true;
}

void install_survival_links()
{
    game_dump::readers.survivalCampaign = game::get_LastSurvivalCampaignForGameDump;
}

}  // namespace program
