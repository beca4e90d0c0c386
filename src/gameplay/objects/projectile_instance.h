#pragma once
// ProjectileInstance: a projectile in flight, kind 10 of PhysicalObjectBase,
// with a timer per object it has hit (UidTimer_s, which the ball uses too).
// Main thread, with the game state.

#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/fix_vec3.h"
#include "core/list.h"
#include "gameplay/physical_object_base.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/projectile_data.h"

#include <cstdint>

class ProjectileInstance final : public PhysicalObjectBase {
public:
    // An object hit, and the frames before it can be hit again.
    struct UidTimer_s {
        uint32_t uid = 0;
        int32_t timer = 0;
    };

    AssetRef_s<ProjectileData> dataRef;
    int32_t timer = 0;
    List<UidTimer_s> hitObjectList = List<UidTimer_s>::make();
    FixVec3 seekSpeed;
    int32_t delayTimer = 0;
    int32_t enemyKilledCount = 0;
    Fix depthOscillationAmplitude = Fix::MinValue;
    FixVec2 depthOscillationSineOffset;
};
KEX_STRUCT(ProjectileInstance::UidTimer_s,
    KEX_FIELD(1, uid),
    KEX_FIELD(2, timer))
KEX_SUBCLASS(ProjectileInstance, PhysicalObjectBase, 10,
    KEX_FIELD(1, dataRef),
    KEX_FIELD(2, timer),
    KEX_FIELD(3, hitObjectList),
    KEX_FIELD(4, seekSpeed),
    KEX_FIELD(5, delayTimer),
    KEX_FIELD(6, enemyKilledCount),
    KEX_FIELD(7, depthOscillationAmplitude),
    KEX_FIELD(8, depthOscillationSineOffset))
