// The world-space drawing styles of the sprite drawer.
#include "schema/sprite_drawer_data.h"

#include "core/exceptions.h"
#include "framework/framework_effect.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "schema/main_root_content.h"
#include "core/color_products.h"
#include "render/com.h"
#include "render/frame_assets.h"
#include "render/game_drawer.h"
#include "render/shadow_pass_batch.h"
#include "render/sprite_quad_geometry.h"
#include "render/sprite_shader_bindings.h"
#include "render/sprite_world_matrix.h"
#include "render/view_scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <typeinfo>
#include <variant>

namespace {

using fna::Matrix;
using sprite_world_matrix::placement;

// The two projections of the current view, or identities without one: all
// the plain draw reads, so it copies none of the targets or the decor.
struct ViewProjections {
    const Matrix& gameplayPlaneProj;
    const Matrix& viewProj;
};

ViewProjections view_projections()
{
    static const Matrix identity = Matrix::Identity();
    const GameDrawer* view = com::View();
    if (view == nullptr) return {identity, identity};
    return {view->gameplayPlaneProj, view->viewProj};
}

// What the styles read of the current view; a draw without a view (tools,
// tests) sees identity projections and no targets. The projections are the
// view's own (read in place, not copied) and the retro mode, which looks up
// the level and the decor, is asked only by the style that needs it.
struct ViewValues {
    const GameDrawer* view = nullptr;
    const Matrix& gameplayPlaneProj;
    const Matrix& viewProj;
    DecorInstance* decorInstance = nullptr;

    const std::shared_ptr<fna::RenderTarget2D>& ambiance() const
    {
        static const std::shared_ptr<fna::RenderTarget2D> none;
        return view != nullptr ? view->ambianceRenderTarget : none;
    }
    std::shared_ptr<fna::Texture> reflection() const { return view != nullptr ? view->reflectionRenderTarget : nullptr; }
    float animationTime() const { return view != nullptr ? view->animationTime : 0.0f; }
    bool retro() const { return view != nullptr && view->retro_mode_now(); }
    std::shared_ptr<DecorData> decor() const
    {
        return view != nullptr && view->scene != nullptr ? view->scene->decor() : nullptr;
    }
};

ViewValues view_values()
{
    const ViewProjections projections = view_projections();
    const GameDrawer* view = com::View();
    DecorInstance* decorInstance = view != nullptr && view->scene != nullptr ? view->scene->decor_instance() : nullptr;
    return {view, projections.gameplayPlaneProj, projections.viewProj, decorInstance};
}

// The lit and shadow styles divide depth by the ratio and multiply it back in
// the projection: a ratio of 0 or less (the record's default) cannot be
// divided by and draws as 1, which leaves the picture as the sprite's own depth.
float zx_visual_ratio(const GraphicsConfigData* config)
{
    return config != nullptr && config->zxVisualRatio > 0 ? config->zxVisualRatio : 1.0f;
}

bool same_bits(const Matrix& a, const Matrix& b)
{
    return std::memcmp(&a, &b, sizeof(Matrix)) == 0;
}

// The lit and shadow styles' projection: depth scaled by the ratio, then
// the gameplay plane's projection (on the plane) and the view's. Every
// sprite of a pass has the same, so the last one is kept with the inputs it
// was made from, compared bit for bit: the same bits give the same product.
const Matrix& depth_scaled_projection(float zx, bool onGameplayPlane, const Matrix& planeProj, const Matrix& viewProj)
{
    struct Kept {
        bool valid = false;
        float zx = 0;
        bool onGameplayPlane = false;
        Matrix planeProj;
        Matrix viewProj;
        Matrix product;
    };
    thread_local Kept kept;
    if (kept.valid && std::memcmp(&kept.zx, &zx, sizeof zx) == 0 && kept.onGameplayPlane == onGameplayPlane &&
        same_bits(kept.viewProj, viewProj) && (!onGameplayPlane || same_bits(kept.planeProj, planeProj)))
        return kept.product;
    Matrix product = Matrix::CreateScale(1, 1, zx);
    if (onGameplayPlane) product = product * planeProj;
    kept = {true, zx, onGameplayPlane, planeProj, viewProj, product * viewProj};
    return kept.product;
}

// The effect of one of this drawer's shaders with its current technique
// set to `technique` (clamped to the last one); none for a missing shader.
fna::Effect* with_technique(fna::Effect* effect, int32_t technique)
{
    if (effect == nullptr) return nullptr;
    const int32_t count = effect->Techniques().Count();
    effect->set_CurrentTechnique(effect->Techniques()[std::min(technique, count - 1)]);
    return effect;
}

fna::Effect* effect_with_technique(AssetRef_s<ShaderProxy>& shader, int32_t technique)
{
    const std::shared_ptr<ShaderProxy> proxy = shader.get();
    return with_technique(proxy ? proxy->effect.get() : nullptr, technique);
}

fna::Effect* effect_as_loaded(AssetRef_s<ShaderProxy>& shader)
{
    const std::shared_ptr<ShaderProxy> proxy = shader.get();
    return proxy ? proxy->effect.get() : nullptr;
}

void draw_quads(SpriteData& sprite, fna::Effect& effect, EffectParameterRef_s& texture, const Matrix& transform,
                Vec2 textureOffset = {}, Vec2 sizeGrowth = {})
{
    sprite.draw_in_world_space(effect.CurrentTechnique().pass(0), texture, transform, textureOffset, sizeGrowth);
}

// Sets the matrix unless the parameter holds it already: what a whole pass
// shares (its projection) is then compared, not copied again, for each
// sprite (its ambiance target likewise, set_texture_if_changed). A single
// number costs less to store than to compare.
void set_if_changed(EffectParameterRef_s& reference, const Matrix& value)
{
    fna::EffectParameter* parameter = reference.RawEffectParameter();
    if (parameter == nullptr) return;
    if (const auto* held = std::get_if<Matrix>(&parameter->value()); held != nullptr && same_bits(*held, value)) return;
    parameter->SetValue(value);
}

// A lit sprite the world draw through `transform` would leave wholly off the
// screen (the pickups and props lying beyond the screen's edge: a third of
// a stage's lit draws) is done with before its lights are worked out: the device gets the sampler that
// draw sets (when there is a shader to draw with), no quad is drawn, and the
// shader's parameters keep what they held (no draw reads them).
bool lit_off_screen(const SpriteData& sprite, const fna::Effect* effect, const Matrix& transform, Vec2 textureOffset,
                    Vec2 sizeGrowth)
{
    if (any_quad_on_screen(sprite, transform, sizeGrowth)) return false;
    if (effect == nullptr) return true;
    fna::GraphicsDevice& device = graphics::get_Device();
    const std::shared_ptr<fna::SamplerState>& sampler = world_draw_sampler(sprite, textureOffset, sizeGrowth);
    if (device.SamplerState(0) != sampler) device.set_SamplerState(0, sampler);
    return true;
}

fna::Vector4 vector_of(Color_s color)
{
    return color;
}

fna::Vector2 size_of(const fna::Texture2D& texture)
{
    return {static_cast<float>(texture.Width()), static_cast<float>(texture.Height())};
}

// The decor sprite a light hangs under, or none. The kinds a light's parent
// usually has are told by their type information's address; any other kind
// is asked of dynamic_cast.
const DecorObject::Sprite* sprite_parent(const DecorObject* parent)
{
    if (parent == nullptr) return nullptr;
    const std::type_info& kind = typeid(*parent);
    if (&kind == &typeid(DecorObject::Sprite) || &kind == &typeid(DecorObject::SpriteAnimation) ||
        &kind == &typeid(DecorObject::Scroller))
        return static_cast<const DecorObject::Sprite*>(parent);
    if (&kind == &typeid(DecorObject::Group) || &kind == &typeid(DecorObject::Light)) return nullptr;
    return dynamic_cast<const DecorObject::Sprite*>(parent);
}

// A light under a decor sprite with animations lights only while that
// sprite's first blink animation is in its visible phase.
bool light_is_on(const DecorObject::Light& light)
{
    const DecorObject::Sprite* parent = sprite_parent(light._parent);
    if (parent == nullptr || parent->animationArray.is_null()) return true;
    for (const std::shared_ptr<DecorSpriteAnimation>& animation : parent->animationArray)
        if (const auto* blink = dynamic_cast<const DecorSpriteAnimation::Blink*>(animation.get())) return blink->_visible;
    return false;
}

float length_squared(Vec3 v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

}  // namespace

void SpriteDrawerData::draw(SpriteData& sprite, Vec3 position, Vec2 scale, float angle, Color_s color, float replaceColor,
                            Vec2 sizeGrowth, Vec2 textureOffset, bool onGameplayPlane, const std::shared_ptr<fna::Texture2D>& palette)
{
    const ViewProjections view = view_projections();
    Matrix world = placement(scale, angle, position, 0);
    if (onGameplayPlane) world = world * view.gameplayPlaneProj;
    const Matrix worldViewProj = world * view.viewProj;
    SpriteShaderBindings& b = sprite_shader_bindings();
    if (palette) {
        b.simpleEffect_Palette.set_value(std::static_pointer_cast<fna::Texture>(palette));
        b.simpleEffect_PaletteRes.set_value(size_of(*palette));
    }
    // The drawer in use has its plain shader kept for the frame (frame_assets): no lock per sprite.
    fna::Effect* effect = this == frame_assets::sprite_drawer() ? with_technique(frame_assets::simple_effect(), palette ? 1 : 0)
                                                                : effect_with_technique(simpleEffect, palette ? 1 : 0);
    b.simpleEffect_WorldViewProj.set_value(worldViewProj);
    b.simpleEffect_Color.set_value(vector_of(color));
    b.simpleEffect_ReplaceColor.set_value(replaceColor);
    if (effect != nullptr) draw_quads(sprite, *effect, b.simpleEffect_Texture, worldViewProj, textureOffset, sizeGrowth);
}

void SpriteDrawerData::draw_lit(SpriteData& sprite, Vec3 position, Vec2 scale, float angle, const std::shared_ptr<fna::Texture2D>& palette,
                                Color_s color, Vec2 sizeGrowth, Vec2 textureOffset, bool onGameplayPlane,
                                Vec2 lightFactors, bool fadeBelowZero, float glitchFade)
{
    if (sprite.quadArray.is_null()) return;
    const ViewValues view = view_values();
    const std::shared_ptr<GraphicsConfigData> config = main_::get_GraphicsConfig();
    const float zx = zx_visual_ratio(config.get());
    const Matrix world = sprite_world_matrix::depth_divided_placement(scale, angle, position, zx);
    const Matrix& viewProj = depth_scaled_projection(zx, onGameplayPlane, view.gameplayPlaneProj, view.viewProj);
    const Matrix transform = world * viewProj;

    int32_t technique = palette ? 1 : 0;
    if (glitchFade < 1)
        technique += 2;
    else if (sprite.pixelStyle == SpriteData::PixelStyleEnum::imperfectPixelArt && view.retro())
        technique = (technique & 1) | 4;
    // The drawer in use has its shaders kept for the frame (frame_assets): no lock per sprite.
    fna::Effect* effect = this == frame_assets::sprite_drawer() ? with_technique(frame_assets::rim_light_effect(), technique)
                                                                : effect_with_technique(rimLight, technique);
    SpriteShaderBindings& b = sprite_shader_bindings();
    if (lit_off_screen(sprite, effect, transform, textureOffset, sizeGrowth)) return;

    b.rimLight_World.set_value(world);
    set_if_changed(b.rimLight_ViewProj, viewProj);
    set_texture_if_changed(b.rimLight_Ambiance, view.ambiance());
    b.rimLight_Scale.set_value(scale.y);
    b.rimLight_SprCol.set_value(vector_of(color));
    b.rimLight_LightFactors.set_value(fna::Vector2(lightFactors));
    b.rimLight_FadeBelowZero.set_value(fadeBelowZero ? 1.0f : 0.0f);
    if (config) {
        b.rimLight_Width.set_value(config->rimLightFatnessFactor);
        b.rimLight_Power.set_value(config->rimLightBrightnessFactor);
        b.rimLight_Edge.set_value(config->rimLightExtraEdge);
    }
    if (palette) {
        b.rimLight_palette.set_value(std::static_pointer_cast<fna::Texture>(palette));
        b.rimLight_paletteRes.set_value(size_of(*palette));
    }
    if (glitchFade < 1) b.rimLight_GlitchFade.set_value(glitchFade);

    for (int32_t i = 0; i < SpriteShaderBindings::MAX_LIGHTS; ++i) {
        b.angle[i] = {};
        b.radSq[i] = 1;
        b.color[i] = {};
    }
    int32_t used = 0;
    const BoundingBox2d_s inner = sprite.InnerBounds();
    float radius = std::max((inner.max.x - inner.min.x) * std::fabs(scale.x) / 200.0f,
                            (inner.max.y - inner.min.y) * std::fabs(scale.y) / 200.0f);
    if (radius < 1) radius = 1;
    if (view.decorInstance != nullptr && !view.decorInstance->dynLightList.is_null()) {
        for (const std::shared_ptr<DecorObject::Light>& light : view.decorInstance->dynLightList) {
            if (!light) continue;
            Vec3 d = light->position - position;
            if (onGameplayPlane) {
                d.z = d.z / zx;
            } else {
                const float s = std::fabs(scale.y);
                d = Vec3{d.x * s, d.y * s, d.z * s};
                d.y = d.y - position.z * s;
            }
            const float distSq = length_squared(d);
            const float reach = radius + light->radius;
            if (!(distSq <= reach * reach && d.z < 0) || !light_is_on(*light)) continue;
            const int32_t slot = SpriteShaderBindings::find_light_slot(b.angle, distSq, light->radius, b.radSq,
                                                                       SpriteShaderBindings::MAX_LIGHTS, used);
            if (slot == -1) continue;
            const fna::Vector3 n = sprite_world_matrix::into_sprite_space(world, {d.x, d.y, d.z});
            b.angle[slot] = {-n.X, n.Y, n.Z};
            b.radSq[slot] = light->radius * light->radius;
            const fna::Vector4 c = premultiplied(light->DrawColor());
            b.color[slot] = {c.X * light->intensity, c.Y * light->intensity, c.Z * light->intensity, c.W * light->intensity};
        }
    }
    b.rimLight_Angle.set_value(b.angle);
    b.rimLight_RadSq.set_value(b.radSq);
    b.rimLight_Color.set_value(b.color);
    if (effect != nullptr) draw_quads(sprite, *effect, b.rimLight_Texture, transform, textureOffset, sizeGrowth);
}

void SpriteDrawerData::draw_lit(SpriteData& sprite, Vec3 position, Vec2 scale, float angle, Color_s color,
                                Vec2 lightFactors, bool fadeBelowZero, const std::shared_ptr<fna::Texture2D>& palette, float glitchFade)
{
    draw_lit(sprite, position, scale, angle, palette, color, {}, {}, true, lightFactors, fadeBelowZero, glitchFade);
}

void SpriteDrawerData::draw_lit(SpriteData& sprite, Vec3 position, Vec2 scale, float angle, Color_s color,
                                Vec2 sizeGrowth, Vec2 textureOffset, bool onGameplayPlane, Vec2 lightFactors)
{
    draw_lit(sprite, position, scale, angle, nullptr, color, sizeGrowth, textureOffset, onGameplayPlane, lightFactors,
             false, 1);
}

void SpriteDrawerData::draw_shadow(SpriteData& sprite, Vec3 position, Vec2 scale, float angle, float alpha)
{
    // Held back by the pass's batch, which sets the blend when it draws.
    ShadowPassBatch* batch = ShadowPassBatch::active();
    fna::GraphicsDevice& device = graphics::get_Device();
    if (batch == nullptr && device.BlendState() != global_content::minimumBlendState())
        device.set_BlendState(global_content::minimumBlendState());
    // Without a quad there is nothing to cast and no size to blur by.
    if (sprite.quadArray.is_null() || sprite.quadArray.Length() == 0) return;
    const ViewValues view = view_values();
    const float zx = zx_visual_ratio(main_::get_GraphicsConfig().get());
    const Matrix world = sprite_world_matrix::depth_divided_placement(scale, angle, position, zx);
    const Matrix& viewProj = depth_scaled_projection(zx, true, view.gameplayPlaneProj, view.viewProj);
    const Matrix culling = world * viewProj * Matrix::CreateScale(0.8f, 0.8f, 0.8f);

    const IntRect_s& first = sprite.quadArray[0].destinationRect;
    const fna::Vector2 blurSize{300.0f / std::fabs(static_cast<float>(first.width) * scale.x),
                                300.0f / std::fabs(static_cast<float>(first.height) * scale.y)};
    fna::Effect* effect = this == frame_assets::sprite_drawer() ? frame_assets::shadow_effect() : effect_as_loaded(shadowSimple);
    if (effect == nullptr) return;
    const auto cast = [&](fna::Vector4 color, float radiusSquared, fna::Vector3 lightAngle, fna::Vector3 sourcePosition) {
        ShadowPassBatch::Cast held{&sprite, effect, world, viewProj, culling, blurSize, color, radiusSquared, lightAngle,
                                   sourcePosition, {}};
        if (batch != nullptr) {
            held.reach = ShadowPassBatch::cast_reach(sprite, world, viewProj, lightAngle, sourcePosition, radiusSquared);
            batch->add_cast(held);
        } else {
            draw_shadow_cast(held);
        }
    };

    float sum = 0;
    if (view.decorInstance != nullptr && !view.decorInstance->dynLightList.is_null()) {
        for (const std::shared_ptr<DecorObject::Light>& light : view.decorInstance->dynLightList) {
            if (!light || !light->castShadows) continue;
            Vec3 d = light->position - position;
            if (d.y < 0) continue;
            d.z = d.z / zx;
            const float distSq = length_squared(d);
            const float radiusSq = light->radius * light->radius;
            if (distSq > radiusSq || !light_is_on(*light)) continue;
            const float closeness = 1 - distSq / radiusSq;
            const float falloff = closeness * closeness;
            const fna::Vector4 shadow = light->shadowColor;
            const float k = light->intensity * alpha;
            cast(fna::Vector4{(1 - shadow.X) * k, (1 - shadow.Y) * k, (1 - shadow.Z) * k, (1 - shadow.W) * k}, radiusSq,
                 fna::Vector3{d.x, d.y, d.z}, fna::Vector3{light->position.x, light->position.y, light->position.z / zx});
            sum += falloff;
        }
    }
    if (sum >= 1) return;
    const std::shared_ptr<DecorData> decor = view.decor();
    const Vec3 lightAngle = decor != nullptr ? decor->lightAngle : Vec3{0.25f, 0.86f, 0.45f};
    const Color_s decorShadow = decor != nullptr ? decor->shadowColor : Color_s{127, 127, 127, 255};
    const fna::Vector4 c = scaled(decorShadow, 1 - sum);
    cast(fna::Vector4{(1 - c.X) * alpha, (1 - c.Y) * alpha, (1 - c.Z) * alpha, (1 - c.W) * alpha},
         std::numeric_limits<float>::infinity(), fna::Vector3{lightAngle.x, lightAngle.y, lightAngle.z}, fna::Vector3{0, 0, 0});
}

void draw_shadow_cast(const ShadowPassBatch::Cast& cast)
{
    SpriteShaderBindings& b = sprite_shader_bindings();
    b.shadowSimple_World.set_value(cast.world);
    b.shadowSimple_ViewProj.set_value(cast.viewProj);
    b.shadowSimple_Alpha.set_value(1.0f);
    b.shadowSimple_BlurSz.set_value(cast.blurSize);
    b.shadowSimple_Color.set_value(cast.color);
    b.shadowSimple_RadSq.set_value(cast.radiusSquared);
    b.shadowSimple_Angle.set_value(cast.angle);
    b.shadowSimple_SrcPos.set_value(cast.sourcePosition);
    draw_quads(*cast.sprite, *cast.effect, b.shadowSimple_Texture, cast.culling);
}

void SpriteDrawerData::draw_reflecting(SpriteData& sprite, Vec3 position, Vec2 scale, float angle, Color_s color,
                                       DecorObject::Sprite::ReflectionStyleEnum style)
{
    const ViewValues view = view_values();
    const Matrix worldViewProj = placement(scale, angle, position, 0) * view.viewProj;
    SpriteShaderBindings& b = sprite_shader_bindings();
    b.reflect_WorldViewProj.set_value(worldViewProj);
    b.reflect_Reflect.set_value(view.reflection());
    b.reflect_Color.set_value(vector_of(color));
    b.reflect_Time.set_value(view.animationTime() * 10);
    fna::Effect* effect = effect_with_technique(reflect, static_cast<int32_t>(style));
    if (effect != nullptr) draw_quads(sprite, *effect, b.reflect_Texture, worldViewProj);
}

namespace {

// Glow, shield and elite shield: always on the gameplay plane, the shader's
// technique as loaded.
template <class SetParameters>
void draw_effect_style(SpriteData& sprite, AssetRef_s<ShaderProxy>& shader, EffectParameterRef_s& worldViewProjParameter,
                       EffectParameterRef_s& colorParameter, EffectParameterRef_s& textureParameter, Vec3 position,
                       Vec2 scale, float angle, Color_s color, SetParameters set)
{
    const ViewValues view = view_values();
    const Matrix worldViewProj = placement(scale, angle, position, 0) * view.gameplayPlaneProj * view.viewProj;
    worldViewProjParameter.set_value(worldViewProj);
    colorParameter.set_value(vector_of(color));
    set();
    if (fna::Effect* effect = effect_as_loaded(shader)) draw_quads(sprite, *effect, textureParameter, worldViewProj);
}

}  // namespace

void SpriteDrawerData::draw_glow(SpriteData& sprite, Vec3 position, Vec2 scale, float angle, Color_s color, float radius,
                                 float bias, float anim, float time)
{
    SpriteShaderBindings& b = sprite_shader_bindings();
    draw_effect_style(sprite, glow, b.glow_WorldViewProj, b.glow_Color, b.glow_Texture, position, scale, angle, color, [&] {
        b.glow_Radius.set_value(radius);
        b.glow_Bias.set_value(bias);
        b.glow_Anim.set_value(anim);
        b.glow_Time.set_value(time);
    });
}

void SpriteDrawerData::draw_shield(SpriteData& sprite, Vec3 position, Vec2 scale, float angle, Color_s color, float spread,
                                   Vec2 shieldAngle, float time)
{
    SpriteShaderBindings& b = sprite_shader_bindings();
    draw_effect_style(sprite, shield, b.shield_WorldViewProj, b.shield_Color, b.shield_Texture, position, scale, angle,
                      color, [&] {
                          b.shield_Spread.set_value(spread);
                          b.shield_Angle.set_value(fna::Vector2(shieldAngle));
                          b.shield_Time.set_value(time);
                      });
}

void SpriteDrawerData::draw_elite_cop_shield(SpriteData& sprite, Vec3 position, Vec2 scale, float angle, Color_s color,
                                             Color_s shieldColor, float /*unused*/)
{
    SpriteShaderBindings& b = sprite_shader_bindings();
    draw_effect_style(sprite, eliteShield, b.eliteShield_WorldViewProj, b.eliteShield_Color, b.eliteShield_Texture,
                      position, scale, angle, color, [&] { b.eliteShield_Shield.set_value(vector_of(shieldColor)); });
}

namespace {

fna::EffectParameter& declared(fna::Effect* effect, const std::string& name)
{
    if (effect == nullptr) throw ArgumentNullException("effect");
    fna::EffectParameter* parameter = effect->Parameters()[name];
    if (parameter == nullptr) throw Exception("Could not find parameter " + name + " in effect.");
    return *parameter;
}

}  // namespace

void SpriteDrawerData::set_value(fna::Effect* effect, const std::string& name, const std::shared_ptr<fna::Texture2D>& value)
{
    if (effect == nullptr) throw ArgumentNullException("effect");
    if (!value) throw ArgumentNullException("texture");
    declared(effect, name).SetValue(std::static_pointer_cast<fna::Texture>(value));
}

void SpriteDrawerData::set_value(fna::Effect* effect, const std::string& name, float value)
{
    declared(effect, name).SetValue(value);
}

void SpriteDrawerData::set_value(fna::Effect* effect, const std::string& name, const Matrix& value)
{
    declared(effect, name).SetValue(value);
}

void SpriteDrawerData::apply(fna::Effect* effect)
{
    if (effect == nullptr) throw ArgumentNullException("effect");
    effect->CurrentTechnique().pass(0).Apply();
}
