#pragma once
// game_condition_extensions: whether an unlock condition of the
// configuration is met, and the localised text a menu shows beside an entry
// it keeps locked. Conditions read the save game, the survival statistics,
// the settings and the current game mode; they change nothing (except that
// the story-stage check keeps its result-id prefixes).
//
// Data that cannot be honoured locks: a story slot or pad outside the saved
// or configured arrays, a survival reward id that names no reward.
//
// Main thread only.

#include "core/string.h"
#include "schema/game_condition.h"

#include <memory>

namespace game_condition_extensions {

// True for a missing condition (nothing configured is unlocked).
bool evaluate(const std::shared_ptr<GameCondition>& condition);
// The reason shown for a condition that evaluated false; none when its kind
// has none.
String get_locked_reason(const GameCondition& condition);

}  // namespace game_condition_extensions
