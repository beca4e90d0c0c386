#pragma once
// SpriteDrawerData: the fourteen shaders sprites are drawn with, a data asset
// named by the meta-game configuration. A new record names the shipped
// shaders, so a stored drawer only needs the paths it changes. The field
// numbers are the stored ones, not the order of the members.
//
// The drawing styles are members defined by the render layer
// (render/sprite_drawer_styles.cpp): each builds its transforms, sets its
// shader's parameters through the process-wide bindings
// (render/sprite_shader_bindings.h), selects a technique (an index beyond the
// shader's techniques takes its last one) and draws the sprite's quads. They
// read the current view (projections, targets, clock, retro mode), the
// graphics configuration and the current decor's lights. No allocation per
// draw. Main thread only, inside the frame draw.

#include "core/color.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "persistence/shader_proxy.h"
#include "schema/decor/decor_object.h"
#include "schema/sprite_data.h"

#include <string>

class SpriteDrawerData {
public:
    AssetRef_s<ShaderProxy> simpleEffect{String("shader/simpleeffect")};
    AssetRef_s<ShaderProxy> rimLight{String("shader/rimlight")};
    AssetRef_s<ShaderProxy> shadowSimple{String("shader/shadowsimple")};
    AssetRef_s<ShaderProxy> reflect{String("shader/reflect")};
    AssetRef_s<ShaderProxy> glow{String("shader/glow")};
    AssetRef_s<ShaderProxy> shield{String("shader/shield")};
    AssetRef_s<ShaderProxy> eliteShield{String("shader/eliteshield")};
    AssetRef_s<ShaderProxy> skewFill{String("shader/skewfill")};
    AssetRef_s<ShaderProxy> slice2{String("shader/slice2")};
    AssetRef_s<ShaderProxy> stageFade{String("shader/stagefade")};
    AssetRef_s<ShaderProxy> palettize{String("shader/palettize")};
    AssetRef_s<ShaderProxy> post{String("shader/post")};
    AssetRef_s<ShaderProxy> text{String("shader/text")};
    AssetRef_s<ShaderProxy> rotatingAlpha{String("shader/rotatingalpha")};

    // Simple: texture times colour (technique 1 looks colours up in a palette).
    void draw(SpriteData& sprite, Vec3 position, Vec2 scale, float angle, Color_s color, float replaceColor,
              Vec2 sizeGrowth, Vec2 textureOffset, bool onGameplayPlane, const std::shared_ptr<fna::Texture2D>& palette);
    // Lit by up to four decor lights in reach, over the ambiance target.
    void draw_lit(SpriteData& sprite, Vec3 position, Vec2 scale, float angle, const std::shared_ptr<fna::Texture2D>& palette,
                  Color_s color, Vec2 sizeGrowth, Vec2 textureOffset, bool onGameplayPlane, Vec2 lightFactors,
                  bool fadeBelowZero, float glitchFade);
    // The animated sprite's form: no growth or offset, on the gameplay plane.
    void draw_lit(SpriteData& sprite, Vec3 position, Vec2 scale, float angle, Color_s color, Vec2 lightFactors,
                  bool fadeBelowZero, const std::shared_ptr<fna::Texture2D>& palette, float glitchFade);
    // Without palette, not faded below zero, no glitch.
    void draw_lit(SpriteData& sprite, Vec3 position, Vec2 scale, float angle, Color_s color, Vec2 sizeGrowth,
                  Vec2 textureOffset, bool onGameplayPlane, Vec2 lightFactors);
    // Into the shadow target: once per shadow-casting light in reach, and
    // once more for the decor's ambient light while the lights' falloffs sum
    // below 1. Leaves the device in the minimum blend state.
    void draw_shadow(SpriteData& sprite, Vec3 position, Vec2 scale, float angle, float alpha);
    // A reflective surface showing the reflection target.
    void draw_reflecting(SpriteData& sprite, Vec3 position, Vec2 scale, float angle, Color_s color,
                         DecorObject::Sprite::ReflectionStyleEnum style);
    void draw_glow(SpriteData& sprite, Vec3 position, Vec2 scale, float angle, Color_s color, float radius, float bias,
                   float anim, float time);
    void draw_shield(SpriteData& sprite, Vec3 position, Vec2 scale, float angle, Color_s color, float spread,
                     Vec2 shieldAngle, float time);
    // The last argument is accepted and not used.
    void draw_elite_cop_shield(SpriteData& sprite, Vec3 position, Vec2 scale, float angle, Color_s color,
                               Color_s shieldColor, float unused);

    // Loud forms that look the parameter up by name on every call: a missing
    // effect raises ArgumentNullException ("effect"), a missing texture
    // ArgumentNullException ("texture"), an undeclared name Exception("Could
    // not find parameter " + name + " in effect."). No drawing path uses them.
    static void set_value(fna::Effect* effect, const std::string& name, const std::shared_ptr<fna::Texture2D>& value);
    static void set_value(fna::Effect* effect, const std::string& name, float value);
    static void set_value(fna::Effect* effect, const std::string& name, const fna::Matrix& value);
    // Applies pass 0 of the effect's current technique.
    static void apply(fna::Effect* effect);
};
KEX_CLASS(SpriteDrawerData,
    KEX_FIELD(1, simpleEffect),
    KEX_FIELD(2, shadowSimple),
    KEX_FIELD(3, rimLight),
    KEX_FIELD(4, glow),
    KEX_FIELD(5, shield),
    KEX_FIELD(6, skewFill),
    KEX_FIELD(7, slice2),
    KEX_FIELD(8, stageFade),
    KEX_FIELD(9, palettize),
    KEX_FIELD(10, reflect),
    KEX_FIELD(11, post),
    KEX_FIELD(12, eliteShield),
    KEX_FIELD(13, text),
    KEX_FIELD(14, rotatingAlpha),
    KEX_PROTO_ROOT)
