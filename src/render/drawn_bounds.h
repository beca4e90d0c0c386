#pragma once
// DrawnBounds: the part of one render target that the draws into it
// reached, worked out on the CPU from each draw's vertices the way its
// vertex program places them: the sprite batch's transform, a
// world-view-projection, a world then a view-projection, the shadow's carry
// down to the floor, the basic effect's world, view and projection. While it
// watches, every draw the device makes into the target widens the box, and
// the rest of the target still holds what it was cleared to. A draw it
// cannot follow (another program, a parameter missing, a vertex at or behind
// the eye) makes the box the whole target; draws into other targets are not
// its business.
//
// Main thread, on the process's device; one watches at a time, from watch()
// to stop() (its destructor stops it too).

#include "framework/framework_backend.h"
#include "framework/framework_render_target.h"

#include <cstdint>
#include <limits>

// A box of a target's texels, x0 and y0 inside, x1 and y1 just past it.
struct TexelBox {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    friend bool operator==(const TexelBox&, const TexelBox&) = default;
};

class DrawnBounds {
public:
    DrawnBounds() = default;
    DrawnBounds(const DrawnBounds&) = delete;
    DrawnBounds& operator=(const DrawnBounds&) = delete;
    ~DrawnBounds() { stop(); }

    // Starts an empty box over `target` and watches the device's draws.
    void watch(const fna::RenderTarget2D& target);
    void stop();
    // The box reached, in the target's texels, grown by `margin` texels on
    // every side and kept within the target; empty when nothing was drawn.
    TexelBox texels(int32_t margin) const;

private:
    static void observe(const fna::DrawCall& call, void* self);
    void add(const fna::DrawCall& call);

    const fna::RenderTarget2D* _target = nullptr;
    bool _watching = false;
    int32_t _width = 0;
    int32_t _height = 0;
    bool _whole = false;
    float _minX = std::numeric_limits<float>::infinity();
    float _minY = std::numeric_limits<float>::infinity();
    float _maxX = -std::numeric_limits<float>::infinity();
    float _maxY = -std::numeric_limits<float>::infinity();
};
