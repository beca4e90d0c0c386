#pragma once
// SpriteData::gui_draw in its pieces, for a caller that already holds the
// textures of a sprite's quads (a particle's frame shown): the batch made
// ready for the sprite (restarted with the sprite's sampler when the device
// samples otherwise, or through the palette shader), one quad, and the batch
// put back after a palette. gui_draw is these three, so both send the same
// draws and restarts. Main thread, inside a GUI draw.

#include "core/color.h"
#include "core/rect.h"
#include "core/vec2.h"
#include "schema/sprite_data.h"

#include <memory>

namespace fna {
class SpriteBatch;
class Texture2D;
}  // namespace fna
class TextureProxy;

namespace gui_sprite_quads {

void begin(fna::SpriteBatch& batch, const SpriteData& sprite, TextureProxy* palette);
// One quad of `sprite` whose destination is `destination` and texture
// `texture` (none: drawn as the batch draws no texture).
void draw(fna::SpriteBatch& batch, const SpriteData& sprite, const IntRect_s& destination,
          const std::shared_ptr<fna::Texture2D>& texture, Vec2 position, Vec2 scale, Color_s color, Vec2 origin,
          float rotation, bool subPixel);
void end(fna::SpriteBatch& batch, TextureProxy* palette);

}  // namespace gui_sprite_quads
