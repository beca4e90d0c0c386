#pragma once
// BallInstance: a ball knocked around by hits, kind 22 of PhysicalObjectBase.
// Main thread, with the game state.

#include "core/fix.h"
#include "core/list.h"
#include "gameplay/objects/projectile_instance.h"
#include "gameplay/physical_object_base.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/ball_data.h"

class BallInstance final : public PhysicalObjectBase {
public:
    AssetRef_s<BallData> dataRef;
    Fix velocity;
    List<ProjectileInstance::UidTimer_s> hitObjectList = List<ProjectileInstance::UidTimer_s>::make();
};
KEX_SUBCLASS(BallInstance, PhysicalObjectBase, 22,
    KEX_FIELD(1, dataRef),
    KEX_FIELD(2, velocity),
    KEX_FIELD(3, hitObjectList))
