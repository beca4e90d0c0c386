#pragma once
// The run-time state of a level's objects, one small value record per object
// of a kind that has any, held by the level state in one array per kind
// (element i belongs to the object whose _globalTypeSpecificId is i; for
// zones, to the decor zone whose _globalIndex is i). Written only into game
// dumps, every member always; each is also a root of the type model. Main
// thread only, with the game state.

#include "core/record.h"

#include <cstdint>

// A camera, custom or character trigger.
struct TriggerInstance_s {
    bool triggered = false;  // the trigger has fired
    bool notActive = false;  // the trigger is switched off
};
KEX_STRUCT(TriggerInstance_s,
    KEX_FIELD(1, triggered),
    KEX_FIELD(2, notActive))

struct TimelineInstance_s {
    int32_t time = 0;       // frames
    bool active = false;
    int32_t loopCount = 0;  // restarts done so far
};
KEX_STRUCT(TimelineInstance_s,
    KEX_FIELD(1, time),
    KEX_FIELD(2, active),
    KEX_FIELD(3, loopCount))

struct CharacterSpawnerInstance_s {
    int32_t spawnCount = 0;  // characters spawned so far
};
KEX_STRUCT(CharacterSpawnerInstance_s,
    KEX_FIELD(1, spawnCount))

// A collision zone of the level's decor.
struct ZoneInstance_s {
    bool inactive = false;  // the level has switched the zone off
};
KEX_STRUCT(ZoneInstance_s,
    KEX_FIELD(1, inactive))

struct AiPositionInstance_s {
    int32_t invalidTimer = 0;  // frames left during which the position counts as invalid
};
KEX_STRUCT(AiPositionInstance_s,
    KEX_FIELD(1, invalidTimer))
