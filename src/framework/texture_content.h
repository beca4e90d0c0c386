#pragma once
// A texture as its content file holds it, before it meets a graphics device:
// the surface format, the size and every level's bytes, each level exactly
// its size in that format. The content reader fills it on any thread
// (read_texture_content); making the Texture2D from it (make_texture) takes
// the level buffers over, so a texture read on a loading thread reaches the
// main thread without a copy of its pixels.

#include "framework/framework_texture.h"

#include <cstdint>
#include <vector>

namespace fna {

struct TextureContent {
    SurfaceFormat format = SurfaceFormat::Color;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<std::vector<uint8_t>> levels;
};

}  // namespace fna
