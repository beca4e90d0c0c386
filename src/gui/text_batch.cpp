#include "gui/text_batch.h"

#include "render/sprite_shader_bindings.h"

#include <variant>

namespace text_batch {

namespace {

bool holds(EffectParameterRef_s& binding, const std::shared_ptr<fna::Texture2D>& texture)
{
    const fna::EffectParameter* parameter = binding.RawEffectParameter();
    if (parameter == nullptr) return true;  // not declared: nothing to set
    const auto* held = std::get_if<std::shared_ptr<fna::Texture>>(&parameter->value());
    return held && held->get() == texture.get();
}

bool holds(EffectParameterRef_s& binding, Vec2 value)
{
    const fna::EffectParameter* parameter = binding.RawEffectParameter();
    if (parameter == nullptr) return true;
    const auto* held = std::get_if<fna::Vector2>(&parameter->value());
    return held && *held == fna::Vector2{value.x, value.y};
}

bool effect_holds(const Parameters& wanted)
{
    SpriteShaderBindings& bindings = sprite_shader_bindings();
    return holds(bindings.text_Text, wanted.text) && holds(bindings.text_Pattern, wanted.pattern) &&
           holds(bindings.text_PatternScale, wanted.patternScale) && holds(bindings.text_PatternOffset, wanted.patternOffset);
}

void set_parameters(const Parameters& wanted)
{
    SpriteShaderBindings& bindings = sprite_shader_bindings();
    bindings.text_Text.set_value(std::shared_ptr<fna::Texture>(wanted.text));
    bindings.text_Pattern.set_value(std::shared_ptr<fna::Texture>(wanted.pattern));
    bindings.text_PatternScale.set_value(fna::Vector2{wanted.patternScale.x, wanted.patternScale.y});
    bindings.text_PatternOffset.set_value(fna::Vector2{wanted.patternOffset.x, wanted.patternOffset.y});
}

}  // namespace

const std::shared_ptr<fna::Effect>& text_effect()
{
    static const std::shared_ptr<fna::Effect> none;
    SpriteShaderBindings& bindings = sprite_shader_bindings();
    return bindings.text_Text.RawEffectParameter() ? bindings.text_Text.effect : none;
}

void begin(fna::SpriteBatch& batch, const std::shared_ptr<fna::RasterizerState>& rasterizer,
           const Parameters& parameters)
{
    const std::shared_ptr<fna::Effect>& effect = text_effect();
    const bool held = !effect || effect_holds(parameters);
    const bool settings = batch.IsBegunWith(fna::SpriteSortMode::Deferred, batch.BegunBlendState(),
                                            fna::SamplerState::LinearClamp(), fna::DepthStencilState::None(), rasterizer,
                                            fna::Matrix::Identity());
    if (!settings || (!held && batch.QueuedEffect() == effect.get())) {
        // What the batch holds goes out first, with the parameters it was drawn with.
        const std::shared_ptr<fna::BlendState> blend = batch.BegunBlendState();
        batch.End();
        if (!held) set_parameters(parameters);
        batch.Begin(fna::SpriteSortMode::Deferred, blend, fna::SamplerState::LinearClamp(),
                    fna::DepthStencilState::None(), rasterizer, effect, fna::Matrix::Identity());
        return;
    }
    if (!held) set_parameters(parameters);
    batch.SetEffect(effect);
}

void end(fna::SpriteBatch& batch)
{
    batch.SetEffect(nullptr);
}

}  // namespace text_batch
