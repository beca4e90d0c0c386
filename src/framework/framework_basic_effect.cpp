/*
 * Builds an effect without compiled code, whose matrices, colour, alpha, flags and texture are
 * named parameters. It is tied to one static layout of a single technique and pass, which names
 * the programs to run.
 */
#include "framework/framework_basic_effect.h"

namespace fna {

const ShaderLayout& BasicEffect::shared_layout()
{
    static const ShaderLayout layout{
        "BasicEffect",
        {"World", "View", "Projection", "DiffuseColor", "Alpha", "VertexColorEnabled", "TextureEnabled", "Texture"},
        {"Texture"},
        "",
        {{"BasicEffect", {{"P0", VertexProgram::basic, PixelProgram::basic}}}}};
    return layout;
}

BasicEffect::BasicEffect(fna::GraphicsDevice& device)
    : Effect(device, Array<uint8_t>(0), "BasicEffect"),
      _world(declare_parameter("World")),
      _view(declare_parameter("View")),
      _projection(declare_parameter("Projection")),
      _diffuseColor(declare_parameter("DiffuseColor")),
      _alpha(declare_parameter("Alpha")),
      _vertexColorEnabled(declare_parameter("VertexColorEnabled")),
      _textureEnabled(declare_parameter("TextureEnabled")),
      _texture(declare_parameter("Texture"))
{
    // Without the layout, pass_layout would return its default programs, not the basic ones.
    set_layout(&shared_layout());
    declare_technique("BasicEffect", {"P0"});
    _world.SetValue(Matrix::Identity());
    _view.SetValue(Matrix::Identity());
    _projection.SetValue(Matrix::Identity());
    _diffuseColor.SetValue(Vector3{1, 1, 1});
    _alpha.SetValue(1.0f);
    _vertexColorEnabled.SetValue(false);
    _textureEnabled.SetValue(false);
    // Stores a typed null, so Texture() returns null; a parameter never set raises
    // InvalidCastException when read.
    _texture.SetValue(std::shared_ptr<fna::Texture>());
}

}  // namespace fna
