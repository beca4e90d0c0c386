#pragma once
// The process-wide bindings of the sprite shader set: one cached parameter
// per shader parameter the program ever sets (75), each bound to the
// shader's shipped asset path and the parameter's name in the shader file,
// never to a path read from data. A binding finds its parameter on first use
// and again after its shader was reloaded; a parameter the loaded shader does
// not declare is skipped silently by every setter.
//
// Also the four light slots of the lit style (direction in sprite space,
// squared radius, premultiplied colour), rewritten in place by every lit
// draw, and the rule that chooses which slot a decor light takes.
//
// Created on first use, on the main thread, and kept for the process.
// Main thread only.

#include "core/array.h"
#include "core/framework_math.h"
#include "persistence/effect_parameter_ref.h"

#include <cstdint>
#include <memory>
#include <variant>

struct SpriteShaderBindings {
    static constexpr int32_t MAX_LIGHTS = 4;

    EffectParameterRef_s simpleEffect_WorldViewProj{"shader/simpleeffect", "WorldViewProj"};
    EffectParameterRef_s simpleEffect_Texture{"shader/simpleeffect", "Texture"};
    EffectParameterRef_s simpleEffect_Color{"shader/simpleeffect", "Color"};
    EffectParameterRef_s simpleEffect_ReplaceColor{"shader/simpleeffect", "ReplaceColor"};
    EffectParameterRef_s simpleEffect_Palette{"shader/simpleeffect", "Palette"};
    EffectParameterRef_s simpleEffect_PaletteRes{"shader/simpleeffect", "PaletteRes"};

    EffectParameterRef_s shadowSimple_World{"shader/shadowsimple", "World"};
    EffectParameterRef_s shadowSimple_ViewProj{"shader/shadowsimple", "ViewProj"};
    EffectParameterRef_s shadowSimple_Texture{"shader/shadowsimple", "Texture"};
    EffectParameterRef_s shadowSimple_Alpha{"shader/shadowsimple", "Alpha"};
    EffectParameterRef_s shadowSimple_Angle{"shader/shadowsimple", "Angle"};
    EffectParameterRef_s shadowSimple_Color{"shader/shadowsimple", "Color"};
    EffectParameterRef_s shadowSimple_RadSq{"shader/shadowsimple", "RadSq"};
    EffectParameterRef_s shadowSimple_SrcPos{"shader/shadowsimple", "SrcPos"};
    EffectParameterRef_s shadowSimple_BlurSz{"shader/shadowsimple", "BlurSz"};

    EffectParameterRef_s rimLight_TargetResolution{"shader/rimlight", "TargetResolution"};  // never given a value
    EffectParameterRef_s rimLight_World{"shader/rimlight", "World"};
    EffectParameterRef_s rimLight_ViewProj{"shader/rimlight", "ViewProj"};
    EffectParameterRef_s rimLight_Texture{"shader/rimlight", "Texture"};
    EffectParameterRef_s rimLight_Ambiance{"shader/rimlight", "Ambiance"};
    EffectParameterRef_s rimLight_Scale{"shader/rimlight", "Scale"};
    EffectParameterRef_s rimLight_SprCol{"shader/rimlight", "SprCol"};
    EffectParameterRef_s rimLight_LightFactors{"shader/rimlight", "LightFactors"};
    EffectParameterRef_s rimLight_FadeBelowZero{"shader/rimlight", "FadeBelowZero"};
    EffectParameterRef_s rimLight_GlitchFade{"shader/rimlight", "GlitchFade"};
    EffectParameterRef_s rimLight_Width{"shader/rimlight", "Width"};
    EffectParameterRef_s rimLight_Power{"shader/rimlight", "Power"};
    EffectParameterRef_s rimLight_Edge{"shader/rimlight", "Edge"};
    EffectParameterRef_s rimLight_Angle{"shader/rimlight", "Angle"};
    EffectParameterRef_s rimLight_RadSq{"shader/rimlight", "RadSq"};
    EffectParameterRef_s rimLight_Color{"shader/rimlight", "Color"};
    EffectParameterRef_s rimLight_palette{"shader/rimlight", "Palette"};
    EffectParameterRef_s rimLight_paletteRes{"shader/rimlight", "PaletteRes"};

    EffectParameterRef_s glow_WorldViewProj{"shader/glow", "WorldViewProj"};
    EffectParameterRef_s glow_Texture{"shader/glow", "Texture"};
    EffectParameterRef_s glow_Color{"shader/glow", "Color"};
    EffectParameterRef_s glow_Radius{"shader/glow", "Radius"};
    EffectParameterRef_s glow_Bias{"shader/glow", "Bias"};
    EffectParameterRef_s glow_Anim{"shader/glow", "Anim"};
    EffectParameterRef_s glow_Time{"shader/glow", "Time"};

    EffectParameterRef_s shield_WorldViewProj{"shader/shield", "WorldViewProj"};
    EffectParameterRef_s shield_Texture{"shader/shield", "Texture"};
    EffectParameterRef_s shield_Color{"shader/shield", "Color"};
    EffectParameterRef_s shield_Spread{"shader/shield", "Spread"};
    EffectParameterRef_s shield_Angle{"shader/shield", "Angle"};
    EffectParameterRef_s shield_Time{"shader/shield", "Time"};

    EffectParameterRef_s eliteShield_WorldViewProj{"shader/eliteshield", "WorldViewProj"};
    EffectParameterRef_s eliteShield_Texture{"shader/eliteshield", "Texture"};
    EffectParameterRef_s eliteShield_Color{"shader/eliteshield", "Color"};
    EffectParameterRef_s eliteShield_Shield{"shader/eliteshield", "Shield"};

    EffectParameterRef_s skewFill_Min{"shader/skewfill", "Min"};
    EffectParameterRef_s skewFill_Max{"shader/skewfill", "Max"};
    EffectParameterRef_s skewFill_Skew{"shader/skewfill", "Skew"};

    EffectParameterRef_s slice2_sliceX{"shader/slice2", "SliceX"};
    EffectParameterRef_s slice2_amount{"shader/slice2", "Amount"};

    EffectParameterRef_s rotatingAlpha_angle{"shader/rotatingalpha", "Angle"};
    EffectParameterRef_s rotatingAlpha_width{"shader/rotatingalpha", "Width"};
    EffectParameterRef_s rotatingAlpha_depth{"shader/rotatingalpha", "Depth"};

    EffectParameterRef_s stageFade_amount{"shader/stagefade", "FadeAmount"};
    EffectParameterRef_s stageFade_direction{"shader/stagefade", "FadeDirection"};

    EffectParameterRef_s post_bloom{"shader/post", "PostBlur"};
    EffectParameterRef_s post_bloomHigh{"shader/post", "BlurHighlight"};
    EffectParameterRef_s post_gamma{"shader/post", "Gamma"};

    EffectParameterRef_s palettize_palette{"shader/palettize", "Palette"};
    EffectParameterRef_s palettize_paletteRes{"shader/palettize", "PaletteRes"};
    EffectParameterRef_s palettize_conflict{"shader/palettize", "Conflict"};

    EffectParameterRef_s reflect_WorldViewProj{"shader/reflect", "WorldViewProj"};
    EffectParameterRef_s reflect_Texture{"shader/reflect", "Texture"};
    EffectParameterRef_s reflect_Reflect{"shader/reflect", "Reflect"};
    EffectParameterRef_s reflect_Color{"shader/reflect", "Color"};
    EffectParameterRef_s reflect_Time{"shader/reflect", "Time"};

    EffectParameterRef_s text_Text{"shader/text", "Text"};
    EffectParameterRef_s text_Pattern{"shader/text", "Pattern"};
    EffectParameterRef_s text_PatternScale{"shader/text", "PatternScale"};
    EffectParameterRef_s text_PatternOffset{"shader/text", "PatternOffset"};

    // The light slots of the lit style, MAX_LIGHTS each.
    Array<fna::Vector3> angle = Array<fna::Vector3>(MAX_LIGHTS);
    Array<float> radSq = Array<float>(MAX_LIGHTS);
    Array<fna::Vector4> color = Array<fna::Vector4>(MAX_LIGHTS);

    // The slot a candidate light may write, or -1. Free slots fill in order
    // (used counts them); once all are taken, the first slot whose stored
    // ratio |angle|^2 / radius is strictly above the candidate's
    // distSq / radius^2 is replaced: the first farther one, not the farthest.
    static int32_t find_light_slot(const Array<fna::Vector3>& angles, float distSq, float radius,
                                   const Array<float>& radii, int32_t count, int32_t& used);
};

// The process-wide bindings, created on first use.
SpriteShaderBindings& sprite_shader_bindings();

// Sets the texture unless the parameter holds it already (a sprite's other
// quads, the pass's shared targets): no count of the texture's owners moves
// then.
template <class T>
void set_texture_if_changed(EffectParameterRef_s& reference, const std::shared_ptr<T>& texture)
{
    fna::EffectParameter* parameter = reference.RawEffectParameter();
    if (parameter == nullptr) return;
    const auto* held = std::get_if<std::shared_ptr<fna::Texture>>(&parameter->value());
    if (held != nullptr && held->get() == texture.get()) return;
    parameter->SetValue(std::static_pointer_cast<fna::Texture>(texture));
}
