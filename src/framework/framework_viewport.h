#pragma once
// Viewport: the rectangle of the render target a draw lands in, in pixels
// from the target's top-left corner, with the depth range clip-space z maps
// to. Project takes a point through world, view and projection (row-vector
// matrices) to that rectangle: x from the left edge, y from the top edge (clip
// space y points up, the viewport's y down), z into MinDepth..MaxDepth.
//
// A plain value. Any thread.

#include "core/framework_math.h"

#include <cstdint>

namespace fna {

struct Viewport {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    float MinDepth = 0;
    float MaxDepth = 1;
    friend bool operator==(const Viewport&, const Viewport&) = default;

    Viewport() = default;
    Viewport(int32_t x, int32_t y, int32_t width, int32_t height) : X(x), Y(y), Width(width), Height(height) {}
    explicit Viewport(const Rectangle& bounds) : Viewport(bounds.X, bounds.Y, bounds.Width, bounds.Height) {}

    Rectangle Bounds() const { return {X, Y, Width, Height}; }
    // Width / Height; 0 for an empty viewport.
    float AspectRatio() const;

    // The point multiplied by world * view * projection, divided by w unless
    // w is 1 (within a tiny epsilon), then mapped onto the viewport.
    Vector3 Project(Vector3 source, const Matrix& projection, const Matrix& view, const Matrix& world) const;
};

}  // namespace fna
