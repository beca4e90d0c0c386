// The stage summary on screen: the step machine that reveals the payload
// one part after another, the waiting for every player's continue, and the
// screen's GUI and client-follow answers.
#include "_VuvoViduVer/MetaGame/results/stage_summary_screen.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/screens/menu_destination_screens.h"
#include "_VuvoViduVer/MetaGame/menus/menu_feedback.h"
#include "_VuvoViduVer/MetaGame/results/pack_unlock_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "core/exact_cast.h"
#include "core/float_math.h"
#include "gui/gui_cutscene_instance.h"
#include "gui/gui_node_instance.h"
#include "platform/audio.h"
#include "platform/main_text.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"

#include <limits>
#include <typeinfo>

namespace program {

namespace {

using Campaign = GameMode::ChallengeOrCampaign;
using StepEnum = StageSummaryScreen::StepEnum;

// Share of the remaining distance that animate_score covers in one call. After 60 calls 0.9655^60,
// about 12 percent, is still missing, so each animated step must write the exact target when it
// ends.
constexpr float easing = 0.0345f;
// A negative timer is a pause: handle_input counts it up but runs no step until it is above 0, so
// -30 gives 30 idle frames and the next step starts at timer 1.
constexpr int32_t pauseAfterFullStep = -30;
// The totalRank value that gets its own feedback in the rank step; other ranks from 0 up share
// one.
constexpr int32_t rankS = 4;

// The text keys, made once: a key made each frame would allocate.
struct TextKeys {
    String continueLabel{"BTN_CONTINUE"};
    String hiScoresLabel{"BTN_HI_SCORES"};
    String changePlayersLabel{"BTN_CHANGE_PLAYERS"};
    String quitPrompt{"QUIT_ONLINE_SESSION_PROMPT"};
};

const TextKeys& keys()
{
    static const TextKeys textKeys;
    return textKeys;
}

// Null when there is no game mode or it is of another kind. The mode is looked up anew on each
// call, so callers test the result before using it.
Campaign* campaign()
{
    return dynamic_cast<Campaign*>(online::GlobalState()->gameMode.get());
}

// Relies on the StepEnum values being consecutive. There is no upper check, so it must not be
// called with finished, the last value.
StepEnum next(StepEnum step)
{
    return static_cast<StepEnum>(static_cast<int32_t>(step) + 1);
}

// The story's change-players choice: before the last story stage, on the master.
bool offers_player_change(const Campaign& m)
{
    // Tier 0 is the tier whose stages are counted below, so a story run on another tier gets no
    // offer.
    if (m.mode != Campaign::ModeEnum::story || m.tierId != 0 || !online::IsMaster()) return false;
    const auto& tiers = main_::get_MetaGameConfig()->challengeTierArray;
    if (tiers.is_null() || tiers.Length() == 0 || !tiers[0] || tiers[0]->stageArray.is_null()) return false;
    // With five stages, ids 0 to 3 get the offer and id 4, the last, does not.
    return m.stageId < tiers[0]->stageArray.Length() - 1;
}

}  // namespace

StageSummaryScreen::StageSummaryScreen()
{
    audio::set_music_manager_state("Level_stage_cleared", true, true);
    audio::post_event("menu_stage_result");
    // No value of timer / 6 in a running step equals -1, so the first animated frame makes its
    // sound.
    animateSoundPlayedTime = -1;
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiStageResult;
    clear_menu_actions();
    compute();
}

bool StageSummaryScreen::is_the_right_screen_corresponding_to_global_state_menu(
    const std::shared_ptr<MetaGameGlobalState::Menu>& menu)
{
    // A null menu also answers false, because a dynamic_cast of null gives null.
    return dynamic_cast<const MetaGameGlobalState::Menu::StageSummary*>(menu.get()) != nullptr;
}

void StageSummaryScreen::clear_menu_actions()
{
    aMenuAction = String();
    xMenuAction = String();
    yMenuAction = String();
}

bool StageSummaryScreen::select_just_pressed() const
{
    return is_just_pressed(ActionEnum::select);
}

void StageSummaryScreen::step_sound()
{
    play_menu_feedback(&GlobalAssetsData::menuResultStep);
}

// Ends the current step once timer has reached duration or select is pressed, and moves on by
// exactly one step. It returns true only in that one frame, which is where callers write their
// final values. A press during the pause between steps does not count, as no step runs then.
bool StageSummaryScreen::timer_or_input_check(int32_t duration)
{
    if (timer < duration && !select_just_pressed()) return false;
    // A skipped step passes at once to the next one, which sees timer 1 on the following frame. A
    // step that ran its full time is followed by the pause first. Either way the next step gets to
    // see timer 1, on which several steps hang their one-time reveal.
    timer = timer < duration ? 0 : pauseAfterFullStep;
    currentStep = next(currentStep);
    return true;
}

// Same check, but also snaps value to target when the step ends, which removes what easing left
// over or reveals a number that was not animated.
bool StageSummaryScreen::timer_or_input_check(int32_t duration, float& value, float target)
{
    if (!timer_or_input_check(duration)) return false;
    value = target;
    return true;
}

// Moves value a fixed share of the way to target, fast at first and slower near the end. From -1
// toward 100 the first call gives -1 + 101 * 0.0345, about 2.48. The target itself is not reached
// by easing, so the caller has to set it.
void StageSummaryScreen::animate_score(float& value, float target)
{
    value += (target - value) * easing;
    // The quotient changes every six frames: timer 12 to 17 all give 2. Storing it also means that
    // several values animated in the same frame, such as those of all players, make one sound and
    // not one each.
    if (timer / 6 != animateSoundPlayedTime) {
        play_menu_feedback(&GlobalAssetsData::menuResultRise);
        animateSoundPlayedTime = timer / 6;
    }
}

void StageSummaryScreen::update_gui()
{
    GameScreen::update_gui();
    if (GuiNodeInstance* waiting = find_gui_node("WaitingForOtherPlayers")) waiting->_isHidden = !waitingForOtherPlayers;
}

void StageSummaryScreen::handle_input()
{
    // Without this reference remove_self could destroy the object while its own method is still
    // running.
    const std::shared_ptr<GameScreen> self = shared_from_this();  // the last step may remove it
    timer += 1;
    if (timer > 0) run_step();
    // Tested after run_step, so a continue pressed in this frame is already recorded. On other
    // machines this method does not close the screen, even when their own player has finished.
    if (online::IsMaster() && waitingForOtherPlayers && shell().all_players_finished_menu()) {
        remove_self();
        if (Campaign* m = campaign()) m->on_next();
    }
}

void StageSummaryScreen::run_step()
{
    // The same index means the same player in both lists. The loops run to the count of the final
    // list, so the shown list must hold at least as many entries.
    auto& shown = displayedPayload.playerResultList;
    const auto& final = payload.playerResultList;
    const int32_t players = final.Count();
    switch (currentStep) {
    case StepEnum::introAndTime:
        // The total time appears at the end of this step, after 30 frames or on select, and not at
        // its start.
        if (timer_or_input_check(30, displayedPayload.totalTime, payload.totalTime)) step_sound();
        return;
    case StepEnum::timeBonus:
        // The time bonus keeps its unrevealed value here, since an arcade stage before the last
        // one skips this part.
        if (isArcadeNotLastStage) {
            currentStep = next(currentStep);
            return;
        }
        // Written once at the start; the rest of the step only holds the number on screen for 30
        // frames.
        if (timer == 1) {
            step_sound();
            for (int32_t k = 0; k < players; ++k) shown[k]->timeBonus = final[k]->timeBonus;
        }
        timer_or_input_check(30);
        return;
    case StepEnum::lifeBonus:
        for (int32_t k = 0; k < players; ++k) {
            animate_score(shown[k]->lifeBonus, final[k]->lifeBonus);
            animate_score(shown[k]->life, final[k]->life);
            animate_score(shown[k]->continues, final[k]->continues);
        }
        // Replaces the eased values with the exact ones. noDamage is not animated, so it appears
        // only now.
        if (timer_or_input_check(60)) {
            for (int32_t k = 0; k < players; ++k) {
                shown[k]->lifeBonus = final[k]->lifeBonus;
                shown[k]->life = final[k]->life;
                shown[k]->continues = final[k]->continues;
                shown[k]->noDamage = final[k]->noDamage;
            }
            step_sound();
        }
        return;
    case StepEnum::starBonus: {
        bool anyStarBonus = false;
        for (int32_t k = 0; k < players; ++k) anyStarBonus = anyStarBonus || final[k]->starBonus != 0;
        // If no player earned a star bonus there is nothing to count up. The bonus is still set to
        // 0, which shows as a revealed number, while the star counts are left as they were.
        if (!anyStarBonus) {
            for (int32_t k = 0; k < players; ++k) shown[k]->starBonus = 0;
            currentStep = next(currentStep);
            return;
        }
        for (int32_t k = 0; k < players; ++k) {
            animate_score(shown[k]->starBonus, final[k]->starBonus);
            animate_score(shown[k]->stars, final[k]->stars);
        }
        if (timer_or_input_check(60)) {
            for (int32_t k = 0; k < players; ++k) {
                shown[k]->starBonus = final[k]->starBonus;
                shown[k]->stars = final[k]->stars;
            }
            step_sound();
        }
        return;
    }
    case StepEnum::playerNewLife:
        run_new_life_step();
        return;
    case StepEnum::playerScore:
        if (timer == 1 && isArcadeNotLastStage) step_sound();
        for (int32_t k = 0; k < players; ++k) {
            // Placings are revealed from the last to the first, one per pass. Players who share a
            // placing match in the same pass and appear together.
            if (final[k]->rankAmongPlayers != static_cast<float>(currentPlayerScoreRank)) continue;
            shown[k]->rankAmongPlayers = final[k]->rankAmongPlayers;
            shown[k]->score = final[k]->score;
        }
        // A duration of 0 is met at once, so each pass takes one frame and is followed by the
        // 30-frame pause. Select cannot shorten it.
        timer_or_input_check(0);
        if (currentPlayerScoreRank > 0) step_sound();
        // The check above has already moved on to totalScore; this puts the step back while better
        // placings remain. Starting at 3, the passes show 3, 2 and 1, and after 1 the step stays
        // at totalScore. A start of 0 makes a single silent pass.
        if (currentPlayerScoreRank > 1) {
            currentPlayerScoreRank -= 1;
            currentStep = StepEnum::playerScore;
        }
        return;
    case StepEnum::totalScore:
        if (timer == 1) {
            step_sound();
            displayedPayload.scoreMultiplier = payload.scoreMultiplier;
            displayedPayload.totalScore = payload.totalScore;
        }
        timer_or_input_check(30);
        return;
    case StepEnum::rank:
        if (timer == 1) {
            // A negative rank means no rank to announce: neither sound nor cut-scene plays, but
            // the value is still copied and the step keeps its 60 frames.
            if (payload.totalRank >= 0) {
                play_menu_feedback(payload.totalRank == rankS ? &GlobalAssetsData::menuResultRankS : &GlobalAssetsData::menuResultRank);
                // The rank's reveal is the layout's first cut-scene, played from its start.
                if (auto* reveal = guiInstance ? guiInstance->find_instance_in_children<GuiCutsceneInstance>() : nullptr)
                    reveal->Start();
            }
            displayedPayload.totalRank = payload.totalRank;
        }
        timer_or_input_check(60);
        return;
    case StepEnum::xpUp:
        run_xp_step();
        return;
    case StepEnum::xpUpWait:
        aMenuAction = main_::get_string(keys().continueLabel);
        // The timer will not get this far in practice, so only select ends the wait.
        timer_or_input_check(std::numeric_limits<int32_t>::max());
        return;
    case StepEnum::unlock:
        open_unlocked_pack();
        // Set in the same frame in which the pack screen is added, so the pack is opened only
        // once.
        currentStep = StepEnum::finished;
        return;
    case StepEnum::finished:
        run_finished_step();
        return;
    }
}

void StageSummaryScreen::run_new_life_step()
{
    auto& shown = displayedPayload.playerResultList;
    const auto& final = payload.playerResultList;
    const int32_t players = final.Count();
    // Extra continues are shown only between arcade stages; in other runs this step passes
    // straight on.
    if (!isArcadeNotLastStage) {
        currentStep = next(currentStep);
        return;
    }
    if (timer == 1) {
        bool anyGained = false;
        for (int32_t k = 0; k < players; ++k) {
            shown[k]->score = final[k]->score;
            anyGained = anyGained || final[k]->extraContinuesGained > 0;
        }
        // With no continue gained by any player, the scores are shown and the 60 frames of
        // counting are dropped.
        if (!anyGained) {
            currentStep = next(currentStep);
            return;
        }
    }
    for (int32_t k = 0; k < players; ++k) {
        // A whole continue is announced when the rounded-up count changes. Going from 2 to 3, the
        // first call gives 2.0345, which rounds up to 3, so the sound comes at the start of the
        // climb and not at its end.
        const float before = float_math::ceil(shown[k]->continues);
        animate_score(shown[k]->continues, final[k]->continues + final[k]->extraContinuesGained);
        if (float_math::ceil(shown[k]->continues) != before) {
            play_menu_feedback(&GlobalAssetsData::extraContinueFeedback);
            shown[k]->displayExtraContinue = true;
        }
    }
    if (timer_or_input_check(60)) {
        for (int32_t k = 0; k < players; ++k) {
            // Back to the unrevealed value, so the continues leave the screen before the placings
            // are shown.
            shown[k]->continues = -1;
            shown[k]->displayExtraContinue = false;
        }
    }
}

void StageSummaryScreen::run_xp_step()
{
    // The three experience parts appear at frames 10, 20 and 30. The exact comparisons work
    // because timer rises by one per frame and nothing in this step resets it before frame 61.
    if (timer == 10) {
        displayedPayload.xpBonusScore = payload.xpBonusScore;
        step_sound();
    }
    if (timer == 20) {
        displayedPayload.xpBonusNewRank = payload.xpBonusNewRank;
        displayedPayload.xpBonusNewRankList = payload.xpBonusNewRankList;
    }
    if (timer == 30) {
        displayedPayload.xpBonusNewCharacter = payload.xpBonusNewCharacter;
        displayedPayload.xpBonusNewCharacterId = payload.xpBonusNewCharacterId;
    }
    // Select is ignored up to here, so all parts have been shown before the player can skip the
    // climb.
    if (timer <= 60) return;
    // The previous experience plus the three gains. The displayed previousXp is what climbs to
    // this sum, so it ends as the new total.
    const float target = payload.previousXp + static_cast<float>(payload.xpBonusScore) +
                         static_cast<float>(payload.xpBonusNewRank) + static_cast<float>(payload.xpBonusNewCharacter);
    animate_score(displayedPayload.previousXp, target);
    // Must be read before the check below, which resets timer.
    const bool bySelect = timer < 180;
    if (!timer_or_input_check(180, displayedPayload.previousXp, target)) return;
    step_sound();
    // A press during the climb already counts as continue, so xpUpWait is passed over. If the
    // climb ran its full 180 frames, the step stays at xpUpWait and asks for a press.
    if (bySelect) currentStep = StepEnum::unlock;
}

void StageSummaryScreen::open_unlocked_pack()
{
    const auto& packs = main_::get_MetaGameConfig()->unlockablePackArray;
    const int32_t lastPack = packs.is_null() ? -1 : packs.Length() - 1;
    // The last pack is recorded without its announcement.
    if (payload.unlockedPackId == -1 || payload.unlockedPackId == lastPack) return;
    audio::post_event("gui_character_unlock");
    add_screen(std::make_shared<PackUnlockScreen>(payload.unlockedPackId));
}

void StageSummaryScreen::run_finished_step()
{
    Campaign* m = campaign();
    if (!waitingForOtherPlayers) {
        aMenuAction = main_::get_string(keys().continueLabel);
        xMenuAction = main_::get_string(keys().hiScoresLabel);
        const bool changeOffered = m && offers_player_change(*m);
        if (changeOffered) yMenuAction = main_::get_string(keys().changePlayersLabel);
        const bool changePlayers = changeOffered && is_just_pressed(ActionEnum::option2);
        // Both ways of leaving report this player as finished; after that the labels are gone and
        // further presses of select, option1 or option2 do nothing.
        if (select_just_pressed() || changePlayers) {
            shell().set_local_menu_finished();
            clear_menu_actions();
            waitingForOtherPlayers = true;
            // m is not null here, because changePlayers needs changeOffered, which tests it.
            if (changePlayers) m->storyAskedChangePlayers = true;
        } else if (is_just_pressed(ActionEnum::option1) && m) {
            auto board = std::make_shared<LeaderboardScreen>(m->mode, m->tierId, m->stageId, m->difficultyId);
            add_screen(board);
        }
        return;
    }
    // While waiting, the one choice left is to quit, and only in a lobby, where others may keep
    // this player waiting.
    if (online::IsInLobby() && is_just_pressed(ActionEnum::pause))
        add_message_box_screen(main_::get_string(keys().quitPrompt),
                               [] { reset_game(true, true, false, false); }, MessageBoxButtonsEnum::yesNo);
}

// The displayed payload of the first stage summary on the main-menu stack.
const StageSummaryScreen::Payload* get_StageSummaryScreenPayload()
{
    // The HUD's values ask this many times a frame during a fight: the class
    // is final, so its type alone answers, without a cast's walk over every
    // screen's bases.
    for (const auto& screen : mainMenu.screenList)
        if (const auto* summary = exact_cast<const StageSummaryScreen>(screen.get())) return &summary->displayedPayload;
    return nullptr;
}

}  // namespace program
