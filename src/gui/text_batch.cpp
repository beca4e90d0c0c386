#include "gui/text_batch.h"

#include "render/sprite_shader_bindings.h"

#include <variant>

namespace text_batch {

namespace {

// The text shader and its parameters, found through the shader bindings
// and kept until the effect is disposed (its asset unloaded).
struct Shader {
    std::shared_ptr<fna::Effect> effect;
    fna::EffectParameter* text = nullptr;
    fna::EffectParameter* pattern = nullptr;
    fna::EffectParameter* patternScale = nullptr;
    fna::EffectParameter* patternOffset = nullptr;
};

// None while the shader is not loaded (looked for again on every call).
const Shader& shader()
{
    static Shader found;
    if (found.effect && !found.effect->IsDisposed()) return found;
    found = {};
    SpriteShaderBindings& bindings = sprite_shader_bindings();
    fna::EffectParameter* text = bindings.text_Text.RawEffectParameter();
    if (!text) return found;
    found = {bindings.text_Text.effect, text, bindings.text_Pattern.RawEffectParameter(),
             bindings.text_PatternScale.RawEffectParameter(), bindings.text_PatternOffset.RawEffectParameter()};
    return found;
}

// The Begin under which a batch was last found in the settings wanted, and
// the rasteriser state then: while the batch still runs under that Begin,
// its settings are the same (the batch keeps the state alive, so no other
// state can take its address meanwhile).
struct Settings {
    uint64_t beginStamp = 0;
    const fna::RasterizerState* rasterizer = nullptr;
};
Settings settingsFound;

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

// Whether the shader's parameters are those wanted. They are read, not
// remembered: whoever sets them meanwhile is noticed.
bool effect_holds(const Shader& shader, const Parameters& wanted)
{
    return holds(shader.text, wanted.text) && holds(shader.pattern, wanted.pattern) &&
           holds(shader.patternScale, wanted.patternScale) && holds(shader.patternOffset, wanted.patternOffset);
}

void set_parameters(const Shader& shader, const Parameters& wanted)
{
    shader.text->SetValue(std::shared_ptr<fna::Texture>(wanted.text));
    if (shader.pattern) shader.pattern->SetValue(std::shared_ptr<fna::Texture>(wanted.pattern));
    if (shader.patternScale) shader.patternScale->SetValue(fna::Vector2{wanted.patternScale.x, wanted.patternScale.y});
    if (shader.patternOffset)
        shader.patternOffset->SetValue(fna::Vector2{wanted.patternOffset.x, wanted.patternOffset.y});
}

bool settings_hold(const fna::SpriteBatch& batch, const std::shared_ptr<fna::RasterizerState>& rasterizer)
{
    const uint64_t stamp = batch.BeginStamp();
    if (stamp != 0 && stamp == settingsFound.beginStamp && rasterizer.get() == settingsFound.rasterizer) return true;
    if (!batch.IsBegunWith(fna::SpriteSortMode::Deferred, batch.BegunBlendState(), fna::SamplerState::LinearClamp(),
                           fna::DepthStencilState::None(), rasterizer, fna::Matrix::Identity()))
        return false;
    settingsFound = {stamp, rasterizer.get()};
    return true;
}

}  // namespace

const std::shared_ptr<fna::Effect>& text_effect()
{
    return shader().effect;
}

void begin(fna::SpriteBatch& batch, const std::shared_ptr<fna::RasterizerState>& rasterizer,
           const Parameters& parameters)
{
    const Shader& text = shader();
    const bool held = !text.text || effect_holds(text, parameters);
    if (!settings_hold(batch, rasterizer) || (!held && batch.QueuedEffect() == text.effect.get())) {
        // What the batch holds goes out first, with the parameters it was drawn with.
        const std::shared_ptr<fna::BlendState> blend = batch.BegunBlendState();
        batch.End();
        if (!held) set_parameters(text, parameters);
        batch.Begin(fna::SpriteSortMode::Deferred, blend, fna::SamplerState::LinearClamp(),
                    fna::DepthStencilState::None(), rasterizer, text.effect, fna::Matrix::Identity());
        settingsFound = {batch.BeginStamp(), rasterizer.get()};
        return;
    }
    if (!held) set_parameters(text, parameters);
    batch.SetEffect(text.effect);
}

void end(fna::SpriteBatch& batch)
{
    batch.SetEffect(nullptr);
}

}  // namespace text_batch
