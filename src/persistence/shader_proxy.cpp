/*
 * Reads a shader effect through the content manager and forwards technique access to it, with
 * checked() raising when no effect is held.
 */
#include "persistence/shader_proxy.h"

#include "core/exceptions.h"
#include "framework/content_manager.h"

ShaderProxy::ShaderProxy(const std::string& name, std::shared_ptr<Stream> stream)
    : effect(platform_strict::contentManager.read_asset<fna::Effect>(name, std::move(stream)))
{
}

fna::Effect& ShaderProxy::checked() const
{
    if (!effect) throw NullReferenceException();
    return *effect;
}

fna::EffectTechnique& ShaderProxy::CurrentTechnique() const
{
    return checked().CurrentTechnique();
}

void ShaderProxy::set_CurrentTechnique(fna::EffectTechnique& technique)
{
    checked().set_CurrentTechnique(technique);
}

const fna::EffectTechniqueCollection& ShaderProxy::Techniques() const
{
    return checked().Techniques();
}

void ShaderProxy::Dispose()
{
    // Other holders of the shared effect see it disposed too; a second call finds no effect and
    // does nothing.
    if (effect) effect->Dispose();
    effect = nullptr;
}
