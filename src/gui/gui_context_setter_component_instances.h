#pragma once
// The run-time kinds that write the binding context for the node's later
// components, its children and everything updated after it in the pass:
// a boss of a double boss bar (put back after the node's children, the one
// kind that restores; on a leaf the restore never runs), the last enemy the
// context's player hit (for `displayDuration` seconds of HUD time; bosses
// only in free training), a fixed player id, a player's slot, the shown
// leaderboard (first update only), one leaderboard entry and the
// alternative-move sub-menu of the character selection.
//
// Main thread only; nothing allocates beyond the leaderboard's texts.

#include "core/record.h"
#include "gui/gui_component_instance.h"
#include "schema/gui/gui_placement_components.h"

#include <cstdint>

class Character;

class GuiSetCharacterToLastHitInstance : public GuiComponentInstanceBase<GuiSetCharacterToLastHitData> {
public:
    // Seconds of display left.
    float displayTime = 0.0f;
    uint32_t enemyUid = 0;

protected:
    void internal_update(const GuiSetCharacterToLastHitData& data) override;
};
KEX_SUBCLASS(GuiSetCharacterToLastHitInstance, GuiComponentInstanceBase<GuiSetCharacterToLastHitData>, 10)

class GuiSetPlayerSlotContextInstance : public GuiComponentInstanceBase<GuiSetPlayerSlotContextData> {
protected:
    void internal_update(const GuiSetPlayerSlotContextData& data) override;
};
KEX_SUBCLASS(GuiSetPlayerSlotContextInstance, GuiComponentInstanceBase<GuiSetPlayerSlotContextData>, 53)

class GuiSetLeaderboardContextInstance : public GuiComponentInstanceBase<GuiSetLeaderboardContextData> {
public:
    bool firstUpdate = true;

protected:
    void internal_update(const GuiSetLeaderboardContextData& data) override;
};
KEX_SUBCLASS(GuiSetLeaderboardContextInstance, GuiComponentInstanceBase<GuiSetLeaderboardContextData>, 55)

class GuiSetLeaderboardEntryInfoInstance : public GuiComponentInstanceBase<GuiSetLeaderboardEntryInfoData> {
protected:
    void internal_update(const GuiSetLeaderboardEntryInfoData& data) override;
};
KEX_SUBCLASS(GuiSetLeaderboardEntryInfoInstance, GuiComponentInstanceBase<GuiSetLeaderboardEntryInfoData>, 56)

class GuiSetControllerInstance : public GuiComponentInstanceBase<GuiSetControllerData> {
protected:
    void internal_update(const GuiSetControllerData& data) override;
};
KEX_SUBCLASS(GuiSetControllerInstance, GuiComponentInstanceBase<GuiSetControllerData>, 82)

class GuiSetCharacterToBossInstance : public GuiComponentInstanceBase<GuiSetCharacterToBossData> {
public:
    // The context's character before this component's update.
    Character* _prevCharacter = nullptr;

protected:
    void internal_update(const GuiSetCharacterToBossData& data) override;
    void internal_after_container_children_update(const GuiSetCharacterToBossData& data) override;
};
KEX_SUBCLASS(GuiSetCharacterToBossInstance, GuiComponentInstanceBase<GuiSetCharacterToBossData>, 87)

class GuiSetMenuEntryToSubMenuEntryInstance : public GuiComponentInstanceBase<GuiSetMenuEntryToSubMenuEntryData> {
public:
    // The last decision on the node's visibility.
    bool wasHidden = true;

protected:
    void internal_update(const GuiSetMenuEntryToSubMenuEntryData& data) override;
};
KEX_SUBCLASS(GuiSetMenuEntryToSubMenuEntryInstance, GuiComponentInstanceBase<GuiSetMenuEntryToSubMenuEntryData>, 93)
