/*
 * Keeps a cut-scene's time and copies what its tracks give at that time into nodes found from the
 * root of the tree. An update takes the time from the game's timer before the tracks are applied,
 * or advances its own clock after them, so that the own clock's first update still shows the
 * starting time. Both clocks share accumulatedTime, isPaused and isCutsceneFinished.
 */
#include "gui/gui_cutscene_instance.h"

#include "gameplay/game.h"
#include "gui/gui_context.h"
#include "gui/gui_cutscene_tracks.h"

#include <algorithm>

void GuiCutsceneInstance::Start()
{
    // inited is left alone: on a node not yet updated, the record's startPaused still decides
    // whether it plays.
    isPaused = false;
    accumulatedTime = 0.0f;
}

void GuiCutsceneInstance::update(const std::shared_ptr<GuiNodeData>& data, GuiNodeInstance* parent)
{
    GuiNodeInstance::update(data, parent);
    if (!_parent || _parent->_isHidden) return;
    const auto& cutscene = static_cast<const GuiCutsceneData&>(*_data);
    const bool ownClock = gui_context::gameScreen != nullptr || !game::state;
    if (!inited) {
        isPaused = cutscene.startPaused;
        inited = true;
    }
    // ownClock being false guarantees a game state, which follow_game_clock dereferences
    // unchecked.
    if (!ownClock && selfHandleTiming) follow_game_clock(cutscene);
    apply_tracks(cutscene, *_parent->find_root());
    if (ownClock && selfHandleTiming && !isPaused) advance_own_clock(cutscene);
}

void GuiCutsceneInstance::follow_game_clock(const GuiCutsceneData& data)
{
    // The time is worked out afresh from the timer on each call, so isPaused does not hold it on
    // this clock.
    isCutsceneFinished = false;
    const int32_t d = data.cutsceneGlobalDuration;
    // A cut-scene of no length holds its start instead of taking a remainder by 0.
    if (d <= 0) {
        accumulatedTime = 0.0f;
        if (!data.loop) {
            isCutsceneFinished = true;
            isPaused = true;
        }
        return;
    }
    // The timer counts down: with a duration of 120 and 90 left, e is 30, or half a second.
    int32_t e = d - game::state->currentCutsceneTimer;
    if (e >= d) {
        if (data.loop) {
            // A timer at -10 gives 130, which wraps to frame 10.
            e %= d;
        } else {
            e = d - 1;
            isCutsceneFinished = true;
            isPaused = true;
        }
    }
    accumulatedTime = static_cast<float>(e) * cutsceneFrameDuration;
}

void GuiCutsceneInstance::advance_own_clock(const GuiCutsceneData& data)
{
    isCutsceneFinished = false;
    const int32_t d = data.cutsceneGlobalDuration;
    accumulatedTime += cutsceneFrameDuration;
    if (accumulatedTime > static_cast<float>(d) * cutsceneFrameDuration) {
        if (data.loop) {
            accumulatedTime = 0.0f;
        } else {
            // The max keeps a duration of 0 from giving a negative time.
            accumulatedTime = static_cast<float>(std::max(d - 1, 0)) * cutsceneFrameDuration;
            isCutsceneFinished = true;
            isPaused = true;
        }
    }
}

void GuiCutsceneInstance::apply_tracks(const GuiCutsceneData& data, GuiNodeInstance& root) const
{
    if (data.cutsceneTrackArray.is_null()) return;
    for (const auto& track : data.cutsceneTrackArray) {
        if (!track) continue;
        GuiNodeInstance* target = root.find_node_in_children(track->targetGui.view_or_empty());
        if (!target) continue;
        const CutsceneTrackValues values = evaluate_track(*track, accumulatedTime);
        target->_posOffset = values.positionOffset;
        target->_overrideColor = true;
        target->_color = values.color;
        target->_scale = values.scale;
        target->_time = values.cursor;
    }
}
