#pragma once
// text_batch: drawing a text texture through the text shader inside the
// GUI's shared sprite batch. The shader's parameters are set, then the batch
// is restarted with the blend state it ran with, linear clamped sampling, no
// depth, the caller's rasteriser state and the shader; afterwards it is
// restarted once more without an effect, so what follows draws normally.
// Main thread only.

#include "core/vec2.h"
#include "framework/framework_effect.h"
#include "framework/framework_sprite_batch.h"
#include "framework/framework_states.h"
#include "framework/framework_texture.h"

#include <memory>

namespace text_batch {

// The text shader's effect; none while it is not loaded.
std::shared_ptr<fna::Effect> text_effect();
void set_parameters(const std::shared_ptr<fna::Texture2D>& text, const std::shared_ptr<fna::Texture2D>& pattern,
                    Vec2 patternScale, Vec2 patternOffset);
// Ends the batch and begins it again as above with `effect` (none for the
// plain sprite drawing).
void restart(fna::SpriteBatch& batch, const std::shared_ptr<fna::RasterizerState>& rasterizer,
             const std::shared_ptr<fna::Effect>& effect);

}  // namespace text_batch
