#pragma once
// The end of every frame: the render target bound now (the main target, or
// the fade target after a stage fade) goes onto the window, letterboxed into
// the largest centred 16:9 rectangle over black, through the post shader's
// presentation technique with the player's gamma.
//
// presentation_gamma: 1.41 ^ (gammaCorrection / 50 - 2), so 100 gives 1; the
// decor's and then the graphics configuration's own gamma multiply it when
// they enable one, except while the pause menu shows. A setting far out of
// range still gives a finite, positive gamma (the exponent is bounded).
//
// A gamma of exactly 1 leaves every colour as it is: the target is then
// copied without the shader (whose power of 1 costs a pixel more than the
// copy), unless `shadeAtUnitGamma` asks for the shader all the same; when it
// lands texel for texel (the rectangle is the target's size), the backend
// copies it between the buffers (GraphicsBackend::copy) instead of drawing.
//
// With no target bound nothing is drawn and the window is not cleared.
// Main thread only.

#include "schema/graphics_config_data.h"

#include <cstdint>

namespace presentation {

float presentation_gamma(int32_t gammaCorrection, const PostFxSetting* decorPostFx, const PostFxSetting* configPostFx,
                         bool paused);

// Presents the bound target with the given gamma (the post shader gets 1 / g).
void present_bound_target(float gamma, bool shadeAtUnitGamma);

}  // namespace presentation
