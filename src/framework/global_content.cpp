/*
 * Holds the drawing objects shared across the program. The sprite batch needs an explicit init,
 * because it is built on the graphics device. The blend states need no such call: each accessor
 * builds its state through one helper into a function static and returns the same object from then
 * on.
 */
#include "framework/global_content.h"

#include "framework/graphics_host.h"

namespace global_content {

std::shared_ptr<fna::SpriteBatch> spriteBatch;

namespace {

using fna::Blend;
using fna::BlendFunction;

std::shared_ptr<fna::BlendState> blend(BlendFunction colorFunction, Blend colorSource, Blend colorDestination,
                                       Blend alphaSource, Blend alphaDestination)
{
    auto state = std::make_shared<fna::BlendState>();
    state->set_ColorBlendFunction(colorFunction);
    state->set_ColorSourceBlend(colorSource);
    state->set_ColorDestinationBlend(colorDestination);
    // Alpha is added even when colour uses Min or Max, so factors Zero and One leave the
    // destination's alpha as it was.
    state->set_AlphaBlendFunction(BlendFunction::Add);
    state->set_AlphaSourceBlend(alphaSource);
    state->set_AlphaDestinationBlend(alphaDestination);
    state->mark_bound();
    return state;
}

}  // namespace

void init()
{
    spriteBatch = std::make_shared<fna::SpriteBatch>(graphics::get_Device());
}

const std::shared_ptr<fna::BlendState>& minimumBlendState()
{
    static const auto state = blend(BlendFunction::Min, Blend::SourceColor, Blend::One, Blend::Zero, Blend::One);
    return state;
}

const std::shared_ptr<fna::BlendState>& maximumBlendState()
{
    static const auto state = blend(BlendFunction::Max, Blend::SourceColor, Blend::One, Blend::Zero, Blend::One);
    return state;
}

const std::shared_ptr<fna::BlendState>& multiplyBlendState()
{
    static const auto state = blend(BlendFunction::Add, Blend::Zero, Blend::SourceColor, Blend::Zero, Blend::SourceAlpha);
    return state;
}

const std::shared_ptr<fna::BlendState>& twoTimesMultiplyBlendState()
{
    // A source of 0.5 is neutral: destination 0.8 gives 0.8 * 0.5 + 0.8 * 0.5 = 0.8. Darker
    // sources darken, brighter ones brighten.
    static const auto state =
        blend(BlendFunction::Add, Blend::DestinationColor, Blend::SourceColor, Blend::DestinationColor, Blend::SourceColor);
    return state;
}

const std::shared_ptr<fna::BlendState>& premultipliedMultiplyBlendState()
{
    // Destination times (source + 1 - source alpha): a fully transparent premultiplied source (0,
    // 0) leaves the destination unchanged, an opaque one multiplies it.
    static const auto state = blend(BlendFunction::Add, Blend::DestinationColor, Blend::InverseSourceAlpha,
                                    Blend::DestinationColor, Blend::InverseSourceAlpha);
    return state;
}

}  // namespace global_content
