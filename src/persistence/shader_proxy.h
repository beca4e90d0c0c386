#pragma once
// The asset object of a shader: holds the framework Effect read from one
// plain framework content file. The asset cache creates it when the shader
// loads and disposes it when the shader is unloaded; after Dispose, Effect()
// is missing (effect parameter references then find the reloaded shader).
//
// Creation reads through the shell's content manager and closes the stream,
// also when the content reader fails. CurrentTechnique and Techniques need an
// effect (NullReferenceException otherwise).
//
// A persisted record without members (an empty message): the effect itself
// is never written.
//
// Threads: main thread only.

#include "core/stream.h"
#include "core/record.h"
#include "framework/framework_effect.h"

#include <memory>
#include <string>

class ShaderProxy {
public:
    ShaderProxy() = default;
    ShaderProxy(const std::string& name, std::shared_ptr<Stream> stream);

    const std::shared_ptr<fna::Effect>& Effect() const { return effect; }
    fna::EffectTechnique& CurrentTechnique() const;
    void set_CurrentTechnique(fna::EffectTechnique& technique);
    const fna::EffectTechniqueCollection& Techniques() const;
    void Dispose();

    std::shared_ptr<fna::Effect> effect;

private:
    fna::Effect& checked() const;
};
KEX_CLASS(ShaderProxy,
    KEX_PROTO_ROOT)
