#pragma once
// The drawing interfaces of the scene. Characters, level objects, decor
// sprites, particles and animated sprites implement ISortedDrawable; the view
// routes each into one of its lists and draws the lists in painter's order
// (draw_ordering.h).
//
// - DrawOrder sorts the lists off the gameplay plane, GameplayPlaneDrawOrder
//   the plane itself; Slope is non-zero for a drawable lying on a slope, and
//   Bounds (screen-plane box) decides which neighbours a slope reorders.
// - draw(style, flag): flag is true only when the gameplay plane is drawn lit
//   and the drawable is an IClipBelowZero.
// - SlopeX: the horizontal position slope ordering compares (decor sprite,
//   physical object, animated sprite, robot joint give theirs); a kind that
//   has none answers nothing, and meeting it in a sloped comparison is a
//   programming error (NotImplementedException).
// - ISortedDrawableGroup: an object made of several drawables appends them to
//   the list chosen for its layer; it may replace that list reference (a
//   group can send its parts to another list than the one it was given).
// - IClipBelowZero: a drawable that can sink below the ground; while it does,
//   it is also drawn in the behind-ground list.
//
// The view holds drawables by plain pointer for one drawn frame only: from
// `begin` to the end of `end`. Main thread only.

#include "core/bounding_box2d.h"
#include "render/render_style_enum.h"
#include "schema/detail_enum.h"
#include "schema/render_layer_enum.h"

#include <optional>
#include <vector>

class ISortedDrawable;

// One drawable list of the view; storage is kept across frames.
using SortedDrawableList = std::vector<ISortedDrawable*>;

class ISortedDrawable {
public:
    virtual void draw(RenderStyleEnum style, bool flag) = 0;
    virtual float DrawOrder() const = 0;
    virtual float GameplayPlaneDrawOrder() const = 0;
    virtual float Slope() const = 0;
    virtual BoundingBox2d_s Bounds() const = 0;
    virtual DetailEnum IsDetail() const = 0;
    virtual std::optional<float> SlopeX() const { return std::nullopt; }

protected:
    ~ISortedDrawable() = default;
};

class ISortedDrawableGroup {
public:
    virtual RenderLayerEnum RenderLayer() const = 0;
    virtual void add_children_to_list(SortedDrawableList*& list) = 0;

protected:
    ~ISortedDrawableGroup() = default;
};

class IClipBelowZero {
public:
    virtual bool IsBelowZero() const = 0;

protected:
    ~IClipBelowZero() = default;
};
