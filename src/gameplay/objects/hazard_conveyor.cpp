// What the world asks of a hazard: its collision zone, its animation cycle's
// entries and the drift of a conveyor.
#include "gameplay/objects/hazard_instance.h"
#include "gameplay/objects/object_definition.h"

#include "core/fix_math.h"

namespace {

// The definition with no share taken, for the queries every pass asks of every object.
const HazardData* definition(const HazardInstance& hazard)
{
    return object_definition::of(const_cast<AssetRef_s<HazardData>&>(hazard.dataRef));
}

}  // namespace

std::shared_ptr<HazardData> HazardInstance::Data() const
{
    // The reference's cache is not part of the hazard's value.
    return object_definition::shared(const_cast<AssetRef_s<HazardData>&>(dataRef));
}

bool HazardInstance::get_IsConveyor() const
{
    const HazardData* data = definition(*this);
    if (!data || data->animationHitArray.is_null()) return false;
    for (const HazardData::AnimationData_s& entry : data->animationHitArray)
        if (entry.conveyorSpeedX != Fix()) return true;
    return false;
}

int32_t HazardInstance::get_animation_data_id(const String& name) const
{
    const HazardData* data = definition(*this);
    if (!data || data->animationHitArray.is_null()) return -1;
    for (int32_t i = 0; i < data->animationHitArray.Length(); ++i)
        if (data->animationHitArray[i].name == name) return i;
    return -1;
}

int32_t HazardInstance::get_current_animation_data_id() const { return get_animation_data_id(sprite->AnimationName()); }

Fix HazardInstance::get_conveyor_speed_x(FixVec2 groundPoint) const
{
    // Every mover asks every conveyor: the zone first, the animation's entry
    // (found by name) only for a point inside it.
    const HazardData* data = definition(*this);
    if (!data) return Fix();
    FixVec2 local(groundPoint.x - X(), groundPoint.y + Z());
    if (sprite->flipX) local.x = -local.x;
    if (!data->conveyorZone.is_point_inside(local)) return Fix();
    const int32_t id = get_current_animation_data_id();
    if (id < 0) return Fix();
    const Fix speed = data->animationHitArray[id].conveyorSpeedX;
    return sprite->flipX ? -speed : speed;
}

void HazardInstance::play_hazard_animation(const String& name)
{
    const int32_t id = get_animation_data_id(name);
    const bool loop = id >= 0 && Data()->animationHitArray[id].loop;
    sprite->play_animation(name, -1, loop ? AnimatedSprite::AnimationMode::Loop : AnimatedSprite::AnimationMode::OneShot,
                           true, true, Fix());
}

const Zone_s& HazardInstance::get_CollisionZone() const
{
    const HazardData* data = definition(*this);
    return data ? data->collisionZone : PhysicalObjectBase::get_CollisionZone();
}
