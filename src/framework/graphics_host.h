#pragma once
// graphics: the program's hold on the framework's graphics device. It keeps
// the device manager, the render target and viewport the window is drawn
// through, the 16:9 render rectangle every GUI and view lays itself out in,
// the device's capabilities and the default render states.
//
// set_render_target(target): a target becomes the device's render target and
// the render rectangle the largest 16:9 rectangle centred in it; none selects
// the window: the window's render target (the back buffer when it has none)
// with the window viewport, and the rectangle centred in that viewport
// (relative to it). Either way the target is remembered as
// currentRenderTarget. set_current_window keeps the window's render target
// when given none, so a frame can keep drawing the window into a target.
//
// set_states: the device's blend, sampler (slot 0), depth-stencil and
// rasteriser states; each one left out is the default (alpha blending, linear
// clamped sampling, no depth test, no culling).
//
// The device is the process's one (fna::process_graphics_device); the
// device manager exists once the framework host has started. Threads: the
// main thread only.

#include "core/int_vec.h"
#include "core/rect.h"
#include "framework/framework_game.h"
#include "framework/framework_render_target.h"
#include "framework/framework_states.h"

#include <memory>

class DebugDrawingContext;

namespace graphics {

// The debug drawing context simulation code queues diagnostics into, per
// thread; none (nothing draws) unless a tool or test installs one.
extern thread_local DebugDrawingContext* debugDraw;


extern std::shared_ptr<fna::RenderTarget2D> currentWindowRenderTarget;
extern fna::Viewport currentWindowViewport;
extern Rect_s currentRenderRect;
extern std::shared_ptr<fna::RenderTarget2D> currentRenderTarget;

// Null until the framework host has created it.
fna::GraphicsDeviceManager* get_DeviceManager();
void set_DeviceManager(fna::GraphicsDeviceManager* manager);
fna::GraphicsDevice& get_Device();

void set_render_target(std::shared_ptr<fna::RenderTarget2D> target);
void set_current_window(std::shared_ptr<fna::RenderTarget2D> target, const fna::Viewport& viewport);
IntVec2 get_CurrentWindowViewportSize();

// False and 2048 until start-up records the device's capabilities.
bool get_IsHiDefSupported();
int32_t get_MaxTextureSize();
void record_device_capabilities();

const std::shared_ptr<fna::BlendState>& defaultBlendState();
const std::shared_ptr<fna::SamplerState>& defaultSamplerState();
const std::shared_ptr<fna::DepthStencilState>& defaultDepthStencilState();
const std::shared_ptr<fna::RasterizerState>& defaultRasterizerState();

void set_states(std::shared_ptr<fna::BlendState> blend = nullptr, std::shared_ptr<fna::SamplerState> sampler = nullptr,
                std::shared_ptr<fna::DepthStencilState> depthStencil = nullptr,
                std::shared_ptr<fna::RasterizerState> rasterizer = nullptr);

// The largest 16:9 rectangle centred in width x height.
Rect_s render_rect_in(float width, float height);

}  // namespace graphics
