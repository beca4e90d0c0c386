#pragma once
// ISortedDrawableGroup: an object made of several drawables (hazards, robots,
// damage areas and walls). The view hands it the list chosen for its layer;
// it appends its parts and may replace the list reference (a group can send
// its parts elsewhere than the list it was given). SortedDrawableList is one
// drawable list of the view: plain pointers, valid for one drawn frame, its
// storage kept across frames.
//
// IClipBelowZero: a drawable that can sink below the ground; while it does,
// the view also draws it in the behind-ground list. clip_below_zero(d) is
// d's IClipBelowZero side or null; whether a drawable has one depends only on
// its type, which is looked up once per type (the cast is made only for the
// types that have one), so asking every drawable of every frame is cheap.
//
// Main thread only, inside the frame draw.

#include "sprites/sorted_drawable.h"
#include "schema/render_layer_enum.h"

#include <vector>

using SortedDrawableList = std::vector<ISortedDrawable*>;

class ISortedDrawableGroup {
public:
    virtual ~ISortedDrawableGroup() = default;
    virtual RenderLayerEnum RenderLayer() const = 0;
    virtual void add_children_to_list(SortedDrawableList*& list) = 0;
};

class IClipBelowZero {
public:
    virtual ~IClipBelowZero() = default;
    virtual bool IsBelowZero() const = 0;
};

IClipBelowZero* clip_below_zero(ISortedDrawable& drawable);
