#include "gui/text_batch.h"

#include "render/sprite_shader_bindings.h"

namespace text_batch {

std::shared_ptr<fna::Effect> text_effect()
{
    SpriteShaderBindings& bindings = sprite_shader_bindings();
    return bindings.text_Text.RawEffectParameter() ? bindings.text_Text.effect : nullptr;
}

void set_parameters(const std::shared_ptr<fna::Texture2D>& text, const std::shared_ptr<fna::Texture2D>& pattern,
                    Vec2 patternScale, Vec2 patternOffset)
{
    SpriteShaderBindings& bindings = sprite_shader_bindings();
    bindings.text_Text.set_value(std::shared_ptr<fna::Texture>(text));
    bindings.text_Pattern.set_value(std::shared_ptr<fna::Texture>(pattern));
    bindings.text_PatternScale.set_value(fna::Vector2{patternScale.x, patternScale.y});
    bindings.text_PatternOffset.set_value(fna::Vector2{patternOffset.x, patternOffset.y});
}

void restart(fna::SpriteBatch& batch, const std::shared_ptr<fna::RasterizerState>& rasterizer,
             const std::shared_ptr<fna::Effect>& effect)
{
    const std::shared_ptr<fna::BlendState> blend = batch.BegunBlendState();
    batch.End();
    batch.Begin(fna::SpriteSortMode::Deferred, blend, fna::SamplerState::LinearClamp(), fna::DepthStencilState::None(),
                rasterizer, effect, fna::Matrix::Identity());
}

}  // namespace text_batch
