#pragma once
// The quads of a sprite image as the quad run reads them (sprite_quad_run.h:
// box, texture, sampler; in the order of the image's quads), for sprites
// drawn from one image rather than an animation's frames (the decor's). Kept
// in a fixed table of slots chosen by the image's address, and only while
// the asset cache's version holds: the same image at the same version is the
// same asset, which the cache holds until the version moves on. So drawing a
// decor sprite every frame resolves no texture reference under a lock.
//
// An image's quads or their textures changed in place (not through the
// cache) show from the version's next move on. A reference to the quads is
// good until the next call (another image may take the slot). Main thread only; a slot's storage grows to the most quads
// it held and is kept, so a steady frame allocates nothing.

#include "render/sprite_quad_run.h"
#include "schema/sprite_data.h"

#include <vector>

namespace image_run_quads {

const std::vector<SpriteQuadRun::Quad>& of(SpriteData& image);

}  // namespace image_run_quads
