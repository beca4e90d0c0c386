#pragma once
// The destination rectangle of the quad node kinds: `size` in layout units
// scaled by the context, its anchor point on the draw position, each of
// x, y, width and height truncated toward zero (saturating: NaN or huge
// layout values give a defined rectangle, never undefined behaviour).

#include "core/framework_math.h"
#include "gui/gui_node_instance.h"

fna::Rectangle quad_rectangle(const GuiNodeInstance::DrawingContext_s& context, Vec2 size, Vec2 anchor);
