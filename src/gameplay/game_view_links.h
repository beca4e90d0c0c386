#pragma once
// GameViewLinks: what the simulation tells the gameplay view, as one table of
// plain function pointers. The view lives above the simulation, so the
// program installs the real table at start-up; the default is a game with no
// view, which is what every quiet step sees too (game::has_view asks both).
//
// Threads: installed once on the main thread before any game runs; the
// calls run on the thread stepping the game, only in non-quiet steps.

#include "core/fix.h"
#include "schema/ui_event_type_enum.h"

class PhysicalObjectBase;

struct GameViewLinks {
    // Whether a gameplay view is installed.
    bool (*viewInstalled)() = [] { return false; };
    // An object's life changed by `amount` (negative for a loss).
    void (*onObjectLifeChange)(PhysicalObjectBase& object, Fix amount, UiEventTypeEnum eventType,
                               PhysicalObjectBase* source) = [](PhysicalObjectBase&, Fix, UiEventTypeEnum,
                                                                PhysicalObjectBase*) {};
    void (*onBonusLevelStart)() = [] {};
    void (*onBackFromBonusLevel)() = [] {};
    void (*playSwoosh)(bool reverse) = [](bool) {};
};

namespace game_view_links {

const GameViewLinks& get();
// Start-up only, on the main thread, before any game runs.
void install(const GameViewLinks& links);

}  // namespace game_view_links
