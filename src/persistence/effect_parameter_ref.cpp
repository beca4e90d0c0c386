/*
 * Resolves a named shader parameter in steps, keeping the effect, the pointer and the last miss
 * for later calls.
 */
#include "persistence/effect_parameter_ref.h"

#include "persistence/asset_cache.h"
#include "persistence/shader_proxy.h"

fna::EffectParameter* EffectParameterRef_s::RawEffectParameter()
{
    if (!effect || effect->IsDisposed()) {
        // The old pointer came from the old effect, and -1 equals no count, so the new effect gets
        // a fresh search.
        parameter = nullptr;
        missedAtCount = -1;
        const std::shared_ptr<ShaderProxy> shader = asset_cache::get<ShaderProxy>(String(effectPath));
        effect = shader ? shader->Effect() : nullptr;
        if (!effect) return nullptr;
    }
    if (parameter != nullptr) return parameter;
    const fna::EffectParameterCollection& parameters = effect->Parameters();
    if (parameters.Count() == missedAtCount) return nullptr;
    parameter = parameters[parameterName];
    if (parameter == nullptr) missedAtCount = parameters.Count();
    return parameter;
}
