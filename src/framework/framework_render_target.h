#pragma once
// RenderTarget2D: a texture that draws can land in (GraphicsDevice::
// SetRenderTarget) and that can then be drawn like any texture. What was drawn
// lives in the backend: GetData reads it back from there (the recording
// backend, which draws nothing, gives what SetData stored, zeros at first).
// DepthFormat says whether the target has a depth buffer for depth-tested
// draws.
//
// Threads: main thread, as every graphics resource.

#include "framework/framework_texture.h"

namespace fna {

enum class DepthFormat : int32_t { None, Depth16, Depth24, Depth24Stencil8 };

class RenderTarget2D final : public Texture2D {
public:
    RenderTarget2D(fna::GraphicsDevice& device, int32_t width, int32_t height, bool mipMap = false,
                   SurfaceFormat format = SurfaceFormat::Color, fna::DepthFormat depthFormat = fna::DepthFormat::None);
    // Releases the backend's framebuffer while the target is still whole.
    ~RenderTarget2D() override;

    fna::DepthFormat DepthStencilFormat() const { return _depthFormat; }
    // The backend's name for the framebuffer that draws into this target (0: none yet).
    mutable uint32_t backendFramebuffer = 0;

private:
    void read_level(int32_t level, std::span<uint8_t> data) const override;

    fna::DepthFormat _depthFormat;
};

}  // namespace fna
