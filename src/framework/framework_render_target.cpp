/*
 * Adds a depth format to a 2D texture and reads its pixels back through the device's current
 * backend.
 */
#include "framework/framework_render_target.h"

#include "core/exceptions.h"
#include "framework/framework_backend.h"

namespace fna {

RenderTarget2D::RenderTarget2D(fna::GraphicsDevice& device, int32_t width, int32_t height, bool mipMap, SurfaceFormat format,
                               fna::DepthFormat depthFormat)
    : Texture2D(device, width, height, mipMap, format), _depthFormat(depthFormat)
{
}

RenderTarget2D::~RenderTarget2D()
{
    release_backend_copy();
}

void RenderTarget2D::read_level(int32_t level, std::span<uint8_t> data) const
{
    if (level != 0) throw NotSupportedException("Only level 0 of a render target can be read back.");
    // A held run may draw into this target, so it has to reach the backend before the pixels are
    // read.
    flush_pending_draws();
    GraphicsDevice().backend().read_render_target(*this, std::as_writable_bytes(data));
}

}  // namespace fna
