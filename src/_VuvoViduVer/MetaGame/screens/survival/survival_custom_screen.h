#pragma once
// SurvivalCustomScreen: the options of a custom survival run, edited in the
// stored survival mode: bonuses (the three bonus options are locked and
// skipped while bonuses are `none`), the start level (0, then 5 to 97 by 4),
// the weekly seed, boss rush, enemy scaling, hazards, destroyables, healing
// and weapons. Start draws the seed (the current week's when the weekly
// seed is asked for) and opens character selection.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"
#include "schema/game_condition.h"

#include <memory>

namespace program {

class SurvivalCustomScreen : public MenuScreen {
public:
    SurvivalCustomScreen();

    std::shared_ptr<GameCondition::Constant> hasBonus = std::make_shared<GameCondition::Constant>(false, String());

    void handle_input() override;
};

}  // namespace program
