/*
 * Holds the one table of level hooks that callers reach through get() and start-up replaces
 * through install(). Until then its sizing hook gives each run-time array as many entries as the
 * level data has objects.
 */
#include "gameplay/level_links.h"

#include "gameplay/level_state.h"
#include "schema/decor_data.h"
#include "schema/level_data.h"

namespace {

template <class Instance, class Objects>
Array<Instance> sized_like(const Objects& objects)
{
    // A null data array counts as empty, since Length() is asked only of a real one.
    return Array<Instance>(objects.is_null() ? 0 : objects.Length());
}

void size_instance_arrays(LevelState& level)
{
    const std::shared_ptr<LevelData> data = level.levelDataRef.get();
    // Without level data the arrays keep their present sizes.
    if (!data) return;
    level.cameraTriggerInstanceArray = sized_like<TriggerInstance_s>(data->_cameraTriggerArray);
    level.customTriggerInstanceArray = sized_like<TriggerInstance_s>(data->_customTriggerArray);
    level.characterTriggerInstanceArray = sized_like<TriggerInstance_s>(data->_characterTriggerArray);
    level.characterSpawnerInstanceArray = sized_like<CharacterSpawnerInstance_s>(data->_characterSpawnerArray);
    level.timelineInstanceArray = sized_like<TimelineInstance_s>(data->_timelineArray);
    level.aiPositionInstanceArray = sized_like<AiPositionInstance_s>(data->_aiPositionArray);
    const std::shared_ptr<DecorData> decor = data->decorDataRef.get();
    // Zones belong to the decor, so a level without one gets zero entries.
    level.zoneInstanceArray = decor ? sized_like<ZoneInstance_s>(decor->_zoneArray) : Array<ZoneInstance_s>(0);
}

LevelLinks installed;

}  // namespace

LevelLinks::LevelLinks() : update_instance_arrays(size_instance_arrays) {}

namespace level_links {

const LevelLinks& get() { return installed; }
// Copies over the table in place, so references from get() see the new hooks.
void install(const LevelLinks& links) { installed = links; }

}  // namespace level_links
