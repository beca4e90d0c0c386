/*
 * Runs the pause menu: it builds its entries for the current game mode and turns them into
 * resuming, retrying or quitting. Resuming is delayed, as exit only starts a countdown that
 * handle_input runs down before it ends the pause and removes the screen. Restarting and giving up
 * end the pause at once and then ask the game mode to act. In free training the entries edit the
 * training settings in place, and a copy taken at opening tells whether anything changed, which
 * decides if going back resumes or restarts.
 */
#include "_VuvoViduVer/MetaGame/screens/pause_menu_screen.h"

#include "_VuvoViduVer/MetaGame/screens/enemy_select_popup.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "_VuvoViduVer/MetaGame/screens/menu_destination_screens.h"
#include "_VuvoViduVer/MetaGame/menus/menu_feedback.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "core/utils_collections.h"
#include "core/utils_log.h"
#include "framework/platform_memory.h"
#include "gameplay/survival/survival_facade.h"
#include "gui/gui_node_instance.h"
#include "persistence/reflection.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/online/global_state.h"
#include "platform/online/online_session.h"
#include "platform/online/player_slots.h"
#include "platform/save_files.h"
#include "render/com.h"
#include "render/game_drawer.h"
#include "schema/main_root_content.h"

namespace program {

namespace {

using Campaign = GameMode::ChallengeOrCampaign;

// Labels and settings fields of the spawners, matched by index; both lists must keep the same
// order and cover spawnerCount.
constexpr const char* spawnerKeys[] = {"TRN_SPAWNER_A", "TRN_SPAWNER_B", "TRN_SPAWNER_C",
                                       "TRN_SPAWNER_D", "TRN_SPAWNER_E", "TRN_SPAWNER_F"};
constexpr const char* spawnerFields[] = {"spawnableIndexA", "spawnableIndexB", "spawnableIndexC",
                                         "spawnableIndexD", "spawnableIndexE", "spawnableIndexF"};

GameMode* mode()
{
    return online::GlobalState()->gameMode.get();
}

// Null in every other mode, so callers test it or have checked is_free_training first.
GameMode::Training* training()
{
    return dynamic_cast<GameMode::Training*>(mode());
}

bool is_free_training()
{
    return mode() && mode()->get_IsFreeTraining();
}

bool is_demo()
{
    return GameScreen::root_content_loaded() && main_::get_MetaGameConfig()->demoMode;
}

// Creates the settings on first use, so the reference returned holds a valid pointer; it refers to
// the slot in config and follows a later replacement.
std::shared_ptr<Configuration::TrainingConfig>& training_config()
{
    if (!config->trainingConfig) config->trainingConfig = std::make_shared<Configuration::TrainingConfig>();
    return config->trainingConfig;
}

}  // namespace

PauseMenuScreen::PauseMenuScreen() : MenuScreen(String("PAUSED"), String())
{
    exitTimer = -1;
    overrideCancelButton = true;
    if (root_content_loaded()) {
        const auto& globals = main_::get_Globals();
        guiDataRef = is_demo() ? globals->simplePauseMenuScreenGui : globals->guiPauseMenu;
    }
    // A deep copy, taken before the entries can edit the live settings; a shared pointer to the
    // same object would compare as unchanged every time.
    if (is_free_training()) previousFreeTrainingConfig = reflection::deep_clone(training_config());
    reset_and_add_menu_entries();
    audio::post_event("menu_pause");
    play_menu_feedback(&GlobalAssetsData::menuPause);
}

String PauseMenuScreen::localised(const char* key) const
{
    return main_::get_string(String(key));
}

// Rebuilds everything from the current state, so it can run again while the menu is open. The
// entries depend on mode, demo, placement mode and, for the retry, on not being an online client.
void PauseMenuScreen::reset_and_add_menu_entries()
{
    aMenuAction = localised("BTN_SELECT");
    bMenuAction = localised("BTN_BACK");
    screenTitle = localised("PAUSED");
    if (training()) {
        const String level = training()->LevelName();
        screenSubTitle = level.is_null() || level.str().empty() ? String() : main_::get_string(level);
    }
    if (is_free_training() && training()->placementMode) screenSubTitle = localised("TRN_PLACEMENT_MODE");
    // Later subtitles replace earlier ones: the level name, then placement mode, then the survival
    // stage, whose id is negative when there is none.
    if (const int32_t level = game::get_SurvivalLevelId(); level >= 0)
        screenSubTitle = main_::get_string(String("SURVIVAL_STAGE"), level);
    entryList.Clear();
    // -1 means no spawner entries; the old index would be wrong once the list is cleared.
    spawnerStartIndex = -1;
    const bool freeTraining = is_free_training();
    if (freeTraining && !training()->placementMode) add_menu_entry(localised("RESTART"), [this](int32_t) { restart(); }, 0);
    if (!freeTraining) add_menu_entry(localised("RESUME"), [this](int32_t) { exit(); }, 0);
    // A demo offers just the one entry added above.
    if (is_demo()) return;
    if (freeTraining) add_free_training_entries();
    if (training() && training()->mode == GameMode::Training::ModeEnum::lesson) {
        add_menu_entry(localised("RESTART"), [this](int32_t) { restart(); }, 0);
        add_menu_entry(localised("TRN_SKIP_LESSON"), [this](int32_t) {
            end_pause_and_clear();
            if (GameMode* current = mode()) current->request_next();
        }, 0);
    }
    MenuEntry& howToPlay = add_menu_entry(localised("HOW_TO_PLAY"), [this](int32_t) {
        if (!config->didVisitFightingTipsOnceFromPause) {
            config->didVisitFightingTipsOnceFromPause = true;
            platform::save_config(box(config));
        }
        add_screen(std::make_shared<HowToPlayScreen>());
    }, 0);
    // Highlighted until the page has been opened once from here; the flag is saved at that first
    // visit.
    howToPlay.isHilighted = !config->didVisitFightingTipsOnceFromPause;
    const auto* campaign = dynamic_cast<const Campaign*>(mode());
    if (campaign && !campaign->IsArcade() && !online::IsClient()) {
        add_menu_entry(localised(campaign->mode == Campaign::ModeEnum::story ? "RETRY_W_ASSIST" : "RETRY"), [this](int32_t) {
            add_message_box_screen(localised("RETRY_PROMPT"), [this] { restart(); }, MessageBoxButtonsEnum::okCancel);
        }, 0);
    }
    add_menu_entry(localised("OPTIONS"), [this](int32_t) { add_screen(std::make_shared<OptionsScreen>()); }, 0);
    // The checks run from general to specific and the last match wins, so a campaign mode that is
    // neither story nor arcade keeps the general prompt. The pointer captured below refers to a
    // string literal and stays valid.
    const char* prompt = "GIVE_UP_PROMPT";
    if (campaign && campaign->mode == Campaign::ModeEnum::story) prompt = "GIVE_UP_PROMPT_STORY";
    if (campaign && campaign->mode == Campaign::ModeEnum::arcade) prompt = "GIVE_UP_PROMPT_ARCADE";
    if (training()) prompt = "EXIT_PROMPT";
    add_menu_entry(localised("EXIT"), [this, prompt](int32_t) {
        add_message_box_screen(localised(prompt), [this] { give_up(); }, MessageBoxButtonsEnum::yesNo);
    }, 0);
}

void PauseMenuScreen::add_free_training_entries()
{
    GameMode::Training& mode = *training();
    const std::shared_ptr<Configuration::TrainingConfig>& settings = training_config();
    add_menu_entry(localised(mode.placementMode ? "TRN_PLACEMENT_EXIT" : "TRN_PLACEMENT_MODE"), [](int32_t) {
        if (GameMode::Training* current = training()) {
            // The flag flips before the retry is requested, so the restarted mode finds the new
            // value.
            current->placementMode = !current->placementMode;
            current->request_retry();
        }
    }, 0);
    const auto difficulties = main_::get_MetaGameConfig()->campaignDifficultyModeArray;
    const int32_t difficultyCount = difficulties.is_null() ? 0 : difficulties.Length();
    auto& ai = add_menu_entry_int(localised("TRN_AI"), settings, "aiDifficulty", 0, difficultyCount, 0);
    // Value 0 is the dummy and the difficulties are shifted by one: value 1 names array index 0,
    // value 2 index 1. The range therefore ends at the number of difficulties, not one below it.
    ai.OptionToString = [difficulties](const int32_t& value) {
        if (value <= 0) return main_::get_string(String("TRN_AI_DUMMY"));
        const auto difficulty = utils::try_get_or_clamp_index_at(difficulties, value - 1);
        return difficulty ? main_::get_string(difficulty->name) : String("");
    };
    auto& life = add_menu_entry_percentage(localised("TRN_ENEMY_LIFE_FACTOR"), settings, "enemyLifeMultiplier", 50, 50, 250, 0);
    // The top step, 250, is shown as infinite; 50 to 200 show as percentages.
    life.OptionToString = [](const int32_t& value) {
        return value >= 250 ? main_::get_string(String("TRN_INFINITE")) : main_::get_string(String("OPT_PERCENT"), value);
    };
    add_menu_entry_int(localised("TRN_ENEMY_MULTIPLIER"), settings, "enemyMultiplier", 1, 4, 0);
    add_menu_entry_checkbox(localised("TRN_INF_SPECIALS"), settings, "infiniteSpecial", 0);
    add_menu_entry_checkbox(localised("TRN_INF_STARMOVES"), settings, "infiniteStars", 0);
    if (mode.spawnableList.is_null() || mode.spawnableList.Count() == 0) {
        utils::data_error("Training", "no spawnable enemy: the pause menu offers no spawner");
    } else {
        // Taken just before the first spawner is added, so it is that entry's index: 7 with the
        // restart entry present, 6 in placement mode. The spawners must stay contiguous, since the
        // cursor is turned into a spawner number by subtraction.
        spawnerStartIndex = entry_count();
        for (int32_t spawner = 0; spawner < spawnerCount; ++spawner) {
            add_menu_entry_picker(localised(spawnerKeys[spawner]), settings, spawnerFields[spawner], mode.spawnableList,
                                  [this, spawner](int32_t) { add_screen(std::make_shared<EnemySelectPopup>(spawner)); }, 0);
            set_spawner_icon(spawner);
        }
    }
    add_menu_entry_checkbox(localised("TRN_SPECTATOR_MODE"), settings, "spectatorMode", 0);
    add_menu_entry(localised("TRN_RESET_BEST_COMBO"), [](int32_t) {
        if (GameDrawer* view = com::View()) view->bestComboDamages = 0;
    }, 0);
    add_menu_entry(localised("TRN_RESET_CONFIG"), [this](int32_t) {
        if (GameMode::Training* current = training()) current->reset_spawns_and_config();
        // Built again because the spawner icons are set only while building and would still show
        // the teams from before the reset.
        reset_and_add_menu_entries();
    }, 0);
}

// Does nothing when no spawners are listed. A missing team array, or one too short for this
// spawner, counts as team 0.
void PauseMenuScreen::set_spawner_icon(int32_t spawner)
{
    MenuEntry* entry = spawnerStartIndex < 0 ? nullptr : entry_at(spawnerStartIndex + spawner);
    if (!entry || !root_content_loaded()) return;
    const auto& teams = training_config()->spawnerTeamIdArray;
    const int32_t team = teams.is_null() || spawner >= teams.Length() ? 0 : teams[spawner];
    entry->sprite2 = utils::try_get_or_clamp_index_at(main_::get_Globals()->guiTeamArray, team);
}

void PauseMenuScreen::handle_input()
{
    // The countdown of a resume in progress: -1 means none, exit sets it to exitDuration, and each
    // call takes one off. Input is ignored meanwhile, so nothing can be chosen during the delay.
    if (exitTimer >= 0) {
        exitTimer -= 1;
        if (exitTimer == 0) {
            online::end_pause();
            remove_self();
        }
        return;
    }
    // Select wins when both are pressed in the same tick, so a choice is not also read as going
    // back.
    const bool back = (is_just_pressed(ActionEnum::pause) || is_just_pressed(ActionEnum::cancel)) &&
                      !is_just_pressed(ActionEnum::select);
    if (is_free_training() && previousFreeTrainingConfig) {
        const bool changed = !previousFreeTrainingConfig->is_equal_to(training_config());
        set_label(bMenuAction, localised(changed ? "RESTART" : "RESUME"));
        const int32_t cursor = get_selected_menu_entry_id(-1);
        // With the first spawner at 7, a cursor at 9 means spawner 2.
        const bool onSpawner = spawnerStartIndex >= 0 && cursor >= spawnerStartIndex && cursor < spawnerStartIndex + spawnerCount;
        xMenuAction = onSpawner ? localised("SPAWNER_TEAM") : String();
        if (onSpawner && is_just_pressed(ActionEnum::option1)) {
            Array<int32_t>& teams = training_config()->spawnerTeamIdArray;
            const int32_t spawner = cursor - spawnerStartIndex;
            if (!teams.is_null() && spawner < teams.Length()) {
                // Steps to the next team and wraps, also for a negative stored value. With a
                // teamCount of 4, 3 becomes 0, and -3 becomes 2, because the remainder -2 has 4
                // added before the second modulo.
                teams[spawner] = ((teams[spawner] + 1) % teamCount + teamCount) % teamCount;
                set_spawner_icon(spawner);
            }
        }
        // Going back after a change restarts training with the new settings instead of resuming;
        // the copy is not put back here.
        if (changed && back) {
            // Cleared before the request so that the retry starts in play and not in placement.
            training()->placementMode = false;
            // Holds a reference to this screen for the length of the request, even if the screen
            // stack lets go of it.
            const std::shared_ptr<GameScreen> self = shared_from_this();
            training()->request_retry();
            return;
        }
    }
    if (back) {
        exit();
        return;
    }
    MenuScreen::handle_input();
}

// Starts the resume but does not finish it: the pause ends and the screen goes only when
// handle_input has counted the timer down.
void PauseMenuScreen::exit()
{
    play_menu_feedback(&GlobalAssetsData::menuBack);
    exitTimer = exitDuration;
    audio::post_event("menu_pause_quit");
    // Going back in free training gets here only when the settings compare equal to the copy, so
    // putting it back loses no edit.
    if (previousFreeTrainingConfig) config->trainingConfig = previousFreeTrainingConfig;
    platform::full_garbage_collection();
}

void PauseMenuScreen::end_pause_and_clear()
{
    // The screens are cleared only if end_pause reports success; otherwise the stack stays as it
    // is.
    if (online::end_pause()) get_ScreenManager().remove_all_screens();
}

void PauseMenuScreen::restart()
{
    const std::shared_ptr<GameScreen> self = shared_from_this();  // kept while the stack empties
    end_pause_and_clear();
    // The mode is fetched again after the pause has ended and may be null.
    if (GameMode* current = mode()) current->request_retry();
}

// A client resets its own game and stops there. Otherwise the session mode is set back to menu
// first and then the game mode is asked to quit. The result of end_pause is not used, so giving up
// goes ahead either way.
void PauseMenuScreen::give_up()
{
    const std::shared_ptr<GameScreen> self = shared_from_this();
    online::end_pause();
    if (online::IsClient()) {
        reset_game(true, true, false, false);
        return;
    }
    online::GlobalState()->set_SessionMode(online::SessionModeEnum::menu);
    if (GameMode* current = mode()) current->request_quit();
}

void PauseMenuScreen::update_gui()
{
    MenuScreen::update_gui();
    // Moves the menu block by 48 units for the longer free training list; set after the base
    // update, and as a fixed offset, so repeated calls do not add up.
    if (is_free_training())
        if (GuiNodeInstance* menus = find_gui_node("MENUS")) menus->_posOffset = {0.0f, -48.0f};
}

void PauseMenuScreen::draw()
{
    // Nothing is drawn during the resume countdown, so the menu disappears at once although the
    // screen is still on the stack.
    if (exitTimer < 0) MenuScreen::draw();
}

}  // namespace program
