#pragma once
// BasicEffect: the framework's built-in effect for untextured or textured,
// optionally vertex-coloured geometry with world, view and projection
// matrices (row vectors: a point goes through World, then View, then
// Projection). The colour drawn is the diffuse colour with Alpha, times the
// vertex colour when VertexColorEnabled, times the texture when
// TextureEnabled. Lighting and fog are not offered (nothing here uses them).
//
// Its values live in parameters of the same names, so the backends read it
// like any effect. Defaults: identity matrices, white, alpha 1, both flags
// off. Threads: main thread.

#include "framework/framework_effect.h"

namespace fna {

class BasicEffect final : public Effect {
public:
    explicit BasicEffect(fna::GraphicsDevice& device);

    Matrix World() const { return _world.GetValueMatrix(); }
    void set_World(const Matrix& value) { _world.SetValue(value); }
    Matrix View() const { return _view.GetValueMatrix(); }
    void set_View(const Matrix& value) { _view.SetValue(value); }
    Matrix Projection() const { return _projection.GetValueMatrix(); }
    void set_Projection(const Matrix& value) { _projection.SetValue(value); }
    Vector3 DiffuseColor() const { return _diffuseColor.GetValueVector3(); }
    void set_DiffuseColor(Vector3 value) { _diffuseColor.SetValue(value); }
    float Alpha() const { return _alpha.GetValueSingle(); }
    void set_Alpha(float value) { _alpha.SetValue(value); }
    bool VertexColorEnabled() const { return _vertexColorEnabled.GetValueBoolean(); }
    void set_VertexColorEnabled(bool value) { _vertexColorEnabled.SetValue(value); }
    bool TextureEnabled() const { return _textureEnabled.GetValueBoolean(); }
    void set_TextureEnabled(bool value) { _textureEnabled.SetValue(value); }
    std::shared_ptr<fna::Texture> Texture() const { return _texture.GetValueTexture(); }
    void set_Texture(std::shared_ptr<fna::Texture> value) { _texture.SetValue(std::move(value)); }

    // The layout every BasicEffect shares.
    static const ShaderLayout& shared_layout();

private:
    EffectParameter& _world;
    EffectParameter& _view;
    EffectParameter& _projection;
    EffectParameter& _diffuseColor;
    EffectParameter& _alpha;
    EffectParameter& _vertexColorEnabled;
    EffectParameter& _textureEnabled;
    EffectParameter& _texture;
};

}  // namespace fna
