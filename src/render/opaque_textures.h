#pragma once
// Whether a texture is opaque: a colour texture of one level whose every
// texel has alpha 255, so any sample of it, filtered or not, is opaque. A
// render target (its pixels live on the device), a mip chain or another
// format is never taken for opaque. Worked out once a texture's content version (scanning
// its bytes in memory) and kept while the texture lives. Main thread, as
// drawing; a steady frame allocates nothing.

#include "framework/framework_texture.h"

#include <memory>

namespace opaque_textures {

bool is_opaque(const std::shared_ptr<fna::Texture2D>& texture);

}  // namespace opaque_textures
