#pragma once
// EffectParameterRef_s: one parameter of one shader, named by the shader's
// asset path and the parameter's name. The parameter is found on first use
// (the shader is loaded through the asset cache when needed) and kept until
// the shader's effect is disposed (its asset unloaded); the next use then
// finds the reloaded shader's parameter. A name the shader does not declare
// gives no parameter, and set_value then does nothing; it is looked for
// again only once the effect declares more parameters (an effect's
// parameters are only ever added to), so a miss costs a comparison per use. A shader the cache cannot load fails as asset_cache::get fails.
//
// A value record whose caches live in the holder's copy: hold it in a field
// and use it in place. Threads: main thread only (drawing).

#include "core/array.h"
#include "framework/framework_effect.h"
#include "core/framework_math.h"
#include "framework/framework_texture.h"

#include <memory>
#include <string>

struct EffectParameterRef_s {
    std::string effectPath;
    std::string parameterName;
    std::shared_ptr<fna::Effect> effect;
    fna::EffectParameter* parameter = nullptr;
    int32_t missedAtCount = -1;  // the effect's parameter count when the name was last missed

    EffectParameterRef_s(std::string effectPath, std::string parameterName)
        : effectPath(std::move(effectPath)), parameterName(std::move(parameterName)) {}

    fna::EffectParameter* RawEffectParameter();

    void set_value(bool value) { set(value); }
    void set_value(float value) { set(value); }
    void set_value(const fna::Matrix& value) { set(value); }
    void set_value(fna::Vector4 value) { set(value); }
    void set_value(fna::Vector3 value) { set(value); }
    void set_value(fna::Vector2 value) { set(value); }
    void set_value(const Array<float>& value) { set(value); }
    void set_value(const Array<fna::Vector3>& value) { set(value); }
    void set_value(const Array<fna::Vector4>& value) { set(value); }
    void set_value(std::shared_ptr<fna::Texture> value) { set(std::move(value)); }

private:
    template <class V>
    void set(V&& value)
    {
        if (fna::EffectParameter* found = RawEffectParameter()) found->SetValue(std::forward<V>(value));
    }
};
