/*
 * Flattens the device state bound for a draw into plain integers, so that combinations compare and
 * hash by value, whichever state objects they came from. combination_of_states fills the
 * fixed-function part and sampled_unit the part of one texture unit; meet then tells whether the
 * whole has been seen before.
 */
#include "framework/framework_draw_combinations.h"

#include "framework/framework_render_target.h"
#include "framework/framework_states.h"
#include "framework/framework_texture.h"

#include <string_view>
#include <type_traits>

namespace fna {

namespace {

template <class E>
int32_t value_of(E e)
{
    return static_cast<int32_t>(e);
}

// A power of two has one bit set, so clearing the lowest leaves zero: 8 & 7 is 0, but 6 & 5 is 4.
// Zero and negative sizes are refused first.
bool is_power_of_two(int32_t n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

}  // namespace

// The blend, depth and rasteriser states must be non-null, as they are dereferenced unchecked.
// `cull` comes from the caller and not from the rasteriser state, because a target's flip can
// change it.
DrawCombination combination_of_states(const DeviceState& state, int32_t cull)
{
    DrawCombination c;
    const BlendState& blend = *state.blendState;
    c.colorBlend = value_of(blend.ColorBlendFunction());
    c.alphaBlend = value_of(blend.AlphaBlendFunction());
    c.colorSource = value_of(blend.ColorSourceBlend());
    c.colorDestination = value_of(blend.ColorDestinationBlend());
    c.alphaSource = value_of(blend.AlphaSourceBlend());
    c.alphaDestination = value_of(blend.AlphaDestinationBlend());
    c.writeChannels = value_of(blend.ColorWriteChannels());
    const DepthStencilState& depth = *state.depthStencilState;
    c.depthTest = depth.DepthBufferEnable() ? 1 : 0;
    c.depthWrite = depth.DepthBufferWriteEnable() ? 1 : 0;
    c.depthFunction = value_of(depth.DepthBufferFunction());
    const RasterizerState& raster = *state.rasterizerState;
    c.cull = cull;
    c.fill = value_of(raster.FillMode());
    c.scissorTest = raster.ScissorTestEnable() ? 1 : 0;
    if (state.renderTarget) {
        c.targetFormat = value_of(state.renderTarget->Format());
        c.targetDepth = value_of(state.renderTarget->DepthStencilFormat());
    }
    return c;
}

// A texture that is not a Texture2D keeps powerOfTwo at its default of 1.
SampledUnit sampled_unit(const Texture* texture, const SamplerState* sampler)
{
    SampledUnit unit;
    if (texture != nullptr && !texture->IsDisposed()) {
        unit.textureFormat = value_of(texture->Format());
        unit.mipmapped = texture->LevelCount() > 1 ? 1 : 0;
        if (const auto* texture2D = dynamic_cast<const Texture2D*>(texture))
            unit.powerOfTwo = is_power_of_two(texture2D->Width()) && is_power_of_two(texture2D->Height()) ? 1 : 0;
    }
    if (sampler != nullptr) {
        unit.filter = value_of(sampler->Filter());
        unit.addressU = value_of(sampler->AddressU());
        unit.addressV = value_of(sampler->AddressV());
        unit.addressW = value_of(sampler->AddressW());
    }
    return unit;
}

bool DrawCombinations::meet(const DrawCombination& combination)
{
    // The set decides whether it is new; the vector keeps the order of meeting, which an unordered
    // set loses.
    if (!_known.insert(combination).second) return false;
    _met.push_back(combination);
    return true;
}

size_t DrawCombinations::Hash::operator()(const DrawCombination& combination) const
{
    // Padding bytes could differ between equal combinations and give them different hashes, so a
    // field that adds padding must fail to compile.
    static_assert(std::has_unique_object_representations_v<DrawCombination>, "hashed as its bytes");
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(&combination), sizeof combination));
}

}  // namespace fna
