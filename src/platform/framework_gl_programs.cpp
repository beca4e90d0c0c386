/*
 * Builds the GLSL source text of the vertex and pixel programs from a fixed header, the uniforms a
 * program needs and its body. vertex_source and pixel_source choose the pieces by enum value and
 * raise for a value they do not know. The two stages meet in vColor and vTexCoord, so these must
 * keep the same names and types in both headers. Uniform names in the text are a contract with the
 * code that sets them.
 */
#include "platform/framework_gl_programs.h"

#include "core/exceptions.h"

namespace fna::gl_programs {

namespace {

// The version directive must come first in the source, so the raw string starts with it. The three
// locations must match the attribute numbers used when vertices are bound.
constexpr std::string_view vertexHeader = R"(#version 330 core
layout(location = 0) in vec3 Position;
layout(location = 1) in vec4 VertexColor;
layout(location = 2) in vec2 TextureCoordinate;
uniform float kexFlipY;
out vec4 vColor;
out vec2 vTexCoord;
)";

constexpr std::string_view pixelHeader = R"(#version 330 core
in vec4 vColor;
in vec2 vTexCoord;
out vec4 fragColor;
uniform sampler2D kexSlot0;
)";

std::string vertex_with(std::string_view uniforms, std::string_view position)
{
    std::string source(vertexHeader);
    source += uniforms;
    source += "void main()\n{\n    gl_Position = ";
    source += position;
    // The factor 1 leaves the picture as it is and -1 turns it upside down. An unset uniform is 0,
    // which would flatten everything onto one line, so it must be set before drawing.
    source += ";\n    gl_Position.y *= kexFlipY;\n    vColor = VertexColor;\n    vTexCoord = TextureCoordinate;\n}\n";
    return source;
}

std::string pixel_with(std::string_view declarations, std::string_view body)
{
    std::string source(pixelHeader);
    source += declarations;
    source += "void main()\n{\n";
    source += body;
    source += "}\n";
    return source;
}

// The palette look-up: the texel's red channel picks an entry of a palette
// PaletteRes.x entries wide; the texel's alpha stays.
std::string palette_lookup(int32_t paletteSlot)
{
    const std::string slot = "kexSlot" + std::to_string(paletteSlot);
    // Red arrives as 0 to 1 and is rounded back to a whole entry: 0.2 becomes 51. Adding 0.5
    // before dividing by the width hits the middle of the entry, 51.5 / 256 in a palette of 256,
    // so neighbours do not blend in. max avoids dividing by zero while PaletteRes is unset. The
    // code pasted after this text uses its variable colour.
    return "    vec4 texel = texture(kexSlot0, vTexCoord);\n"
           "    float entry = floor(texel.r * 255.0 + 0.5);\n"
           "    vec4 colour = texture(" + slot + ", vec2((entry + 0.5) / max(PaletteRes.x, 1.0), 0.5));\n"
           "    colour.a *= texel.a;\n";
}

std::string palette_declarations(int32_t paletteSlot)
{
    std::string declarations = "uniform vec2 PaletteRes;\n";
    // The pixel header already declares slot 0, so declaring it again here would repeat it. The
    // slot must be the same one given to palette_lookup.
    if (paletteSlot != 0) declarations += "uniform sampler2D kexSlot" + std::to_string(paletteSlot) + ";\n";
    return declarations;
}

std::string color_uniform(std::string_view colorParameter)
{
    // An empty name would produce a declaration that does not compile. The name is pasted in
    // unchanged, so it must be a valid GLSL identifier that differs from the others in the
    // program.
    if (colorParameter.empty()) throw ArgumentException("This program multiplies by a colour parameter.", "colorParameter");
    return "uniform vec4 " + std::string(colorParameter) + ";\n";
}

}  // namespace

std::string vertex_source(VertexProgram program)
{
    switch (program) {
    case VertexProgram::sprite:
    // keep uses the same vertex source as sprite.
    case VertexProgram::keep:
        return vertex_with("uniform mat4 MatrixTransform;\n", "MatrixTransform * vec4(Position, 1.0)");
    case VertexProgram::worldViewProj:
        return vertex_with("uniform mat4 WorldViewProj;\n", "WorldViewProj * vec4(Position, 1.0)");
    case VertexProgram::worldTimesViewProj:
        // The brackets apply World first and then ViewProj, each to a vector, so no two matrices
        // are multiplied per vertex.
        return vertex_with("uniform mat4 World;\nuniform mat4 ViewProj;\n", "ViewProj * (World * vec4(Position, 1.0))");
    case VertexProgram::basic:
        return vertex_with("uniform mat4 World;\nuniform mat4 View;\nuniform mat4 Projection;\n",
                           "Projection * (View * (World * vec4(Position, 1.0)))");
    }
    // Reached for a value outside the cases above. Without a default label, a compiler can warn
    // when a new enumerator is not handled.
    throw ArgumentOutOfRangeException("program");
}

std::string pixel_source(PixelProgram program, std::string_view colorParameter, int32_t paletteSlot)
{
    switch (program) {
    case PixelProgram::spriteTexture:
        return pixel_with("", "    fragColor = texture(kexSlot0, vTexCoord) * vColor;\n");
    case PixelProgram::palette:
        return pixel_with(palette_declarations(paletteSlot), palette_lookup(paletteSlot) + "    fragColor = colour * vColor;\n");
    case PixelProgram::gamma:
        // pow is undefined for a negative base, hence the max. The vertex colour is applied before
        // the curve, and alpha is left out of it: with Gamma at 2, a channel of 0.5 becomes 0.25.
        return pixel_with("uniform float Gamma;\n",
                          "    vec4 colour = texture(kexSlot0, vTexCoord) * vColor;\n"
                          "    fragColor = vec4(pow(max(colour.rgb, vec3(0.0)), vec3(Gamma)), colour.a);\n");
    case PixelProgram::fade:
        // Darkens towards black and keeps alpha: an amount of 0.25 turns 0.8 into 0.6. Clamping
        // stops values outside 0 to 1 from brightening the picture or making it negative.
        return pixel_with("uniform float FadeAmount;\n",
                          "    vec4 colour = texture(kexSlot0, vTexCoord) * vColor;\n"
                          "    fragColor = vec4(colour.rgb * (1.0 - clamp(FadeAmount, 0.0, 1.0)), colour.a);\n");
    case PixelProgram::textureTimesColor:
        return pixel_with(color_uniform(colorParameter),
                          "    fragColor = texture(kexSlot0, vTexCoord) * " + std::string(colorParameter) + " * vColor;\n");
    case PixelProgram::paletteTimesColor:
        // The two declaration helpers supply the names that the body uses: the colour parameter,
        // PaletteRes and the palette's sampler.
        return pixel_with(color_uniform(colorParameter) + palette_declarations(paletteSlot),
                          palette_lookup(paletteSlot) + "    fragColor = colour * " + std::string(colorParameter) +
                              " * vColor;\n");
    case PixelProgram::basic:
        // Starts from DiffuseColor and Alpha, and each switch multiplies in one more factor. With
        // both off, the result is the plain material colour.
        return pixel_with("uniform vec3 DiffuseColor;\nuniform float Alpha;\nuniform bool VertexColorEnabled;\n"
                          "uniform bool TextureEnabled;\n",
                          "    vec4 colour = vec4(DiffuseColor, Alpha);\n"
                          "    if (VertexColorEnabled) colour *= vColor;\n"
                          "    if (TextureEnabled) colour *= texture(kexSlot0, vTexCoord);\n"
                          "    fragColor = colour;\n");
    }
    throw ArgumentOutOfRangeException("program");
}

}  // namespace fna::gl_programs
