/*
 * Binds each option to a field of the stored survival mode by name, so that editing an entry edits
 * the run that Start will launch. The mode must be stored before this screen is made, as the
 * constructor and each later turn read it. One shared condition object ties the bonus choice to
 * the three options that depend on it: the constructor hands it to those entries, and handle_input
 * rewrites its value.
 */
#include "_VuvoViduVer/MetaGame/screens/survival/survival_custom_screen.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "_VuvoViduVer/MetaGame/screens/set_up_screen_support.h"
#include "core/random_generator.h"
#include "gameplay/survival/survival_facade.h"
#include "platform/main_text.h"
#include "platform/store_calendar.h"
#include "schema/game_condition.h"
#include "schema/main_root_content.h"

#include <climits>

namespace program {

namespace {

using Survival = GameMode::Survival;

String text(const char* key)
{
    return main_::get_string(String(key));
}

}  // namespace

SurvivalCustomScreen::SurvivalCustomScreen()
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiSurvivalCustom;
    mainMenuBackground = MainMenuBackgroundEnum::survivalSharp;
    screenTitle = text("RUN_CUSTOM");
    skipLockedEntries = true;
    const std::shared_ptr<Survival> run = set_up::stored_mode<Survival>();

    add_menu_entry_enum<Survival::BonusEnum>(text("SURVIVAL_CUSTOM_BONUS"), run, "customBonus", 0, nullptr);
    // These three entries hold the shared condition, so a later change of its value locks or frees
    // them without rebuilding the menu.
    for (const auto& [key, field] : {std::pair{"SURVIVAL_CUSTOM_ELEMENTAL_BONUSES", "customElementalBonuses"},
                                     std::pair{"SURVIVAL_CUSTOM_ELEMENTAL_STACKING", "customElementalStacking"},
                                     std::pair{"SURVIVAL_CUSTOM_ALL_PLAYERS_BONUS", "customAllPlayersGetBonus"}})
        add_menu_entry_checkbox(text(key), run, field, 0).unlockCondition = hasBonus;
    auto& level = add_menu_entry_selector<int32_t>(text("SURVIVAL_CUSTOM_LEVEL"), run, "customStartLevelId", 0);
    level.optionList = {0};
    // Gives 0, 5, 9, 13 and so on; 97 is itself reached, being 5 plus 23 steps of 4. The list is
    // complete before end_init is called.
    for (int32_t start = 5; start <= 97; start += 4) level.optionList.push_back(start);
    level.end_init();
    for (const auto& [key, field] : {std::pair{"SURVIVAL_CUSTOM_WEEKLY", "customWeekly"},
                                     std::pair{"SURVIVAL_CUSTOM_BOSS_RUSH", "customBossRush"},
                                     std::pair{"SURVIVAL_CUSTOM_ENEMY_SCALING", "customEnemyScaling"},
                                     std::pair{"SURVIVAL_CUSTOM_HAZARDS", "customHazards"},
                                     std::pair{"SURVIVAL_CUSTOM_DESTROYABLES", "customDestroyables"},
                                     std::pair{"SURVIVAL_CUSTOM_HEAL", "customHeal"},
                                     std::pair{"SURVIVAL_CUSTOM_WEAPONS", "customWeapons"}})
        add_menu_entry_checkbox(text(key), run, field, 0);
    // The lambda shares ownership of the run the entries edit. The seed is drawn at the press, so
    // it follows the weekly option as it stands then.
    add_menu_entry(text("SURVIVAL_CUSTOM_START"), 1, nullptr, [run](int32_t source) {
        run->seed = run->customWeekly ? game::get_survival_seed_from_week_id(platform::get_challenge_week_id())
                                      : utils::random.Next(0, INT_MAX);
        set_up::push_character_selection(source);
    });
    // The stored run may already hold a bonus, so the condition is set here and not left until the
    // first turn of input.
    hasBonus->value = run->customBonus != Survival::BonusEnum::none;
}

void SurvivalCustomScreen::handle_input()
{
    MenuScreen::handle_input();
    const auto run = set_up::stored_mode<Survival>();
    // Read after the base class has handled the input, so a bonus changed this turn takes effect
    // at once.
    hasBonus->value = run->customBonus != Survival::BonusEnum::none;
}

}  // namespace program
