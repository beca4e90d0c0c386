#pragma once
// ISortedDrawable: anything the gameplay view draws in its scene lists. The
// view sorts a list by DrawOrder (or GameplayPlaneDrawOrder on the gameplay
// plane), orders drawables lying on a slope by Slope and Bounds (the box on
// the screen plane, world units), and drops decorative items by IsDetail.
// `flag` of draw is true only when the gameplay plane is drawn lit and the
// drawable clips itself below the floor. Main thread only, inside the frame
// draw.

#include "core/bounding_box2d.h"
#include "sprites/render_style_enum.h"
#include "schema/detail_enum.h"

class ISortedDrawable {
public:
    virtual ~ISortedDrawable() = default;
    virtual void draw(RenderStyleEnum style, bool flag) = 0;
    virtual float DrawOrder() const = 0;
    virtual float GameplayPlaneDrawOrder() const = 0;
    virtual float Slope() const = 0;
    virtual BoundingBox2d_s Bounds() const = 0;
    virtual DetailEnum IsDetail() const = 0;
};
