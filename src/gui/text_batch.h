#pragma once
// text_batch: drawing text textures through the text shader inside the
// GUI's shared sprite batch. `begin` makes what is drawn next go through the
// shader with the given parameters, in the blend state the batch runs with,
// linear clamped sampling, no depth and the caller's rasteriser state; `end`
// makes what is drawn next draw without an effect in those same settings.
//
// The batch is restarted only where it must be: when it runs with other
// settings, or when sprites it holds under the text shader need other
// parameters than the next text. Texts drawn one after another from one
// texture (the text cache's atlas pages) with one pattern so share a
// single draw; the switch back to plain drawing costs nothing until a
// sprite is drawn. Main thread only.

#include "core/vec2.h"
#include "framework/framework_effect.h"
#include "framework/framework_sprite_batch.h"
#include "framework/framework_states.h"
#include "framework/framework_texture.h"

#include <memory>

namespace text_batch {

// The textures are the caller's, for the call only.
struct Parameters {
    const std::shared_ptr<fna::Texture2D>& text;  // the texture drawn (the shader's "Text")
    const std::shared_ptr<fna::Texture2D>& pattern;
    Vec2 patternScale{1.0f, 1.0f};
    Vec2 patternOffset{0.0f, 0.0f};
};

// The text shader's effect; none while it is not loaded.
const std::shared_ptr<fna::Effect>& text_effect();
void begin(fna::SpriteBatch& batch, const std::shared_ptr<fna::RasterizerState>& rasterizer,
           const Parameters& parameters);
void end(fna::SpriteBatch& batch);

}  // namespace text_batch
