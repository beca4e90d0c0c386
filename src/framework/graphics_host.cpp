/*
 * Keeps the process-wide drawing state in globals and applies it to the graphics device. Target
 * changes go through set_render_target, which updates the device, the render rectangle and the
 * remembered target together; set_current_window stores the window's values and then selects the
 * window through it. Writing the globals directly would leave the device out of step.
 */
#include "framework/graphics_host.h"

#include "core/utils_math_vectors.h"

namespace graphics {

// Each thread has its own pointer, so installing a context on one thread does not affect the
// others.
thread_local DebugDrawingContext* debugDraw = nullptr;


std::shared_ptr<fna::RenderTarget2D> currentWindowRenderTarget;
fna::Viewport currentWindowViewport;
Rect_s currentRenderRect;
std::shared_ptr<fna::RenderTarget2D> currentRenderTarget;

namespace {

fna::GraphicsDeviceManager* deviceManager = nullptr;
bool isHiDefSupported = false;
int32_t maxTextureSize = 2048;

}  // namespace

fna::GraphicsDeviceManager* get_DeviceManager()
{
    return deviceManager;
}

void set_DeviceManager(fna::GraphicsDeviceManager* manager)
{
    deviceManager = manager;
}

fna::GraphicsDevice& get_Device()
{
    return fna::process_graphics_device();
}

Rect_s render_rect_in(float width, float height)
{
    // The factor is 16 / 9: a 1920 x 1200 area gives 1920 x 1080, 60 down from the top.
    return Rect_s(math::get_bounds_for_aspect_ratio(Vec2(width, height), 1.7777778f));
}

void set_render_target(std::shared_ptr<fna::RenderTarget2D> target)
{
    fna::GraphicsDevice& device = get_Device();
    if (target) {
        device.SetRenderTarget(target);
        currentRenderRect = render_rect_in(static_cast<float>(target->Width()), static_cast<float>(target->Height()));
    } else {
        device.SetRenderTarget(currentWindowRenderTarget);
        // Must follow SetRenderTarget, which in XNA's model resets the viewport to cover the whole
        // target.
        device.set_Viewport(currentWindowViewport);
        currentRenderRect = render_rect_in(static_cast<float>(currentWindowViewport.Width),
                                           static_cast<float>(currentWindowViewport.Height));
    }
    // Moved last, because the target's size is read above. Null here means that the window is
    // selected.
    currentRenderTarget = std::move(target);
}

void set_current_window(std::shared_ptr<fna::RenderTarget2D> target, const fna::Viewport& viewport)
{
    // Stored before set_render_target(nullptr), which reads it to set the device's viewport and
    // the render rectangle.
    currentWindowViewport = viewport;
    if (target) currentWindowRenderTarget = std::move(target);
    set_render_target(nullptr);
}

IntVec2 get_CurrentWindowViewportSize()
{
    return IntVec2(currentWindowViewport.Width, currentWindowViewport.Height);
}

bool get_IsHiDefSupported()
{
    return isHiDefSupported;
}

int32_t get_MaxTextureSize()
{
    return maxTextureSize;
}

void record_device_capabilities()
{
    // Fixed values: the device is not queried.
    isHiDefSupported = true;
    maxTextureSize = 8192;
}

const std::shared_ptr<fna::BlendState>& defaultBlendState()
{
    return fna::BlendState::AlphaBlend();
}

const std::shared_ptr<fna::SamplerState>& defaultSamplerState()
{
    return fna::SamplerState::LinearClamp();
}

const std::shared_ptr<fna::DepthStencilState>& defaultDepthStencilState()
{
    return fna::DepthStencilState::None();
}

const std::shared_ptr<fna::RasterizerState>& defaultRasterizerState()
{
    return fna::RasterizerState::CullNone();
}

void set_states(std::shared_ptr<fna::BlendState> blend, std::shared_ptr<fna::SamplerState> sampler,
                std::shared_ptr<fna::DepthStencilState> depthStencil, std::shared_ptr<fna::RasterizerState> rasterizer)
{
    // An omitted state is set to its default and does not keep the device's current one, so
    // set_states() without arguments resets all four.
    fna::GraphicsDevice& device = get_Device();
    device.set_BlendState(blend ? std::move(blend) : defaultBlendState());
    device.set_SamplerState(0, sampler ? std::move(sampler) : defaultSamplerState());
    device.set_DepthStencilState(depthStencil ? std::move(depthStencil) : defaultDepthStencilState());
    device.set_RasterizerState(rasterizer ? std::move(rasterizer) : defaultRasterizerState());
}

}  // namespace graphics
