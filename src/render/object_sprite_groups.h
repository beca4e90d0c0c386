#pragma once
// The level objects the view draws as several sprites: a damage area's
// small sprites (those that finished an end animation left out), a damage
// wall's, and a hazard's back sprite, which sorts just behind its main one
// (the simulation keeps it there). ObjectSpriteGroup is such an object as the
// view's lists hold it for one frame; it reads the object and changes none of
// its simulated fields. Main thread, inside a view's draw.

#include "render/sorted_drawable_group.h"

class PhysicalObjectBase;

class ObjectSpriteGroup final : public ISortedDrawableGroup {
public:
    explicit ObjectSpriteGroup(PhysicalObjectBase& object) : _object(&object) {}

    // Whether `object` is drawn through a group: a damage area or wall, or a
    // hazard with a back sprite.
    static bool has_group(const PhysicalObjectBase& object);
    // Whether the object's own sprite is drawn: not for areas and walls,
    // whose sprite only holds their position.
    static bool draws_own_sprite(const PhysicalObjectBase& object);

    // The list the object and its sprites go to: the asset's layer for
    // areas, walls and hazards, the gameplay plane for any other object.
    static RenderLayerEnum layer_of(const PhysicalObjectBase& object);

    RenderLayerEnum RenderLayer() const override { return layer_of(*_object); }
    void add_children_to_list(SortedDrawableList*& list) override;

private:
    PhysicalObjectBase* _object;
};
