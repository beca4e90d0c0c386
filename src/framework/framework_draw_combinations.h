#pragma once
// DrawCombinations: the distinct state combinations a backend's draws have
// met, each once, in the order first met. A combination is what a software
// rasteriser (Mesa's llvmpipe) compiles machine code for at its first draw:
// the program, the vertex layout, the blend, depth and rasteriser states,
// the kind of texture and sampler each sampled unit holds, and the target's
// format. Values, not state objects: two blend states alike are one
// combination. A frame that meets a new one may compile on the spot (50 to
// 190 ms with a cold shader cache), so the loading of a stage draws its
// first frame once, out of sight, and the record shows what it met.
//
// Threads: the backend's (the main thread).

#include "framework/framework_graphics_device.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace fna {

class SamplerState;
class Texture;

// What a texture unit a program samples holds.
struct SampledUnit {
    int32_t textureFormat = -1;  // SurfaceFormat; -1: no texture (the backend's white one)
    int32_t mipmapped = 0;       // more levels than one
    int32_t powerOfTwo = 1;      // both sides powers of two
    int32_t filter = -1;         // TextureFilter; -1: no sampler (the texture's own)
    int32_t addressU = 0;
    int32_t addressV = 0;
    int32_t addressW = 0;

    bool operator==(const SampledUnit&) const = default;
};

struct DrawCombination {
    uint32_t program = 0;      // the backend's name of the program
    int32_t vertexLayout = 0;  // the backend's attribute layout
    int32_t colorBlend = 0;    // BlendFunction and Blend values, ColorWriteChannels
    int32_t alphaBlend = 0;
    int32_t colorSource = 0;
    int32_t colorDestination = 0;
    int32_t alphaSource = 0;
    int32_t alphaDestination = 0;
    int32_t writeChannels = 0;
    int32_t depthTest = 0;
    int32_t depthWrite = 0;
    int32_t depthFunction = 0;
    int32_t cull = 0;  // 0 none, 1 clockwise fronts, 2 counter-clockwise (after a target's flip)
    int32_t fill = 0;
    int32_t scissorTest = 0;
    int32_t targetFormat = -1;  // SurfaceFormat of the render target; -1: the back buffer
    int32_t targetDepth = 0;    // DepthFormat
    std::array<SampledUnit, textureSlotCount> units{};

    bool operator==(const DrawCombination&) const = default;
};

// The combination's fields from the device state: everything but the
// program, the vertex layout and the units, which the backend knows.
DrawCombination combination_of_states(const DeviceState& state, int32_t cull);
// A unit's part of a combination: texture null or disposed reads as none.
SampledUnit sampled_unit(const Texture* texture, const SamplerState* sampler);

class DrawCombinations {
public:
    // Records the combination if it is new; returns whether it was.
    bool meet(const DrawCombination& combination);
    size_t size() const { return _met.size(); }
    const std::vector<DrawCombination>& met() const { return _met; }

private:
    struct Hash {
        size_t operator()(const DrawCombination& combination) const;
    };
    std::vector<DrawCombination> _met;
    std::unordered_set<DrawCombination, Hash> _known;
};

}  // namespace fna
