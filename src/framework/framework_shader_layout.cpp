/*
 * Builds a fixed table of shader layouts on first use and finds entries in it by asset path. Each
 * entry gives, by position, the path, the parameters, the texture parameters in slot order, the
 * colour parameter and the techniques, and each pass names the vertex and pixel program to run. A
 * lookup goes through known_shader_layouts, so whichever of the two public functions is called
 * first builds the table. Nothing changes the table afterwards, so pointers and references into it
 * stay good.
 */
#include "framework/framework_shader_layout.h"

namespace fna {

namespace {

using VP = VertexProgram;
using PP = PixelProgram;

// Wraps one vertex and pixel program pair as a technique with a single pass, "P0". The name is a
// view and is not copied, so it must outlive the table; the string literals passed below do.
TechniqueLayout one_pass(std::string_view name, VP vertex, PP pixel)
{
    return {name, {{"P0", vertex, pixel}}};
}

// The fields are filled by position, and parameters and samplers have the same type, so swapping
// the two lists would still compile. A new entry must keep to the order of ShaderLayout's fields,
// and its place here is its place in known_shader_layouts.
std::vector<ShaderLayout> make_layouts()
{
    std::vector<ShaderLayout> layouts;
    // World-space sprite styles: drawn from the shared quad buffer with their own matrices.
    layouts.push_back({"shader/simpleeffect",
                       {"WorldViewProj", "Texture", "Color", "ReplaceColor", "Palette", "PaletteRes"},
                       {"Texture", "Palette"},
                       "Color",
                       {one_pass("Plain", VP::worldViewProj, PP::textureTimesColor),
                        one_pass("Palette", VP::worldViewProj, PP::paletteTimesColor)}});
    layouts.push_back({"shader/shadowsimple",
                       {"World", "ViewProj", "Texture", "Alpha", "Angle", "Color", "RadSq", "SrcPos", "BlurSz"},
                       {"Texture"},
                       "Color",
                       {one_pass("Shadow", VP::shadowProject, PP::shadow)}});
    // The sampler order is not the parameter order: "Palette" takes slot 1 and "Ambiance" slot 2,
    // though "Ambiance" is declared earlier. The colour parameter is "SprCol", because "Color"
    // here belongs to the lights. "Retro" and "RetroPalette" run the same programs as "Plain" and
    // "Palette", so they draw alike.
    layouts.push_back({"shader/rimlight",
                       {"TargetResolution", "World", "ViewProj", "Texture", "Ambiance", "Scale", "SprCol", "LightFactors",
                        "FadeBelowZero", "GlitchFade", "Width", "Power", "Edge", "Angle", "RadSq", "Color", "Palette",
                        "PaletteRes"},
                       {"Texture", "Palette", "Ambiance"},
                       "SprCol",
                       {one_pass("Plain", VP::worldTimesViewProj, PP::rimLight),
                        one_pass("Palette", VP::worldTimesViewProj, PP::rimLightPalette),
                        one_pass("Glitch", VP::worldTimesViewProj, PP::rimLightGlitch),
                        one_pass("GlitchPalette", VP::worldTimesViewProj, PP::rimLightGlitchPalette),
                        one_pass("Retro", VP::worldTimesViewProj, PP::rimLight),
                        one_pass("RetroPalette", VP::worldTimesViewProj, PP::rimLightPalette)}});
    layouts.push_back({"shader/glow",
                       {"WorldViewProj", "Texture", "Color", "Radius", "Bias", "Anim", "Time"},
                       {"Texture"},
                       "Color",
                       {one_pass("Glow", VP::worldViewProj, PP::glow)}});
    layouts.push_back({"shader/shield",
                       {"WorldViewProj", "Texture", "Color", "Spread", "Angle", "Time"},
                       {"Texture"},
                       "Color",
                       {one_pass("Shield", VP::worldViewProj, PP::shield)}});
    layouts.push_back({"shader/eliteshield",
                       {"WorldViewProj", "Texture", "Color", "Shield"},
                       {"Texture"},
                       "Color",
                       {one_pass("EliteShield", VP::worldViewProj, PP::eliteShield)}});
    // GUI and full-screen shaders: sprite-batch effects, pixel stage only.
    layouts.push_back({"shader/skewfill", {"Min", "Max", "Skew"}, {}, "", {one_pass("SkewFill", VP::keep, PP::skewFill)}});
    layouts.push_back({"shader/slice2", {"SliceX", "Amount"}, {}, "", {one_pass("Slice2", VP::keep, PP::spriteTexture)}});
    layouts.push_back({"shader/rotatingalpha",
                       {"Angle", "Width", "Depth"},
                       {},
                       "",
                       {one_pass("RotatingAlpha", VP::keep, PP::spriteTexture)}});
    // The four techniques differ in name alone: callers may pick any of them and get the same fade
    // program.
    layouts.push_back({"shader/stagefade",
                       {"FadeAmount", "FadeDirection"},
                       {},
                       "",
                       {one_pass("StageFade", VP::keep, PP::fade), one_pass("BonusFade", VP::keep, PP::fade),
                        one_pass("Fade", VP::keep, PP::fade), one_pass("SurvivalFade", VP::keep, PP::fade)}});
    // "Blur" is written out because it has two passes, which one_pass cannot express. A sprite
    // batch draws its sprites once for each pass, so under "Blur" they are drawn twice.
    layouts.push_back({"shader/post",
                       {"PostBlur", "BlurHighlight", "Gamma"},
                       {},
                       "",
                       {one_pass("Post", VP::keep, PP::spriteTexture), one_pass("Present", VP::keep, PP::gamma),
                        one_pass("PostBloom", VP::keep, PP::spriteTexture),
                        one_pass("PostBloomHighlight", VP::keep, PP::spriteTexture),
                        {"Blur", {{"P0", VP::keep, PP::spriteTexture}, {"P1", VP::keep, PP::spriteTexture}}}}});
    // The position in the sampler list sets the slot: "Palette" stands second and so takes slot 1,
    // leaving slot 0 to the texture being drawn.
    layouts.push_back({"shader/palettize",
                       {"Palette", "PaletteRes", "Conflict"},
                       {"", "Palette"},
                       "",
                       {one_pass("Palettize", VP::keep, PP::palette)}});
    // "Reflect" takes slot 1. "Ripples" and "Interactive" share one program; "Still" has its own.
    layouts.push_back({"shader/reflect",
                       {"WorldViewProj", "Texture", "Reflect", "Color", "Time"},
                       {"Texture", "Reflect"},
                       "Color",
                       {one_pass("Still", VP::worldViewProj, PP::reflect),
                        one_pass("Ripples", VP::worldViewProj, PP::reflectRipples),
                        one_pass("Interactive", VP::worldViewProj, PP::reflectRipples)}});
    layouts.push_back({"shader/text",
                       {"Text", "Pattern", "PatternScale", "PatternOffset"},
                       {"Text", "Pattern"},
                       "",
                       {one_pass("Text", VP::keep, PP::text)}});
    return layouts;
}

}  // namespace

const std::vector<ShaderLayout>& known_shader_layouts()
{
    // Built by the first call and shared by later ones. The language makes this initialisation
    // happen once even when several threads arrive together, and the const vector never moves its
    // elements afterwards.
    static const std::vector<ShaderLayout> layouts = make_layouts();
    return layouts;
}

const ShaderLayout* find_shader_layout(std::string_view assetPath)
{
    // Walked by reference, so that the address returned is that of the table's own element and not
    // of a loop copy. The path must match exactly, letter case included.
    for (const ShaderLayout& layout : known_shader_layouts())
        if (layout.path == assetPath) return &layout;
    return nullptr;
}

}  // namespace fna
