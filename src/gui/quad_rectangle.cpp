/*
 * Turns a node's layout size, scale and anchor into an integer rectangle; an anchor of 0.5, 0.5
 * centres it.
 */
#include "gui/quad_rectangle.h"

#include "gui/saturating_int.h"

fna::Rectangle quad_rectangle(const GuiNodeInstance::DrawingContext_s& context, Vec2 size, Vec2 anchor)
{
    const Vec2 scaled = size * context.scale;
    const Vec2 topLeft = context.DrawPosition() - anchor * scaled;
    return {saturating_int(topLeft.x), saturating_int(topLeft.y), saturating_int(scaled.x), saturating_int(scaled.y)};
}
