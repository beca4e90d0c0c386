/*
 * Builds GLSL text by joining strings and makes no GL call itself. A source is a fixed header,
 * then global declarations, then a main function; the program asked for decides the last two. The
 * names vColor and vTexCoord tie the two stages together: the vertex header's outputs are the
 * pixel header's inputs, so a vertex source and a pixel source can be chosen independently. The
 * held-sprite pair is the exception, since its pixel source also reads flat values that only its
 * own vertex source writes. The arithmetic in that pair repeats the sprite, text and skew fill
 * programs, so a change to one of those has to be made in both places.
 */
#include "framework/framework_gl_programs.h"

#include "core/exceptions.h"

namespace fna::gl_programs {

namespace {

// GLSL wants #version ahead of any other statement, so the raw string starts with it and the
// header goes first in a source. The outputs must match the inputs of pixelHeader in name and
// type, or the program does not link.
constexpr std::string_view vertexHeader = R"(#version 330 core
layout(location = 0) in vec3 Position;
layout(location = 1) in vec4 VertexColor;
layout(location = 2) in vec2 TextureCoordinate;
uniform float kexFlipY;
out vec4 vColor;
out vec2 vTexCoord;
)";

// kexSlot0 is declared here for all pixel sources, so the declarations added afterwards must leave
// it out: a second declaration in the same shader is an error.
constexpr std::string_view pixelHeader = R"(#version 330 core
in vec4 vColor;
in vec2 vTexCoord;
out vec4 fragColor;
uniform sampler2D kexSlot0;
)";

// `position` is a bare GLSL expression without a semicolon. `uniforms` lands at global scope, so
// it may hold helper functions too, as the shadow program's does. The flip comes after the
// position is complete and negates y alone, which also reverses the winding of the triangles on
// screen.
std::string vertex_with(std::string_view uniforms, std::string_view position)
{
    std::string source(vertexHeader);
    source += uniforms;
    source += "void main()\n{\n    gl_Position = ";
    source += position;
    source += ";\n    gl_Position.y *= kexFlipY;\n    vColor = VertexColor;\n    vTexCoord = TextureCoordinate;\n}\n";
    return source;
}

// `body` is made of whole statements with their own semicolons, and it has to write fragColor on
// each path that does not discard. `declarations` stands before main, so functions can go there.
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
    // A stored byte of 37 reads as 37/255; scaling and rounding bring back exactly 37 despite
    // float error. In a palette 256 wide it is looked up at 37.5/256, the centre of its entry, so
    // linear filtering does not mix in a neighbour. The max keeps a PaletteRes of 0 from dividing
    // by zero. The text leaves `texel` and `colour` declared for the statements that callers
    // append.
    const std::string slot = "kexSlot" + std::to_string(paletteSlot);
    return "    vec4 texel = texture(kexSlot0, vTexCoord);\n"
           "    float entry = floor(texel.r * 255.0 + 0.5);\n"
           "    vec4 colour = texture(" + slot + ", vec2((entry + 0.5) / max(PaletteRes.x, 1.0), 0.5));\n"
           "    colour.a *= texel.a;\n";
}

std::string palette_declarations(int32_t paletteSlot)
{
    std::string declarations = "uniform vec2 PaletteRes;\n";
    // Slot 0 is skipped because pixelHeader has declared it.
    if (paletteSlot != 0) declarations += "uniform sampler2D kexSlot" + std::to_string(paletteSlot) + ";\n";
    return declarations;
}

std::string color_uniform(std::string_view colorParameter)
{
    // An empty name would produce a declaration with no identifier, which fails only when the
    // driver compiles it; throwing here names the argument at fault.
    if (colorParameter.empty()) throw ArgumentException("This program multiplies by a colour parameter.", "colorParameter");
    return "uniform vec4 " + std::string(colorParameter) + ";\n";
}

// The rim light: the texel (or its palette colour) times SprCol, lit by
// the ambiance target at this pixel (white when none is bound) and by the
// four light slots. A slot lights the sprite's edges that face it: where the
// sprite is opaque and the texel Width further towards the light is not;
// its strength falls off with the light's distance over its radius.
std::string rim_light(bool palette, bool glitch)
{
    // The slots are fixed here: 0 holds the sprite, 1 the palette if there is one, 2 the ambiance
    // target. The paletteSlot given to pixel_source has no effect on these programs.
    std::string declarations = "uniform vec4 SprCol;\nuniform vec2 LightFactors;\nuniform float Width;\n"
                               "uniform float Power;\nuniform float Edge;\nuniform vec3 Angle[4];\n"
                               "uniform float RadSq[4];\nuniform vec4 Color[4];\nuniform sampler2D kexSlot2;\n";
    if (glitch) declarations += "uniform float GlitchFade;\n";
    std::string body;
    if (palette) {
        declarations += palette_declarations(1);
        body = palette_lookup(1);
    } else {
        body = "    vec4 texel = texture(kexSlot0, vTexCoord);\n    vec4 colour = texel;\n";
    }
    // With d2 a quarter of RadSq, fall is 0.75 and counts squared, 0.5625. With Edge 0, an opaque
    // texel beside a clear one gives edge 1, and one inside the sprite gives 1 - 1 = 0. The y of
    // Angle is negated because texture rows run downwards. The 1e-6 limits keep a zero radius from
    // dividing by zero and a zero direction from being normalized. Light changes only rgb; alpha
    // stays as SprCol and vColor made it.
    body += "    colour *= SprCol * vColor;\n"
            "    vec3 ambient = texture(kexSlot2, gl_FragCoord.xy / vec2(textureSize(kexSlot2, 0))).rgb;\n"
            "    vec3 rim = vec3(0.0);\n"
            "    for (int i = 0; i < 4; ++i) {\n"
            "        float d2 = dot(Angle[i], Angle[i]);\n"
            "        float fall = clamp(1.0 - d2 / max(RadSq[i], 1e-6), 0.0, 1.0);\n"
            "        vec2 towards = vec2(Angle[i].x, -Angle[i].y);\n"
            "        towards = length(towards) > 1e-6 ? normalize(towards) : vec2(0.0);\n"
            "        float beyond = texture(kexSlot0, vTexCoord + towards * Width).a;\n"
            "        float edge = clamp(texel.a - beyond + Edge, 0.0, 1.0);\n"
            "        rim += Color[i].rgb * fall * fall * edge * Power;\n"
            "    }\n"
            "    colour.rgb *= ambient * LightFactors.x + rim * LightFactors.y;\n";
    // Scales alpha together with the colour, unlike the lighting above, which leaves alpha alone.
    if (glitch) body += "    colour *= clamp(GlitchFade, 0.0, 1.0);\n";
    body += "    fragColor = colour;\n";
    return pixel_with(declarations, body);
}

// The strongest opacity found at `reach` texture units around the texel, in
// eight directions: the halo of glow and shield.
constexpr std::string_view haloFunction = R"(float halo(float reach)
{
    float around = 0.0;
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 0.7853982;
        around = max(around, texture(kexSlot0, vTexCoord + vec2(cos(a), sin(a)) * reach).a);
    }
    return around;
}
)";

}  // namespace

// Each case passes vertex_with a position expression that takes the vertex to clip space. Where
// there are several matrices the parentheses apply World first, so each step multiplies a matrix
// by a vector and no matrix product is worked out per vertex. `keep` means a pass without a vertex
// program of its own; it shares the sprite's text.
std::string vertex_source(VertexProgram program)
{
    switch (program) {
    case VertexProgram::sprite:
    case VertexProgram::keep:
        return vertex_with("uniform mat4 MatrixTransform;\n", "MatrixTransform * vec4(Position, 1.0)");
    case VertexProgram::worldViewProj:
        return vertex_with("uniform mat4 WorldViewProj;\n", "WorldViewProj * vec4(Position, 1.0)");
    case VertexProgram::worldTimesViewProj:
        return vertex_with("uniform mat4 World;\nuniform mat4 ViewProj;\n", "ViewProj * (World * vec4(Position, 1.0))");
    // An infinite RadSq selects one direction, -Angle, for all vertices; otherwise the direction
    // runs from SrcPos to the vertex. A vertex at height 4 with away = (1, -2, 0) is moved by 2
    // times away, so x grows by 2 and y becomes 0. The limit of -0.01 keeps the direction pointing
    // down, so a light level with the vertex or below it cannot cause a division by zero or throw
    // the shadow upwards.
    case VertexProgram::shadowProject:
        // The sprite stands on the floor (y = 0); its shadow lies on it,
        // each vertex carried along the light's direction down to y = 0.
        return vertex_with("uniform mat4 World;\nuniform mat4 ViewProj;\nuniform vec3 Angle;\nuniform vec3 SrcPos;\n"
                           "uniform float RadSq;\n"
                           "vec4 on_floor(vec4 world)\n{\n"
                           "    vec3 away = isinf(RadSq) ? -Angle : world.xyz - SrcPos;\n"
                           "    away.y = min(away.y, -0.01);\n"
                           "    return vec4(world.xyz - away * (world.y / away.y), 1.0);\n}\n",
                           "ViewProj * on_floor(World * vec4(Position, 1.0))");
    case VertexProgram::basic:
        return vertex_with("uniform mat4 World;\nuniform mat4 View;\nuniform mat4 Projection;\n",
                           "Projection * (View * (World * vec4(Position, 1.0)))");
    }
    // Reached only by a value that is none of the cases, such as a bad cast, since each case
    // returns.
    throw ArgumentOutOfRangeException("program");
}

// colorParameter matters only to the two TimesColor programs, and paletteSlot only to palette and
// paletteTimesColor; the other cases ignore them.
std::string pixel_source(PixelProgram program, std::string_view colorParameter, int32_t paletteSlot)
{
    switch (program) {
    case PixelProgram::spriteTexture:
        return pixel_with("", "    fragColor = texture(kexSlot0, vTexCoord) * vColor;\n");
    case PixelProgram::palette:
        return pixel_with(palette_declarations(paletteSlot), palette_lookup(paletteSlot) + "    fragColor = colour * vColor;\n");
    // Negative channels are raised to 0 first because pow is undefined for a negative base. Alpha
    // is not put through the curve.
    case PixelProgram::gamma:
        return pixel_with("uniform float Gamma;\n",
                          "    vec4 colour = texture(kexSlot0, vTexCoord) * vColor;\n"
                          "    fragColor = vec4(pow(max(colour.rgb, vec3(0.0)), vec3(Gamma)), colour.a);\n");
    // Fades towards black, not towards clear: FadeAmount 0.25 keeps three quarters of the colour
    // and leaves alpha as it was.
    case PixelProgram::fade:
        return pixel_with("uniform float FadeAmount;\n",
                          "    vec4 colour = texture(kexSlot0, vTexCoord) * vColor;\n"
                          "    fragColor = vec4(colour.rgb * (1.0 - clamp(FadeAmount, 0.0, 1.0)), colour.a);\n");
    case PixelProgram::textureTimesColor:
        return pixel_with(color_uniform(colorParameter),
                          "    fragColor = texture(kexSlot0, vTexCoord) * " + std::string(colorParameter) + " * vColor;\n");
    case PixelProgram::paletteTimesColor:
        return pixel_with(color_uniform(colorParameter) + palette_declarations(paletteSlot),
                          palette_lookup(paletteSlot) + "    fragColor = colour * " + std::string(colorParameter) +
                              " * vColor;\n");
    case PixelProgram::rimLight: return rim_light(false, false);
    case PixelProgram::rimLightPalette: return rim_light(true, false);
    case PixelProgram::rimLightGlitch: return rim_light(false, true);
    case PixelProgram::rimLightGlitchPalette: return rim_light(true, true);
    // Writes a factor instead of a colour: white where the sprite is clear, darker where it
    // covers. With texel alpha 1, Alpha 0.5 and a Color channel of 0.5, cover is 0.5 and the
    // channel comes out as 0.75. White leaves the target unchanged only under a blend that
    // multiplies.
    case PixelProgram::shadow:
        return pixel_with("uniform vec4 Color;\nuniform float Alpha;\n",
                          "    float cover = texture(kexSlot0, vTexCoord).a * Alpha;\n"
                          "    fragColor = vec4(vec3(1.0) - Color.rgb * cover, 1.0);\n");
    case PixelProgram::reflect:
    // Slot 1 is read at the pixel's own position, one texel to a pixel, so it lines up with the
    // target only if both have the same size. Slot 0 gives just the mask through its alpha. The
    // ripple shifts the look-up by at most 0.003 of the width, about 4 pixels in 1280.
    case PixelProgram::reflectRipples: {
        const bool ripples = program == PixelProgram::reflectRipples;
        return pixel_with("uniform vec4 Color;\nuniform float Time;\nuniform sampler2D kexSlot1;\n",
                          std::string("    vec2 at = gl_FragCoord.xy / vec2(textureSize(kexSlot1, 0));\n") +
                              (ripples ? "    at.x += sin(Time + at.y * 60.0) * 0.003;\n" : "") +
                              "    vec4 mask = texture(kexSlot0, vTexCoord);\n"
                              "    fragColor = texture(kexSlot1, at) * Color * vColor * mask.a;\n");
    }
    // With a halo of 0.6, Bias 0.2, Anim 1 and Time 0.25, strength is 0.8 * 0.75 = 0.6. Anim 0
    // switches the fade over Time off, and Anim 1 lets it reach nothing at Time 1.
    case PixelProgram::glow:
        return pixel_with(std::string("uniform vec4 Color;\nuniform float Radius;\nuniform float Bias;\n"
                                      "uniform float Anim;\nuniform float Time;\n") +
                              std::string(haloFunction),
                          "    float strength = clamp(halo(Radius) + Bias, 0.0, 1.0) * (1.0 - Anim * clamp(Time, 0.0, 1.0));\n"
                          "    fragColor = Color * vColor * strength;\n");
    // A zero Angle makes `facing` equal to `outward`, so the dot product is 1 and the whole ring
    // shows. Otherwise Spread sets the arc: at 0.5 the light starts where the dot product passes
    // 0.5, which is 60 degrees to either side of Angle.
    case PixelProgram::shield:
        return pixel_with(std::string("uniform vec4 Color;\nuniform float Spread;\nuniform vec2 Angle;\n"
                                      "uniform float Time;\n") +
                              std::string(haloFunction),
                          "    vec2 outward = vTexCoord - vec2(0.5);\n"
                          "    outward = length(outward) > 1e-6 ? normalize(vec2(outward.x, -outward.y)) : vec2(0.0);\n"
                          "    vec2 facing = length(Angle) > 1e-6 ? normalize(Angle) : outward;\n"
                          "    float side = smoothstep(1.0 - Spread, 1.0, dot(outward, facing));\n"
                          "    fragColor = Color * vColor * halo(0.05) * side * (1.0 - clamp(Time, 0.0, 1.0));\n");
    case PixelProgram::eliteShield:
        return pixel_with("uniform vec4 Color;\nuniform vec4 Shield;\n",
                          "    fragColor = texture(kexSlot0, vTexCoord) * Color * Shield * vColor;\n");
    // Over a white pattern this comes down to vColor * cover, which is what the held program
    // computes for its text kind.
    case PixelProgram::text:
        // One-byte textures read back as (0, 0, 0, coverage).
        return pixel_with("uniform sampler2D kexSlot1;\nuniform vec2 PatternScale;\nuniform vec2 PatternOffset;\n",
                          "    float cover = texture(kexSlot0, vTexCoord).a;\n"
                          "    fragColor = texture(kexSlot1, vTexCoord * PatternScale + PatternOffset) * vColor * cover;\n");
    // With Min 0, Max 0.5 and Skew 0.2, the top row (y = 0) keeps x up to 0.4 and the bottom row
    // (y = 1) up to 0.6, so the average is 0.5.
    case PixelProgram::skewFill:
        // `at` is the pixel's place measured along the slant: each edge
        // crosses its fraction at mid-height, so the part kept is as wide as
        // the fill on average, and leans by Skew fractions of the width over
        // the height (further right towards the top for a negative skew). An
        // edge on or past the border cuts nothing: a bar filled from its end
        // keeps that end square.
        return pixel_with("uniform float Min;\nuniform float Max;\nuniform float Skew;\n",
                          "    float at = vTexCoord.x - Skew * (vTexCoord.y - 0.5);\n"
                          "    if ((Min > 0.0 && at < Min) || (Max < 1.0 && at > Max)) discard;\n"
                          "    fragColor = texture(kexSlot0, vTexCoord) * vColor;\n");
    // The texture is sampled inside a condition, which is sound here because a uniform decides it:
    // all pixels of a draw take the same branch, so the automatic derivatives stay defined.
    case PixelProgram::basic:
        return pixel_with("uniform vec3 DiffuseColor;\nuniform float Alpha;\nuniform bool VertexColorEnabled;\n"
                          "uniform bool TextureEnabled;\n",
                          "    vec4 colour = vec4(DiffuseColor, Alpha);\n"
                          "    if (VertexColorEnabled) colour *= vColor;\n"
                          "    if (TextureEnabled) colour *= texture(kexSlot0, vTexCoord);\n"
                          "    fragColor = colour;\n");
    }
    throw ArgumentOutOfRangeException("program");
}

// Written out in full because main has three more outputs to set than vertex_with provides. They
// are flat, as GLSL demands of integers, so a quad's values are not interpolated. Unit arrives as
// floats, and adding 0.5 before the truncation turns 1.9999 into 2 instead of 1.
std::string held_sprites_vertex_source()
{
    std::string source(vertexHeader);
    source += "layout(location = 3) in vec2 Unit;\nlayout(location = 4) in vec3 Look;\nlayout(location = 5) in vec4 Clip;\n"
              "flat out ivec2 vUnit;\nflat out vec3 vLook;\nflat out vec4 vClip;\nuniform mat4 MatrixTransform;\n"
              "void main()\n{\n    gl_Position = MatrixTransform * vec4(Position, 1.0);\n"
              "    gl_Position.y *= kexFlipY;\n    vColor = VertexColor;\n    vTexCoord = TextureCoordinate;\n"
              "    vUnit = ivec2(Unit + 0.5);\n    vLook = Look;\n    vClip = Clip;\n}\n";
    return source;
}

// The upper limit of 16 is the number of texture units that GL 3.3 guarantees a fragment shader.
std::string held_sprites_pixel_source(int32_t units)
{
    if (units < 1 || units > 16) throw ArgumentOutOfRangeException("units");
    // The texture coordinate's derivatives are taken before the choice of
    // slot or any discard, where every pixel of a block runs them, and
    // sampled with, so that each texture is filtered as the one-texture
    // programs filter it. The products keep those programs' order.
    std::string declarations = "flat in ivec2 vUnit;\nflat in vec3 vLook;\nflat in vec4 vClip;\nuniform vec2 kexClipRows;\n";
    // Clip edges are compared with pixel centres: left 10 and right 20 keep the centres 10.5 to
    // 19.5, ten pixels. For a back buffer 720 high, kexClipRows of (720, -1) turns GL's bottom
    // row, y = 0.5, into 719.5, the last row counted from the top.
    std::string body = "    vec2 dx = dFdx(vTexCoord);\n    vec2 dy = dFdy(vTexCoord);\n"
                       "    vec2 pixel = vec2(gl_FragCoord.x, kexClipRows.x + kexClipRows.y * gl_FragCoord.y);\n"
                       "    if (pixel.x < vClip.x || pixel.y < vClip.y || pixel.x >= vClip.z || pixel.y >= vClip.w) discard;\n"
                       "    vec4 texel;\n";
    // Writes an if/else chain because GLSL 3.30 cannot index samplers with a value that varies by
    // vertex. For three units it tests 0, then 1, and takes slot 2 without a test, so `texel` is
    // set whatever vUnit.x holds; a single unit gets no test at all.
    for (int32_t unit = 0; unit < units; ++unit) {
        const std::string slot = "kexSlot" + std::to_string(unit);
        if (unit > 0) declarations += "uniform sampler2D " + slot + ";\n";
        body += unit == 0 ? "    " : "    else ";
        if (unit + 1 < units) body += "if (vUnit.x == " + std::to_string(unit) + ") ";
        body += "texel = textureGrad(" + slot + ", vTexCoord, dx, dy);\n";
    }
    // The literals 1 and 2 are the values of HeldKind::text and HeldKind::skewFill, so reordering
    // that enum breaks this text. vLook carries Min, Max and Skew as x, y and z. A skew fill that
    // survives the discard goes on to the sprite's product.
    body += "    if (vUnit.y == 1) {\n"
            "        fragColor = vColor * texel.a;\n"
            "        return;\n"
            "    }\n"
            "    if (vUnit.y == 2) {\n"
            "        float at = vTexCoord.x - vLook.z * (vTexCoord.y - 0.5);\n"
            "        if ((vLook.x > 0.0 && at < vLook.x) || (vLook.y < 1.0 && at > vLook.y)) discard;\n"
            "    }\n"
            "    fragColor = texel * vColor;\n";
    return pixel_with(declarations, body);
}

}  // namespace fna::gl_programs
