/*
 * Builds the survival menu from the challenge week, the best level and the saved results, and
 * starts runs from it. The entries present vary, so the hint lists and the high score limit are
 * rebuilt along with them and are looked up by the selected entry's index. A run entry first
 * checks the configuration's data, then stores a new mode, fills it in and opens the next screen.
 * update_gui writes the stored hints and the current levels into the layout, and may run before
 * there is a layout, since the look-ups accept a null root.
 */
#include "_VuvoViduVer/MetaGame/screens/survival/survival_screen.h"

#include "_VuvoViduVer/MetaGame/screens/character_selection_rules.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "_VuvoViduVer/MetaGame/results/leaderboard_screen.h"
#include "_VuvoViduVer/MetaGame/menus/menu_publication.h"
#include "_VuvoViduVer/MetaGame/menus/message_box_screen.h"
#include "_VuvoViduVer/MetaGame/screens/set_up_screen_support.h"
#include "_VuvoViduVer/MetaGame/screens/survival/survival_custom_screen.h"
#include "_VuvoViduVer/MetaGame/results/survival_history_screen.h"
#include "_VuvoViduVer/MetaGame/screens/survival/survival_screen_support.h"
#include "_VuvoViduVer/MetaGame/screens/survival/survival_unlocks_screen.h"
#include "core/random_generator.h"
#include "core/utils_collections.h"
#include "gameplay/survival/survival_facade.h"
#include "gameplay/survival/survival_run_check.h"
#include "core/utils_log.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/main_culture.h"
#include "platform/online/global_state.h"
#include "platform/store_calendar.h"
#include "schema/main_root_content.h"
#include "schema/save_game.h"
#include "schema/survival_global_stats.h"

#include <climits>
#include <string>

namespace program {

namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
// A tick is 100 nanoseconds, so a day is 86400 seconds times 10000000 ticks.
constexpr int64_t ticksPerDay = 864000000000;
constexpr int64_t ticksPerHour = 36000000000;
constexpr int32_t customRunBestLevel = 11;

String text(const char* key)
{
    return main_::get_string(String(key));
}

// Puts a fresh mode in the global state in place of the last one, so no option of an earlier run
// carries over. The caller goes on to fill in the returned object, which is the stored one.
std::shared_ptr<GameMode::Survival> new_run()
{
    auto run = std::make_shared<GameMode::Survival>();
    online::GlobalState()->gameMode = run;
    return run;
}

// Updates the screen's nodes right after the push, without waiting for its next regular update.
void push_and_update(const std::shared_ptr<GameScreen>& screen)
{
    get_ScreenManager().add_screen(screen);
    screen->update_gui();
}

// Whether the configuration's data lets a run start: what it misses is
// logged; a bonus it cannot give is left out of the run, a level, enemy,
// dispenser or portal it misses refuses the run with a message on this
// screen, so that nothing is found missing in the middle of a wave.
bool run_data_is_playable()
{
    const std::shared_ptr<SurvivalConfigData> config = main_::get_SurvivalConfig();
    // Without a configuration there is nothing to check, and the run is let through.
    if (!config) return true;
    const survival::RunCheck check = survival::check_run_data(*config);
    for (const std::string& line : check.bonusesMissingEffects) utils::data_error("SurvivalConfig", line);
    for (const std::string& line : check.refusals) utils::data_error("SurvivalConfig", line);
    if (!check.refused()) return true;
    std::string message = "This survival run cannot start: " + check.refusals.front() + ".";
    // The box shows only the first refusal: with three of them it ends in "(2 more in the log)".
    if (check.refusals.size() > 1) message += " (" + std::to_string(check.refusals.size() - 1) + " more in the log)";
    push_and_update(std::make_shared<MessageBoxScreen>(String(message), MessageBoxScreen::ButtonsEnum::ok));
    return false;
}

}  // namespace

SurvivalScreen::SurvivalScreen() : MenuScreen(String("SURVIVAL"), String())
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiSurvival;
    mainMenuBackground = MainMenuBackgroundEnum::survivalSharp;
    // This ends in a call of update_gui. During construction that call reaches this class's
    // version even for a derived object.
    reset_seed_and_menu_entries();
}

// Both divisions round down. With 50 hours left, days is 2 and the text counts days; with 47
// hours, days is 1 and the text says 47 hours. Below two hours the singular key is used, with 1
// or, in the last hour, 0.
String SurvivalScreen::weekly_entry_text(std::chrono::system_clock::duration left)
{
    const int64_t ticks = std::chrono::duration_cast<Ticks>(left).count();
    const auto days = static_cast<int32_t>(ticks / ticksPerDay);
    String timeLeft;
    if (days >= 2) {
        timeLeft = main_::get_string(String("RUN_WEEKLY_DAYS_LEFT"), days);
    } else {
        const auto hours = static_cast<int32_t>(ticks / ticksPerHour);
        timeLeft = main_::get_string(String(hours >= 2 ? "RUN_WEEKLY_HOURS_LEFT" : "RUN_WEEKLY_HOUR_LEFT"), hours);
    }
    return main_::get_string(String("RUN_WEEKLY"), timeLeft);
}

// Rebuilds everything that depends on which entries exist, so it can be called again on a live
// screen. Entries and hints must be added in the same order and under the same conditions, because
// both are found by the same index.
void SurvivalScreen::reset_seed_and_menu_entries()
{
    const int32_t weekId = platform::get_challenge_week_id();
    const int32_t best = survival_screens::best_level();
    entryList.Clear();

    add_menu_entry(text("RUN_RANDOM"), 0, nullptr, [](int32_t source) {
        if (!run_data_is_playable()) return;
        auto run = new_run();
        run->seed = utils::random.Next(0, INT_MAX);
        // A week of -1 marks a run outside the weekly challenge; the new mode's field is set
        // openly and not left at its default.
        run->challengeWeekId = -1;
        set_up::push_character_selection(source);
    });
    const bool weekly = weekId >= 0;
    if (weekly) {
        // The week is captured by value, so the seed and the week stored in the run agree even if
        // the calendar moves on while the menu is open. The time left in the label is likewise
        // that of the rebuild.
        add_menu_entry(weekly_entry_text(platform::get_time_till_next_week()), 0, nullptr, [weekId](int32_t source) {
            if (!run_data_is_playable()) return;
            auto run = new_run();
            run->seed = game::get_survival_seed_from_week_id(weekId);
            run->challengeWeekId = weekId;
            set_up::push_character_selection(source);
        });
    }
    // Counted before the custom entry is added, so it covers just the run entries that have
    // boards: 1 without a challenge week, 2 with one.
    hiScoreMax = entry_count();
    const bool custom = best >= customRunBestLevel;
    if (custom) {
        add_menu_entry(text("RUN_CUSTOM"), 0, nullptr, [](int32_t) {
            if (!run_data_is_playable()) return;
            auto run = new_run();
            run->challengeWeekId = -1;
            // The seed is not set here; the custom screen draws it when its start entry is chosen.
            run->isCustom = true;
            push_and_update(std::make_shared<SurvivalCustomScreen>());
        });
    }
    // The conditional makes a temporary array, which the reference keeps alive to the end of the
    // method. Without a save it holds no results, and the history entry is left out.
    const auto& results = saveGame ? saveGame->survivalResultArray : Array<std::shared_ptr<SurvivalResult>>();
    const bool history = !results.is_null() && results.Length() > 0;
    if (history)
        add_menu_entry(text("RUNS_HISTORY"), 1, nullptr,
                       [](int32_t) { push_and_update(std::make_shared<SurvivalHistoryScreen>()); });
    add_menu_entry_add_screen<SurvivalUnlocksScreen>(text("UNLOCKED_MOVES"), 1, nullptr);

    hintTitleList.clear();
    hintTextList.clear();
    // Adds to both lists at once, which keeps them the same length; a null key adds an empty
    // string.
    const auto hint = [this](const char* title, const char* body) {
        hintTitleList.push_back(title ? text(title) : String());
        hintTextList.push_back(body ? text(body) : String());
    };
    hint("RUN_RANDOM", "RUN_RANDOM_HINT");
    if (weekly) hint("RUN_WEEKLY_SIMPLE", "RUN_WEEKLY_HINT");
    if (custom) hint("RUN_CUSTOM", "RUN_CUSTOM_HINT");
    // The history entry has no hint, but needs its place. With all five entries, history is index
    // 3 and the unlocked moves are index 4; without this pair the last hint would show under
    // history.
    if (history) hint(nullptr, nullptr);
    hint("UNLOCKED_MOVES", "UNLOCKED_MOVES_HINT");
    const auto config = survival_screens::configuration();
    hintGeneralRules = main_::get_string(String("RULES_TEXT"), main_::get_number(config ? config->scoreForExtraStar : 0));

    // Called after the hint lists and rules are filled, since it copies them into the layout.
    update_gui();
    fill_debug_texts();
}

void SurvivalScreen::fill_debug_texts() const
{
    // The texts are costly to build, so nothing is done unless the layout has at least one of the
    // two nodes.
    if (!survival_screens::node(guiInstance.get(), "debug_unlocked_01") &&
        !survival_screens::node(guiInstance.get(), "debug_unlocked_02"))
        return;
    std::string unlocked;
    for (int32_t i = 0; i < character_selection::playable_count(); ++i) {
        const auto playable = character_selection::playable_at(i);
        const int32_t points = saveGame ? saveGame->get_alternative_moves_progression(i) : 0;
        unlocked += std::string(survival_screens::playable_name(i).view_or_empty()) + " " + std::to_string(points) + " ";
        const auto moves = playable ? playable->get_sorted_alternate_move_list() : List<MetaGameConfigData::AlternateMoveWithEnum_s>();
        std::string letters;
        bool all = true;
        for (int32_t m = 0; !moves.is_null() && m < moves.Count(); ++m) {
            // Each move adds one letter in ascending order of points: 30 points against moves at
            // 10, 20 and 40 give "OOX".
            const bool reached = points >= moves[m].moveData->pointsToUnlock;
            all = all && reached;
            letters += reached ? "O" : "X";
        }
        unlocked += (all ? std::string("ALL UNLOCKED") : letters) + "\n";
    }
    survival_screens::set_text(guiInstance.get(), "debug_unlocked_01", String(unlocked));

    const auto& stats = SurvivalGlobalStats::get_stats();
    std::string levels = "Max Level Cleared Random: " + std::to_string(stats.maxLevelIdAttainedRandom) + "\n" +
                         "Max Level Cleared Weekly: " + std::to_string(stats.maxLevelIdAttainedWeeklyChallenge) + "\n\n";
    const int32_t best = survival_screens::best_level();
    const auto config = survival_screens::configuration();
    std::string next = "ALL REWARDS UNLOCKED\n";
    const auto rewards = config ? config->survivalRewardArray : Array<std::shared_ptr<SurvivalReward>>();
    for (int32_t i = 0; !rewards.is_null() && i < rewards.Length(); ++i) {
        const auto& reward = rewards[i];
        // Takes the first reward in array order that lies above the best level and has a text to
        // show; if none does, the line set before the loop stays.
        if (!reward || reward->levelToClearCount <= best || survival_screens::is_blank(reward->text)) continue;
        next = "Next Reward " + std::string(reward->text.view_or_empty()) + " at level " +
               std::to_string(reward->levelToClearCount) + "\n";
        break;
    }
    survival_screens::set_text(guiInstance.get(), "debug_unlocked_02", String(levels + next));
}

void SurvivalScreen::update_gui()
{
    // Random and weekly entries sit at the front, so comparing the index with the limit is enough
    // to tell whether the entry has a board.
    set_label(xMenuAction, selectedMenuEntryId < hiScoreMax ? text("BTN_HI_SCORES") : String());
    GameScreen::update_gui();
    const int32_t best = survival_screens::best_level();
    // Is -1 when there is no configuration or no further reward, which the tests for 0 or less
    // below turn into hidden nodes.
    const int32_t next = survival_screens::next_reward_at(best);
    const GuiNodeInstance* root = guiInstance.get();
    survival_screens::set_hidden(root, "STATS", best <= 0);
    survival_screens::set_text(root, "BEST_LEVEL", main_::get_string(String("SURVIVAL_LEVEL_W_NUMBER"), best));
    survival_screens::set_hidden(root, "NEXT_REWARD_LABEL", next <= 0);
    survival_screens::set_hidden(root, "NEXT_REWARD", next <= 0);
    survival_screens::set_text(root, "NEXT_REWARD", main_::get_string(String("SURVIVAL_LEVEL_W_NUMBER"), next));
    // The selected index is checked against the list, so one outside it gives an empty hint and no
    // read past the end.
    const auto at = [this](const std::vector<String>& list) {
        const int32_t i = selectedMenuEntryId;
        return i >= 0 && i < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(i)] : String();
    };
    survival_screens::set_text(root, "HINT_TITLE", at(hintTitleList));
    survival_screens::set_text(root, "HINT_TEXT", at(hintTextList));
    survival_screens::set_text(root, "RULES_TEXT", hintGeneralRules);
}

void SurvivalScreen::handle_input()
{
    audio::play_survival_music();
    // On a turn with this press the base class is not called, so the same turn cannot also move
    // the cursor or choose an entry.
    if (!is_just_pressed(ActionEnum::option1)) {
        MenuScreen::handle_input();
        return;
    }
    std::shared_ptr<GameScreen> board;
    if (selectedMenuEntryId == 0)
        board = std::make_shared<LeaderboardScreen>(-1);
    else if (selectedMenuEntryId == 1)
        board = std::make_shared<LeaderboardScreen>(platform::get_challenge_week_id());
    if (board) push_and_update(board);
}

void SurvivalScreen::on_regain_focus()
{
    publish_submenu(SubmenuEnum::survival);
}

}  // namespace program
