#pragma once
// GuiCutsceneInstance: the run-time cut-scene node. Every update it
// evaluates each track of its record at the current time (the two keys
// around it, blended with the earlier key's curve; before the first key a
// property keeps its initial value: no offset, white, scale 1, cursor 0) and
// writes all four values into the track's target node, found by name from
// the top of the tree. The values are worked out per update and never
// written into the shared record, so several trees can show one asset.
//
// Clocks: on a screen, or without a running game, the cut-scene keeps its
// own clock (1/60 s per update, after the tracks are applied); in a running
// game's HUD it follows the game state's currentCutsceneTimer. A
// non-looping cut-scene ends paused on its last frame with
// isCutsceneFinished set; a looping one starts again at 0. A duration of 0
// or less holds time 0 and, not looping, counts as finished. A cut-scene
// under a hidden parent, or without a parent, neither advances nor drives
// its targets. An owner may clear selfHandleTiming and write
// accumulatedTime itself.
//
// Draws nothing; its size is (1, 1). Main thread only; allocates nothing.

#include "core/record.h"
#include "gui/gui_node_instance.h"
#include "schema/gui/gui_cutscene_data.h"

class GuiCutsceneInstance : public GuiNodeInstance {
public:
    bool isCutsceneFinished = false;
    // The current time in seconds.
    float accumulatedTime = 0.0f;
    bool isPaused = false;
    bool selfHandleTiming = true;
    // The record's startPaused has been applied.
    bool inited = false;

    Vec2 LocalSize() const override { return {1.0f, 1.0f}; }
    void update(const std::shared_ptr<GuiNodeData>& data, GuiNodeInstance* parent) override;
    // Plays from time 0.
    void Start();

protected:
    bool shows(const GuiNodeData& data) const override { return shows_kind<GuiCutsceneData>(data); }

private:
    void follow_game_clock(const GuiCutsceneData& data);
    void advance_own_clock(const GuiCutsceneData& data);
    void apply_tracks(const GuiCutsceneData& data, GuiNodeInstance& root) const;
};
KEX_SUBCLASS(GuiCutsceneInstance, GuiNodeInstance, 16)
