#pragma once
// The survival wave sequencer's shared pieces: the event handlers that
// LevelState::update_survival dispatches to (one event a frame), and what
// the level objects call when a player takes a bonus. All run inside the
// step, on the stepping thread, with the level's game current; sounds and
// music only with a view.

#include "gameplay/level_state.h"
#include "schema/survival/survival_campaign.h"
#include "schema/survival/survival_config_data.h"

namespace survival {

// What a handler works on: the level state, the generated level and wave,
// and the configuration.
struct SequencerFrame {
    LevelState& levelState;
    const SurvivalLevel& level;
    const SurvivalWaveInstance& wave;
    const SurvivalConfigData& config;

    // The event is done; the next one comes `wait` frames later.
    void done(int32_t wait) const
    {
        ++levelState.survivalEventId;
        levelState.survivalTransitionTimer = wait;
    }
};

// The frame's pass over the survival level's events (idle outside survival
// and without a campaign); the level update calls it through its links.
void update_survival(LevelState& level);
// The dynamic-event pass over one wave's list.
void update_survival_dynamic_events(LevelState& level, const List<SurvivalDynamicEvent_s>& list);
// Starts the timeline carrying survival event `eventId`; none: nothing.
void play_survival_event(LevelState& level, int32_t eventId);
// Whether the living enemies, counted with the enemy multiplier, are at
// most `lesserOrEqualTo`.
bool survival_count_enemies(LevelState& level, int32_t lesserOrEqualTo);
// A player took the portal: allies keep their weapons, the level moves past
// the bonus wave and waits for the transition.
void on_portal_selected(LevelState& level);

void handle_event(const SequencerFrame& frame, SurvivalEventInstance& event);
// The bonus wave's two spawning events.
void spawn_bonus_dispensers(const SequencerFrame& frame, const SEvInstSpawnBonusTvs& event);
void spawn_portal(const SequencerFrame& frame);
// A player took a dispenser's bonus: the sequencer goes on to its next event
// (past its wait for the bonus) and the portal comes
// waitDurationBeforeSpawnPortal frames later.
void on_bonus_taken(LevelState& levelState);

}  // namespace survival
