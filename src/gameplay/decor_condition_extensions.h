#pragma once
// The decor's conditions and zone activity against the game running on this
// thread: the decor state step, the top level's tags and its zone records.
// No game state makes every condition true; no level makes every zone
// active. Reads only; allocates nothing.

#include "schema/decor/decor_condition.h"
#include "schema/decor/decor_object.h"

#include <span>

class LevelState;

namespace decor_condition_extensions {

bool evaluate(DecorCondition* condition);
inline bool evaluate(const std::shared_ptr<DecorCondition>& condition) { return evaluate(condition.get()); }
// A zone's IsActive.
bool is_active(const DecorObject::Zone& zone);
// The top level's zone records (empty without a level).
std::span<const ZoneInstance_s> zone_instances();
// `level`'s zone records (empty without one), for a caller holding the level.
std::span<const ZoneInstance_s> zone_instances(const LevelState* level);

}  // namespace decor_condition_extensions
