/*
 * Tells the view how to split an object into several sprites: whether it needs a group, whether
 * its own sprite is drawn as well, and which layer it goes to. Each answer rests on exact_cast
 * tests for the area, wall and hazard types. The static queries need no group object;
 * add_children_to_list then fills the view's list from the wrapped object.
 */
#include "render/object_sprite_groups.h"

#include "core/exact_cast.h"
#include "gameplay/objects/damage_instances.h"
#include "gameplay/objects/hazard_instance.h"

bool ObjectSpriteGroup::has_group(const PhysicalObjectBase& object)
{
    // A hazard with a back sprite is drawn both ways, by its own sprite and by the group. For
    // other types the two exclude each other.
    if (const auto* hazard = exact_cast<const HazardInstance>(&object)) return hazard->backSprite != nullptr;
    return !draws_own_sprite(object);
}

bool ObjectSpriteGroup::draws_own_sprite(const PhysicalObjectBase& object)
{
    return !exact_cast<const DamageAreaInstance>(&object) && !exact_cast<const DamageWallInstance>(&object);
}

RenderLayerEnum ObjectSpriteGroup::layer_of(const PhysicalObjectBase& object)
{
    if (const auto* area = exact_cast<const DamageAreaInstance>(&object)) {
        const std::shared_ptr<DamageAreaData> data = area->Data();
        return data ? data->layer : RenderLayerEnum::gameplay;
    }
    if (const auto* wall = exact_cast<const DamageWallInstance>(&object)) {
        const std::shared_ptr<DamageWallData> data = wall->Data();
        return data ? data->layer : RenderLayerEnum::gameplay;
    }
    if (const auto* hazard = exact_cast<const HazardInstance>(&object)) {
        const std::shared_ptr<HazardData> data = hazard->Data();
        return data ? data->layer : RenderLayerEnum::gameplay;
    }
    return RenderLayerEnum::gameplay;
}

void ObjectSpriteGroup::add_children_to_list(SortedDrawableList*& list)
{
    if (auto* area = exact_cast<DamageAreaInstance>(_object)) {
        for (int32_t i = 0; i < area->spriteList.Count(); ++i)
            if (area->sprite_is_shown(i)) list->push_back(area->spriteList[i].get());
    } else if (auto* wall = exact_cast<DamageWallInstance>(_object)) {
        // The list gets bare pointers while the object keeps ownership, so its sprites must
        // outlive the list's use.
        for (const std::shared_ptr<AnimatedSprite>& each : wall->spriteList) list->push_back(each.get());
    } else if (auto* hazard = exact_cast<HazardInstance>(_object)) {
        if (hazard->backSprite) list->push_back(hazard->backSprite.get());
    }
}
