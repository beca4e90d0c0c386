#include "gui/text_batch.h"

#include "render/sprite_shader_bindings.h"

#include <variant>

namespace text_batch {

namespace {

bool holds(const fna::EffectParameter* parameter, const std::shared_ptr<fna::Texture2D>& texture)
{
    if (parameter == nullptr) return true;  // not declared: nothing to set
    const auto* held = std::get_if<std::shared_ptr<fna::Texture>>(&parameter->value());
    return held && held->get() == texture.get();
}

bool holds(const fna::EffectParameter* parameter, Vec2 value)
{
    if (parameter == nullptr) return true;
    const auto* held = std::get_if<fna::Vector2>(&parameter->value());
    return held && *held == fna::Vector2{value.x, value.y};
}

// Whether the shader's parameters are those wanted; the text texture's
// parameter, already found, is given.
bool effect_holds(SpriteShaderBindings& bindings, const fna::EffectParameter* text, const Parameters& wanted)
{
    return holds(text, wanted.text) && holds(bindings.text_Pattern.RawEffectParameter(), wanted.pattern) &&
           holds(bindings.text_PatternScale.RawEffectParameter(), wanted.patternScale) &&
           holds(bindings.text_PatternOffset.RawEffectParameter(), wanted.patternOffset);
}

void set_parameters(SpriteShaderBindings& bindings, const Parameters& wanted)
{
    bindings.text_Text.set_value(std::shared_ptr<fna::Texture>(wanted.text));
    bindings.text_Pattern.set_value(std::shared_ptr<fna::Texture>(wanted.pattern));
    bindings.text_PatternScale.set_value(fna::Vector2{wanted.patternScale.x, wanted.patternScale.y});
    bindings.text_PatternOffset.set_value(fna::Vector2{wanted.patternOffset.x, wanted.patternOffset.y});
}

// The shader's effect when its text parameter, given, is found.
const std::shared_ptr<fna::Effect>& effect_of(SpriteShaderBindings& bindings, const fna::EffectParameter* text)
{
    static const std::shared_ptr<fna::Effect> none;
    return text ? bindings.text_Text.effect : none;
}

}  // namespace

const std::shared_ptr<fna::Effect>& text_effect()
{
    SpriteShaderBindings& bindings = sprite_shader_bindings();
    return effect_of(bindings, bindings.text_Text.RawEffectParameter());
}

void begin(fna::SpriteBatch& batch, const std::shared_ptr<fna::RasterizerState>& rasterizer,
           const Parameters& parameters)
{
    SpriteShaderBindings& bindings = sprite_shader_bindings();
    const fna::EffectParameter* text = bindings.text_Text.RawEffectParameter();
    const std::shared_ptr<fna::Effect>& effect = effect_of(bindings, text);
    const bool held = !text || effect_holds(bindings, text, parameters);
    const bool settings = batch.IsBegunWith(fna::SpriteSortMode::Deferred, batch.BegunBlendState(),
                                            fna::SamplerState::LinearClamp(), fna::DepthStencilState::None(), rasterizer,
                                            fna::Matrix::Identity());
    if (!settings || (!held && batch.QueuedEffect() == effect.get())) {
        // What the batch holds goes out first, with the parameters it was drawn with.
        const std::shared_ptr<fna::BlendState> blend = batch.BegunBlendState();
        batch.End();
        if (!held) set_parameters(bindings, parameters);
        batch.Begin(fna::SpriteSortMode::Deferred, blend, fna::SamplerState::LinearClamp(),
                    fna::DepthStencilState::None(), rasterizer, effect, fna::Matrix::Identity());
        return;
    }
    if (!held) set_parameters(bindings, parameters);
    batch.SetEffect(effect);
}

void end(fna::SpriteBatch& batch)
{
    batch.SetEffect(nullptr);
}

}  // namespace text_batch
