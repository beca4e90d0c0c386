#pragma once
// The view's render targets: their sizes and their (re)creation.
//
// - clamp_render_target_size: a size the device can make. A side above the
//   device's maximum texture size shrinks the whole size to fit, keeping the
//   aspect (both sides are checked; the products are 64-bit, so no size
//   overflows); then each side is at least 16. Any input (zero, negative,
//   huge) gives such a size.
// - setup_render_target: keeps an undisposed target of exactly that size,
//   otherwise disposes it and makes a new one (no mipmaps, colour, no depth).
// - setup_scalable_rendertarget: a pass target whose size follows its quality
//   setting (divisors for ultra, high and any lower quality). `enabled` is
//   only ever lowered (off, unless forced on); a disabled target is kept at
//   32 x 32 when samplers still read it, or disposed.
// - setup_small_render_target: that 32 x 32 target, for a pass that is off
//   or holds one colour everywhere: whatever samples it reads that colour,
//   at any size.
// - main_render_target_size: the frame's size: the window viewport (or its
//   largest centred 16:9 part) scaled by the settings' percentage, truncated.
//   A scaling of 0, negative or huge still gives a size the clamp accepts.
//
// Main thread only (graphics device).

#include "core/int_vec.h"
#include "framework/framework_render_target.h"
#include "schema/configuration.h"

#include <cstdint>
#include <memory>

namespace render_targets {

IntVec2 clamp_render_target_size(IntVec2 size, int32_t maxTextureSize);

void setup_render_target(std::shared_ptr<fna::RenderTarget2D>& target, IntVec2 size);

void setup_scalable_rendertarget(bool& enabled, std::shared_ptr<fna::RenderTarget2D>& target, IntVec2 size,
                                 Configuration::EffectQualityEnum quality, int32_t divisorUltra, int32_t divisorHigh,
                                 int32_t divisorLow, bool keepSmallWhenOff, bool forceOn);

void setup_small_render_target(std::shared_ptr<fna::RenderTarget2D>& target);

// From the window viewport size (graphics host).
IntVec2 main_render_target_size(IntVec2 windowViewportSize, bool forceAspectRatio, int32_t backbufferScaling);

}  // namespace render_targets
