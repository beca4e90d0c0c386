// The survival sequencer's frame: timers, the dynamic events of the wave,
// the wait between events, one event, and the move to the next wave.
#include "gameplay/survival/survival_sequencer.h"

#include "core/utils_collections.h"
#include "core/utils_log.h"
#include "gameplay/game.h"
#include "gameplay/survival/survival_bonuses.h"
#include "platform/audio.h"
#include "schema/main_root_content.h"
#include "schema/survival/survival_run.h"

namespace {

void post_music_state(std::string_view state)
{
    if (game::has_view()) audio::set_music_manager_state(state, false, false);
}

bool is_boss_wave(const SurvivalWaveInstance& wave, const SurvivalConfigData& config)
{
    if (wave.waveId < 0 || wave.waveId >= utils::get_count(config.waveArray)) return false;
    const auto& data = config.waveArray[wave.waveId];
    return data && data->isBoss;
}

}  // namespace

void LevelState::update_survival()
{
    if (!game::get_SurvivalCampaign()) return;
    const std::shared_ptr<SurvivalLevel> level = game::get_SurvivalLevel();
    const std::shared_ptr<SurvivalConfigData> config = main_::get_SurvivalConfig();
    if (!level || !config) return;
    const std::shared_ptr<SurvivalWaveInstance> wave = game::get_SurvivalWave();
    if (wave && !game::is_in_survival_no_interaction_mode(true, false)) update_survival_dynamic_events(wave->dynamicEventList);

    if (survivalStartDecorAudioEventTimer > 0 && --survivalStartDecorAudioEventTimer == 0) {
        survivalFightMusicOnStateTimer = level->isBoss ? config->waitDurationBeforeMusicOnStateAfterSurvivalDecorBoss
                                                       : config->waitDurationBeforeMusicOnStateAfterSurvivalDecor;
        game::post_audio_event("start_survival_decor");
        post_music_state("survival_level_start");
    }
    if (survivalFightMusicOnStateTimer > 0 && --survivalFightMusicOnStateTimer == 0) post_music_state("survival_fight_music_on");
    if (survivalGlitchOnCharactersEndTimer > 0) --survivalGlitchOnCharactersEndTimer;
    if (survivalTransitionTimer > 0) {
        --survivalTransitionTimer;
        return;
    }
    if (!wave) {
        game::state->ask_transition_to_next_level();
        return;
    }
    const int32_t eventCount = wave->eventList.Count();
    // A boss wave ends with its final count and the two speed events: from
    // there on, a dead boss takes the rest of its wave with it.
    std::shared_ptr<CharacterData> lastBoss;
    if (is_boss_wave(*wave, *config) && survivalEventId >= eventCount - 3 && are_boss_dead(lastBoss, false))
        kill_all_enemies(false, Array<AssetRef_s<CharacterData>>::empty(), false);
    if (survivalEventId >= 0 && survivalEventId < eventCount)
        survival::handle_event({*this, *level, *wave, *config}, *wave->eventList[survivalEventId]);
    if (survivalEventId >= eventCount) {
        ++survivalWaveId;
        survivalEventId = 0;
        survivalDynamicEventId = 0;
        survivalDynamicEventTimer = 0;
        const std::shared_ptr<LevelData> data = levelDataRef.get();
        for (int32_t i = 0; data && i < utils::get_count(timelineInstanceArray) && i < utils::get_count(data->_timelineArray); ++i) {
            const auto& event = data->_timelineArray[i]->survivalEvent;
            if (event && event->deactivateAtWaveEnd) timelineInstanceArray[i].active = false;
        }
    }
}

void LevelState::update_survival_dynamic_events(const List<SurvivalDynamicEvent_s>& list)
{
    if (list.Count() == 0) return;
    SurvivalRun_s run;
    if (game::get_SurvivalRun(run) && run.isCustom && !run.customHazards) return;
    // The first entry, with its start delay, plays once a wave; the list
    // then wraps to its second entry.
    if (survivalDynamicEventId >= list.Count() || survivalDynamicEventId < 0) survivalDynamicEventId = 1 % list.Count();
    const SurvivalDynamicEvent_s entry = list[survivalDynamicEventId];
    if (++survivalDynamicEventTimer <= entry.waitDurationBefore) return;
    // An event whose timeline still plays is dropped, not delayed.
    bool playing = false;
    const std::shared_ptr<LevelData> data = levelDataRef.get();
    for (int32_t i = 0; data && i < utils::get_count(timelineInstanceArray) && i < utils::get_count(data->_timelineArray); ++i) {
        const auto& timeline = data->_timelineArray[i];
        if (timeline->survivalEvent && !timeline->survivalEvent->deactivateAtWaveEnd && timelineInstanceArray[i].active &&
            timelineInstanceArray[i].time < timeline->Duration())
            playing = true;
    }
    if (!playing) play_survival_event(entry.eventId);
    survivalDynamicEventTimer = 0;
    ++survivalDynamicEventId;
}

void LevelState::play_survival_event(int32_t eventId)
{
    const std::shared_ptr<LevelData> data = levelDataRef.get();
    const int32_t timelineId = data ? data->get_survival_dynamic_event_timeline_id(eventId) : -1;
    if (timelineId < 0 || timelineId >= utils::get_count(timelineInstanceArray)) return;
    TimelineInstance_s& timeline = timelineInstanceArray[timelineId];
    timeline.time = 0;
    timeline.loopCount = 0;
    timeline.active = true;
}

bool LevelState::survival_count_enemies(int32_t lesserOrEqualTo)
{
    survivalCountEnemiesFunction->reference = lesserOrEqualTo;
    FunctionContext_s context;
    survivalCountEnemiesFunction->execute(context);
    return context.result == FunctionResultEnum::positive;
}
