#pragma once
// What our framework layer knows of a shader without reading its compiled
// code: the parameters it declares, its techniques and passes, and for each
// pass the program our backends run in its place.
//
// The game's shader files hold code compiled for another graphics API, which
// this layer never decodes. The shaders the game draws with are known by
// their asset path (find_shader_layout): each gets the techniques and
// parameters its callers rely on, and every pass is drawn by one of a few
// programs of our own:
//   vertex:  sprite (the sprite batch's transform, "MatrixTransform"),
//            keep (a pixel-only effect: the vertex stage applied before it
//            stays, as when a sprite batch draws with an effect),
//            worldViewProj ("WorldViewProj"), worldTimesViewProj ("World"
//            then "ViewProj"), shadowProject ("World" then "ViewProj", the
//            vertex carried to the floor away from the light at "SrcPos", or
//            against the direction "Angle" when "RadSq" is infinite), basic
//            (BasicEffect's world, view, projection);
//   pixel:   spriteTexture (texture times vertex colour), palette (the
//            texture's red channel looks up "Palette", "PaletteRes" wide,
//            times vertex colour), gamma (texture times vertex colour, its
//            colour raised to "Gamma"), fade (texture times vertex colour,
//            darkened by "FadeAmount"), textureTimesColor (texture times the
//            shader's colour parameter), paletteTimesColor (palette look-up
//            times the colour parameter), basic (BasicEffect), and the sprite
//            styles: rimLight* (texture or palette look-up times "SprCol",
//            lit by the "Ambiance" target behind it and by up to four lights,
//            "Angle"/"RadSq"/"Color" arrays, brightest on the sprite's edges
//            facing them; the glitch forms fade by "GlitchFade"), shadow
//            (1 - "Color" where the sprite is opaque, for minimum blending),
//            reflect (the "Reflect" target seen through the sprite, rippling
//            with "Time" past the still technique), glow and shield (a halo
//            of "Radius"/"Spread" around the silhouette, fading with "Time"),
//            eliteShield (the texture tinted by "Shield"), text (the vertex
//            colour times the one-byte coverage of the texture drawn, times
//            "Pattern" sampled at the texture coordinate times
//            "PatternScale" plus "PatternOffset"), skewFill (texture times
//            vertex colour, kept only between the edges "Min" and "Max",
//            fractions of the texture's width that each edge reaches at
//            mid-height, from where it leans by "Skew" fractions of the
//            width over the texture's height, further right towards the top
//            for a negative skew; an edge on or past the border cuts
//            nothing).
// Texture parameters take the device's texture slots in the order `samplers`
// lists them; slot 0 is the texture being drawn.
//
// Layouts are constant data for the life of the process. Any thread.

#include <cstdint>
#include <string_view>
#include <vector>

namespace fna {

enum class VertexProgram : int32_t { sprite, keep, worldViewProj, worldTimesViewProj, shadowProject, basic };
enum class PixelProgram : int32_t {
    spriteTexture, palette, gamma, fade, textureTimesColor, paletteTimesColor, basic,
    rimLight, rimLightPalette, rimLightGlitch, rimLightGlitchPalette, shadow, reflect, reflectRipples, glow, shield,
    eliteShield, text, skewFill
};

struct PassLayout {
    std::string_view name;
    VertexProgram vertex = VertexProgram::keep;
    PixelProgram pixel = PixelProgram::spriteTexture;
};

struct TechniqueLayout {
    std::string_view name;
    std::vector<PassLayout> passes;
};

struct ShaderLayout {
    std::string_view path;
    std::vector<std::string_view> parameters;  // declaration order
    std::vector<std::string_view> samplers;    // texture parameters, in slot order
    std::string_view colorParameter;           // the colour the *TimesColor programs multiply by; empty when none
    std::vector<TechniqueLayout> techniques;
};

// The layout of the shader at that asset path, or null for a shader this
// layer does not know (it stays opaque: no technique, no parameter).
const ShaderLayout* find_shader_layout(std::string_view assetPath);

// Every known layout, in the order the sprite drawer lists its shaders.
const std::vector<ShaderLayout>& known_shader_layouts();

}  // namespace fna
