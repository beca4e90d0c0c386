// The survival sequencer's frame: timers, the dynamic events of the wave,
// the wait between events, one event, and the move to the next wave.
#include "gameplay/survival/survival_sequencer.h"

#include "core/utils_collections.h"
#include "gameplay/game.h"
#include "gameplay/survival/survival_facade.h"
#include "platform/audio.h"
#include "schema/main_root_content.h"
#include "schema/survival/survival_run.h"

namespace survival {
namespace {

// The music state is sent only when the game has a view; otherwise the call does nothing.
void post_music_state(std::string_view state)
{
    if (game::has_view()) audio::set_music_manager_state(state, false, false);
}

// waveId is an index into the configuration's waveArray. A wave whose id lies outside it counts as
// not a boss wave.
bool is_boss_wave(const SurvivalWaveInstance& wave, const SurvivalConfigData& config)
{
    if (wave.waveId < 0 || wave.waveId >= utils::get_count(config.waveArray)) return false;
    const auto& data = config.waveArray[wave.waveId];
    return data && data->isBoss;
}

// The level data's timelines that carry a survival event, with their run-time records.
template <class Visit>
void for_each_survival_timeline(LevelState& level, Visit visit)
{
    const std::shared_ptr<LevelData> data = level.levelDataRef.get();
    if (!data) return;
    // The authored timelines and their run-time records are paired by index, so the walk stops at
    // the shorter array.
    const int32_t count = std::min(utils::get_count(level.timelineInstanceArray), utils::get_count(data->_timelineArray));
    for (int32_t i = 0; i < count; ++i)
        if (data->_timelineArray[i]->survivalEvent) visit(*data->_timelineArray[i], level.timelineInstanceArray[i]);
}

}  // namespace

void update_survival(LevelState& level)
{
    if (!game::get_SurvivalCampaign()) return;
    const std::shared_ptr<SurvivalLevel> survivalLevel = game::get_SurvivalLevel();
    const std::shared_ptr<SurvivalConfigData> config = main_::get_SurvivalConfig();
    if (!survivalLevel || !config) return;
    const std::shared_ptr<SurvivalWaveInstance> wave = game::get_SurvivalWave();
    // This runs ahead of the transition check below, so the wave's dynamic events keep advancing
    // while survivalTransitionTimer holds back its main events.
    if (wave && !game::is_in_survival_no_interaction_mode(true, false))
        update_survival_dynamic_events(level, wave->dynamicEventList);

    // A timer at 0 is idle, and the action fires once, on the step from 1 to 0. The fight music
    // timer set here is tested later in the same call, so a configured wait of 1 posts both music
    // states in one call.
    if (level.survivalStartDecorAudioEventTimer > 0 && --level.survivalStartDecorAudioEventTimer == 0) {
        level.survivalFightMusicOnStateTimer = survivalLevel->isBoss
                                                   ? config->waitDurationBeforeMusicOnStateAfterSurvivalDecorBoss
                                                   : config->waitDurationBeforeMusicOnStateAfterSurvivalDecor;
        game::post_audio_event("start_survival_decor");
        post_music_state("survival_level_start");
    }
    if (level.survivalFightMusicOnStateTimer > 0 && --level.survivalFightMusicOnStateTimer == 0)
        post_music_state("survival_fight_music_on");
    if (level.survivalGlitchOnCharactersEndTimer > 0) --level.survivalGlitchOnCharactersEndTimer;
    // The call that brings the timer down to 0 returns too, so wave events resume on the call
    // after it.
    if (level.survivalTransitionTimer > 0) {
        --level.survivalTransitionTimer;
        return;
    }
    // Without a current wave there are no events left to handle, so the next level is asked for.
    if (!wave) {
        game::state->ask_transition_to_next_level();
        return;
    }
    const int32_t eventCount = wave->eventList.Count();
    // A boss wave ends with its final count and the two speed events: from
    // there on, a dead boss takes the rest of its wave with it.
    std::shared_ptr<CharacterData> lastBoss;
    // With 6 events the test holds from index 3, the final count, through the speed events at 4
    // and 5. Ahead of that, a dead boss does not clear the remaining enemies.
    if (is_boss_wave(*wave, *config) && level.survivalEventId >= eventCount - 3 && level.are_boss_dead(lastBoss, false))
        level.kill_all_enemies(false, Array<AssetRef_s<CharacterData>>::empty(), false);
    if (level.survivalEventId >= 0 && level.survivalEventId < eventCount)
        handle_event({level, *survivalLevel, *wave, *config}, *wave->eventList[level.survivalEventId]);
    // survivalEventId is read again after handle_event, so if it has moved past the last event the
    // wave closes in this same call. A wave without events closes at once.
    if (level.survivalEventId >= eventCount) {
        ++level.survivalWaveId;
        // Resetting the event index, the dynamic index and its timer together makes the next wave
        // start at its first event and at the first dynamic entry, with that entry's start delay.
        level.survivalEventId = 0;
        level.survivalDynamicEventId = 0;
        level.survivalDynamicEventTimer = 0;
        for_each_survival_timeline(level, [](const LevelObject::Timeline& timeline, TimelineInstance_s& instance) {
            if (timeline.survivalEvent->deactivateAtWaveEnd) instance.active = false;
        });
    }
}

// Plays at most one entry per call. Past the end, the index becomes 1 % Count: 1 for a list of 32
// entries, and 0 for a single entry, which then simply repeats.
void update_survival_dynamic_events(LevelState& level, const List<SurvivalDynamicEvent_s>& list)
{
    if (list.Count() == 0) return;
    SurvivalRun_s run;
    // A custom run with customHazards off plays no dynamic events, and its dynamic timer does not
    // advance either.
    if (game::get_SurvivalRun(run) && run.isCustom && !run.customHazards) return;
    // The first entry, with its start delay, plays once a wave; the list
    // then wraps to its second entry.
    if (level.survivalDynamicEventId >= list.Count() || level.survivalDynamicEventId < 0)
        level.survivalDynamicEventId = 1 % list.Count();
    const SurvivalDynamicEvent_s entry = list[level.survivalDynamicEventId];
    // The timer is raised before the comparison, so a wait of 0 lets the entry through on the
    // first call and a wait of 3 on the fourth.
    if (++level.survivalDynamicEventTimer <= entry.waitDurationBefore) return;
    // An event whose timeline still plays is dropped, not delayed.
    bool playing = false;
    // Timelines marked deactivateAtWaveEnd do not block a new event. Nor does one that is still
    // active but has reached its duration.
    for_each_survival_timeline(level, [&](const LevelObject::Timeline& timeline, const TimelineInstance_s& instance) {
        if (!timeline.survivalEvent->deactivateAtWaveEnd && instance.active && instance.time < timeline.Duration())
            playing = true;
    });
    if (!playing) play_survival_event(level, entry.eventId);
    // Timer and index move on whether or not the event was played; that is what drops a blocked
    // event.
    level.survivalDynamicEventTimer = 0;
    ++level.survivalDynamicEventId;
}

// Rewinds the timeline before activating it, so one that is already running starts over. An event
// without a timeline, or a level without data, changes nothing.
void play_survival_event(LevelState& level, int32_t eventId)
{
    const std::shared_ptr<LevelData> data = level.levelDataRef.get();
    const int32_t timelineId = data ? data->get_survival_dynamic_event_timeline_id(eventId) : -1;
    if (timelineId < 0 || timelineId >= utils::get_count(level.timelineInstanceArray)) return;
    TimelineInstance_s& timeline = level.timelineInstanceArray[timelineId];
    timeline.time = 0;
    timeline.loopCount = 0;
    timeline.active = true;
}

bool survival_count_enemies(LevelState& level, int32_t lesserOrEqualTo)
{
    // The limit is written into the level's own function object, so it must be set before execute
    // and stays there until the next call replaces it.
    level.survivalCountEnemiesFunction->reference = lesserOrEqualTo;
    FunctionContext_s context;
    level.survivalCountEnemiesFunction->execute(context);
    return context.result == FunctionResultEnum::positive;
}

}  // namespace survival
