/*
 * Shows the outcome of a survival run and leads the player out of it step by step. The constructor
 * records the run once and keeps the payload, record and rewards that everything else reads.
 * `handle_input` then counts ticks in `stepTime` and moves `step` on: rewards and new enemies are
 * pushed as screens, the bar step plays one progress bar per character, and the exit step waits
 * for the other players. `update_gui` only draws that state, apart from writing the scroll range
 * that the next input tick uses.
 */
#include "_VuvoViduVer/MetaGame/results/survival_result_screen.h"

#include "_VuvoViduVer/MetaGame/screens/character_selection_rules.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "_VuvoViduVer/MetaGame/menus/screen_manager.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "_VuvoViduVer/MetaGame/results/survival_result_recording.h"
#include "_VuvoViduVer/MetaGame/screens/survival/survival_screen_support.h"
#include "core/exceptions.h"
#include "gui/gui_context.h"
#include "gui/gui_list_component_instances.h"
#include "gui/gui_node_instance.h"
#include "platform/audio.h"
#include "platform/main_culture.h"
#include "platform/main_text.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "schema/main_root_content.h"
#include "schema/save_game.h"

#include <algorithm>
#include <string>

namespace program {

namespace {

String text(const char* key)
{
    return main_::get_string(String(key));
}

// The highest points any of the character's moves needs; -1 without moves.
int32_t highest_unlock(int32_t playableId)
{
    // The -1 result lies below any count of points, and `next_bar_player` takes it as a reason to
    // show no bar.
    if (playableId < 0 || playableId >= character_selection::playable_count()) return -1;
    const auto character = character_selection::playable_at(playableId);
    const auto moves = character ? character->get_sorted_alternate_move_list() : List<MetaGameConfigData::AlternateMoveWithEnum_s>();
    int32_t highest = -1;
    for (int32_t i = 0; !moves.is_null() && i < moves.Count(); ++i) highest = std::max(highest, moves[i].moveData->pointsToUnlock);
    return highest;
}

int32_t value_or_zero(const std::map<int32_t, int32_t>& map, int32_t key)
{
    // Uses `find` because the map is const and a missing character is normal: a custom run fills
    // none of the payload's maps.
    const auto found = map.find(key);
    return found == map.end() ? 0 : found->second;
}

}  // namespace

SurvivalResultScreen::SurvivalResultScreen()
{
    MetaGameGlobalState& state = *online::GlobalState();
    const auto* m = dynamic_cast<const GameMode::Survival*>(state.gameMode.get());
    // Checked before anything is recorded, so a wrong game mode leaves the save game untouched.
    if (!m) throw InvalidCastException("The survival result needs a survival run as the current game mode.");
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiSurvivalResults;
    mainMenuBackground = MainMenuBackgroundEnum::survivalBlur;
    screenTitle = text("SURVIVAL_OVER");
    // Only the master announces the menu in the shared state.
    if (shell().is_master()) state.set_MenuAndIncMenuId(std::make_shared<MetaGameGlobalState::Menu::SurvivalResult>());
    isCustom = m->isCustom;

    // This writes the save game and adds to the history, so a second screen built for the same run
    // would record it twice.
    survival_result_recording::Recorded recorded = survival_result_recording::record_run(*m, state.playerArray);
    payload = std::move(recorded.payload);
    result = recorded.result;
    isNewRecord = recorded.isNewRecord;
    rewardList = std::move(recorded.rewardList);

    if (isCustom) {
        screenSubTitle = String("");
    } else {
        const auto& runs = saveGame->survivalResultArray;
        // The run was just appended, so the history's length is its own number; a custom run is
        // not in the history and gets no subtitle.
        const int32_t number = std::max(runs.is_null() ? 0 : runs.Length(), 1);
        screenSubTitle = main_::get_string(String("RUNS_HISTORY_DATA"), String(std::to_string(number)),
                                           main_::get_date(survival_result_panel::start_date(result->startTime)));
    }
    aMenuAction = text("BTN_CONTINUE");
    bMenuAction = String();
}

bool SurvivalResultScreen::is_the_right_screen_corresponding_to_global_state_menu(
    const std::shared_ptr<MetaGameGlobalState::Menu>& menu)
{
    // A null menu gives a null cast and so counts as not matching.
    return dynamic_cast<const MetaGameGlobalState::Menu::SurvivalResult*>(menu.get()) != nullptr;
}

void SurvivalResultScreen::handle_input()
{
    const std::shared_ptr<GameScreen> self = shared_from_this();  // the exit step may remove it
    stepTime += 1;
    const bool onTop = get_ScreenManager().TopScreen().get() == this;
    // Select counts only while this screen is on top, so a press meant for a popup above it
    // doesn't advance the steps.
    if (onTop && step != StepsEnum::exit && is_just_pressed(ActionEnum::select)) {
        audio::post_event("Play_gui_selection");
        // Select during a filling bar skips the animation instead of the step: time jumps to just
        // before `barUnlocksFrame`, and the next tick can begin showing the unlocks. The running
        // sound is stopped by hand here.
        if (step == StepsEnum::bar && stepTime < BAR_DURATION) {
            audio::post_event("Stop_survival_completion_performance");
            stepTime = barUnlocksFrame - 1;
        } else {
            // Relies on the order of the `StepsEnum` values: the following value is the following
            // step. The test for `exit` above keeps it from running past that one.
            step = static_cast<StepsEnum>(static_cast<int32_t>(step) + 1);
            stepTime = 0;
        }
    }
    switch (step) {
    // Lasts a single tick. The bar then starts from 0, so its first tick sees `stepTime` 1, on
    // which its sound begins.
    case StepsEnum::rewards:
        push_rewards_and_new_enemies();
        step = StepsEnum::bar;
        stepTime = 0;
        break;
    case StepsEnum::bar: run_bar_step(); break;
    case StepsEnum::exit: run_exit_step(); break;
    case StepsEnum::normal:
    case StepsEnum::wait: break;
    }
    // Tests the step as the switch left it, so the list stops taking directions in the same tick
    // that the bar or exit begins.
    if (step == StepsEnum::normal || step == StepsEnum::wait)
        scroll.step(is_pressed(ActionEnum::menuUp), is_pressed(ActionEnum::menuDown));
    else
        scroll.coast();
}

void SurvivalResultScreen::push_rewards_and_new_enemies()
{
    for (const auto& reward : rewardList) {
        auto screen = std::make_shared<MoveUnlockScreen>();
        // Must be set before `update_gui`, which would otherwise lay the screen out for a move.
        screen->reward = reward;
        add_screen(screen);
        screen->update_gui();
        // Makes the bar step end in `wait`, so the player confirms once more before leaving.
        waitBeforeExit = true;
    }
    if (payload.newCharacterKilledPathList.empty()) return;
    auto popup = std::make_shared<NewEnemyPopup>(text("SURVIVAL_ENEMIES_UNLOCKED"), result, payload);
    add_screen(popup);
    popup->update_gui();
}

// Finds the next entry of the record, from `playerId` on, whose character deserves a bar, or -1.
// Skipped are characters already seen at an earlier index, those without moves, and those that
// were past their last unlock before the run: with a highest need of 50, a previous total of 60
// gets no bar.
int32_t SurvivalResultScreen::next_bar_player() const
{
    const int32_t count = result->playerArray.is_null() ? 0 : result->playerArray.Length();
    for (int32_t p = std::max(playerId, 0); p < count; ++p) {
        const int32_t character = result->playerArray[p].playableCharacterId;
        bool seen = false;
        for (int32_t q = 0; q < p && !seen; ++q) seen = result->playerArray[q].playableCharacterId == character;
        const int32_t highest = highest_unlock(character);
        if (seen || highest < 0 || value_or_zero(payload.previousProgressionByPlayableCharacterId, character) > highest)
            continue;
        return p;
    }
    return -1;
}

void SurvivalResultScreen::run_bar_step()
{
    const StepsEnum after = waitBeforeExit ? StepsEnum::wait : StepsEnum::exit;
    const int32_t count = result->playerArray.is_null() ? 0 : result->playerArray.Length();
    // Ends the step when the players are used up or the character received no share. A custom run
    // shares no points and so ends here.
    if (playerId >= count ||
        !payload.progressionByPlayableCharacterId.contains(result->playerArray[std::max(playerId, 0)].playableCharacterId)) {
        step = after;
        return;
    }
    const int32_t next = next_bar_player();
    if (next < 0) {
        step = after;
        return;
    }
    // Stored so that the following ticks find the same player again until the bar is done and
    // `playerId` moves on.
    playerId = next;
    waitBeforeExit = true;
    if (stepTime == 1) audio::post_event("Play_survival_completion_performance");
    if (stepTime == BAR_DURATION - 1) audio::post_event("Stop_survival_completion_performance");
    // The unlocks wait for the bar's time to pass and for any screen above this one to close.
    if (stepTime < barUnlocksFrame || get_ScreenManager().TopScreen().get() != this) return;
    const int32_t character = result->playerArray[playerId].playableCharacterId;
    const auto unlocked = payload.unlockedAlternateMoveListByPlayableCharacterId.find(character);
    // Can't wrap, since smaller times returned above. Time `barUnlocksFrame` picks the character's
    // first unlock, one tick later the second; past the end of the list the next player's turn
    // comes.
    const size_t shown = static_cast<size_t>(stepTime - barUnlocksFrame);
    if (unlocked != payload.unlockedAlternateMoveListByPlayableCharacterId.end() && shown < unlocked->second.size()) {
        auto screen = std::make_shared<MoveUnlockScreen>();
        screen->unlockedMove = unlocked->second[shown];
        screen->playableCharacterId = character;
        add_screen(screen);
        return;
    }
    // Restarting the time replays the bar and its sound for the next player.
    stepTime = 0;
    playerId += 1;
    if (playerId >= count) step = StepsEnum::wait;
}

void SurvivalResultScreen::run_exit_step()
{
    // The exit step runs every tick while waiting, but the shell is told only once and the button
    // labels are cleared once.
    if (!exitStarted) {
        exitStarted = true;
        shell().set_local_menu_finished();
        aMenuAction = String();
        bMenuAction = String();
        xMenuAction = String();
        waitingForOtherPlayers = true;
        audio::post_event("Play_gui_selection");
    }
    if (online::IsInLobby() && is_just_pressed(ActionEnum::pause))
        add_message_box_screen(text("QUIT_ONLINE_SESSION_PROMPT"), [] { reset_game(true, true, false, false); },
                               MessageBoxButtonsEnum::yesNo);
    // Only the master closes the screen, and in a lobby only after every player has finished the
    // menu.
    if (!shell().is_master() || (online::IsInLobby() && !shell().all_players_finished_menu())) return;
    remove_self();
    GameMode::Survival::reset_seed();
}

void SurvivalResultScreen::update_gui()
{
    GameScreen::update_gui();
    const GuiNodeInstance* root = guiInstance.get();
    survival_screens::set_hidden(root, "WaitingForOtherPlayers", !waitingForOtherPlayers);
    // Writes `scrollHeight`, which `scroll.step` and `scroll.coast` use as the range on the next
    // tick.
    survival_result_panel::update_encounter_panel(root, *result, &payload, scroll.listScroll, scroll.scrollHeight, false);
    // The run is already in the save game, so a new record is included in the best level and the
    // next reward is counted from it.
    const int32_t best = survival_screens::best_level();
    const int32_t next = survival_screens::next_reward_at(best);
    survival_screens::set_hidden(root, "BEST_SO_FAR", isNewRecord || isCustom);
    survival_screens::set_hidden(root, "NEW_BEST", isCustom || !isNewRecord);
    // A next level of -1 means no reward is left; the text below is still set, but its node stays
    // hidden.
    survival_screens::set_hidden(root, "NEXT_REWARD", isCustom || next == -1);
    survival_screens::set_hidden(root, "NEXT_REWARD_LABEL", isCustom || next == -1);
    survival_screens::set_text(root, "ALL_TIME_BEST", main_::get_string(String("SURVIVAL_LEVEL_W_NUMBER"), best));
    survival_screens::set_text(root, "NEXT_REWARD", main_::get_string(String("SURVIVAL_LEVEL_W_NUMBER"), next));
    show_bar();
}

void SurvivalResultScreen::show_bar()
{
    GuiNodeInstance* popup = survival_screens::node(guiInstance.get(), "PROGRESS_BAR_POPUP");
    // Set before the early return so that leaving the bar step hides the popup.
    if (popup) popup->_isHidden = step != StepsEnum::bar;
    const int32_t count = result->playerArray.is_null() ? 0 : result->playerArray.Length();
    if (step != StepsEnum::bar || playerId < 0 || playerId >= count) return;
    gui_context::playerId = playerId;
    const auto* spawner = popup ? popup->find_component<GuiNodeSpawnerInstance>() : nullptr;
    if (!spawner || !spawner->instance) return;
    const int32_t character = result->playerArray[playerId].playableCharacterId;
    const float t = std::min(static_cast<float>(stepTime) / static_cast<float>(BAR_DURATION), 1.0f);
    // Eases out, fast at first and slow at the end: halfway through, t = 0.5 gives 0.75. With 40
    // points before and a gain of 20 the bar then stands at 55, and it ends at 60.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    const int32_t previous = value_or_zero(payload.previousProgressionByPlayableCharacterId, character);
    const float value = eased * static_cast<float>(value_or_zero(payload.progressionByPlayableCharacterId, character)) +
                        static_cast<float>(previous);
    survival_screens::show_move_progress(spawner->instance.get(), character, value, previous, true);
}

}  // namespace program
