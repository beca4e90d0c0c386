/*
 * Sets up a particle slot, works out its colour, fade and scale, and draws the frame it shows, in
 * the world or on a GUI batch. A slot is filled in order: reset, then the caller's fields such as
 * lifeMax, then set_animation, which derives life from them. World drawing goes from draw or
 * draw_run through draw_in, which settles fade, blinking, mirroring and place, to draw_quads,
 * which places each layer and hands its quads to the shared run. Both ways of drawing read the
 * frame through _showing, which refresh_showing fills again when its keys no longer match.
 */
#include "render/particle_sprite.h"

#include "render/sprite_drawing.h"

#include "core/fix.h"
#include "core/random_generator.h"
#include "gameplay/game.h"
#include "persistence/asset_cache.h"
#include "render/com.h"
#include "render/frame_assets.h"
#include "render/game_drawer.h"
#include "render/gui_sprite_quads.h"
#include "render/placed_layer.h"
#include "render/sprite_quad_run.h"
#include "gameplay/camera.h"

#include <algorithm>
#include <cmath>

namespace {

// v truncated into 0..255 (NaN: 0).
uint8_t byte_of(float v) { return v > 0 ? static_cast<uint8_t>(static_cast<int32_t>(std::min(v, 255.0f))) : 0; }

// Truncates rather than rounds, so 0.5 gives 127; anything from 1 up gives 255, anything from 0
// down gives 0.
uint8_t channel_byte(float value) { return byte_of(value * 255.0f); }

// The particles' own premultiplying: each channel's product truncated.
Color_s truncated_premultiplied(Color_s c)
{
    // A channel of 200 under alpha 128 becomes 200 x 128 / 255 = 100.39, stored as 100. Alpha
    // itself passes through unchanged.
    const float alpha = c.a / 255.0f;
    return {channel_byte(c.r / 255.0f * alpha), channel_byte(c.g / 255.0f * alpha), channel_byte(c.b / 255.0f * alpha), c.a};
}

uint8_t scaled(uint8_t channel, float k) { return byte_of(channel * k); }

Color_s with_alpha(Color_s c, uint8_t alpha) { return {c.r, c.g, c.b, alpha}; }

}  // namespace

// Leaves _showing alone as well as angle: the next look-up compares its keys with the new dataRef
// and refreshes it if they differ.
void AnimatedParticlesManager::ParticleSprite::reset(const AssetRef_s<AnimatedSpriteData>& sprite)
{
    dataRef = sprite;
    animationId = 0;
    Mode = AnimationMode::Loop;
    frame = Fix();
    rotation = Fix();
    position = FixVec3{};
    flipX = false;
    forward = true;
    finished = false;
    isBlinking = false;
    isVisible = true;
    effectList.Clear();
    // Life 0 already counts as live, so the slot is taken from here on. Unless life is raised, the
    // first tick brings it to -1 and frees it.
    life = 0;
    // Clears any lifetime of the slot's previous particle; a caller wanting its own sets it after
    // reset and before set_animation, which reads it.
    lifeMax = 0;
    fadeType = FadeEnum::none;
    colorize = BlendEnum::premultiply;
    behavior = BehaviorEnum::none;
    simSpeed = 1.0f;
    dt_reminder = 0;
    alignToVel = false;
    onGameplayPlane = true;
    scale = {1.0f, 1.0f};
    color = Color_s::white;
    velocity = Vec3{};
}

// Folds the blend modes into the few that draw_in tells apart. For example, colorAdditive with
// channel 200 and alpha 128 stores channel 100, alpha 0 and the mode colorizePremult. The alpha is
// zeroed after the premultiplying, which still needs the original value.
void AnimatedParticlesManager::ParticleSprite::set_color(Color_s value, BlendEnum blend)
{
    switch (blend) {
    case BlendEnum::colorize: color = truncated_premultiplied(value); colorize = BlendEnum::colorizePremult; return;
    case BlendEnum::colorAdditive: color = with_alpha(truncated_premultiplied(value), 0); colorize = BlendEnum::colorizePremult; return;
    case BlendEnum::colorizePremult: color = value; colorize = BlendEnum::colorizePremult; return;
    case BlendEnum::replace: color = truncated_premultiplied(value); colorize = BlendEnum::replace; return;
    case BlendEnum::replaceAdditive: color = with_alpha(truncated_premultiplied(value), 0); colorize = BlendEnum::replace; return;
    case BlendEnum::multiply: color = truncated_premultiplied(value); colorize = BlendEnum::premultiply; return;
    default: color = value; colorize = blend; return;
    }
}

void AnimatedParticlesManager::ParticleSprite::set_animation(int32_t a)
{
    if (a < 0) {
        // A sprite that resolves to nothing has no animation to choose from.
        const std::shared_ptr<AnimatedSpriteData> data = Data();
        a = utils::random.Next(0, data ? data->RuntimeAnimArray().Length() : 0);
    }
    animationId = a;
    play_animation_scaled(Fix::from_int(-1), String(), -1, AnimationMode::Loop, true, false, frame);
    // A particle stays live at life 0, so an 8-frame animation gives life 7 and is freed by its
    // eighth tick. A frame count of 0 gives -1, which leaves the slot free at once.
    life = lifeMax = lifeMax > 0 ? lifeMax : FrameCount() - 1;
}

float AnimatedParticlesManager::ParticleSprite::ZPlane() const
{
    return onGameplayPlane ? 0.0f : static_cast<float>(position.z);
}

Vec2 AnimatedParticlesManager::ParticleSprite::get_render_scale() const
{
    const float distance = static_cast<float>(Camera::orthoDefaultDistance);
    // On the gameplay plane k is 1. A depth of a quarter of the camera distance gives 0.75, and a
    // negative depth enlarges the particle.
    const float k = (distance - ZPlane()) / distance;
    return {k * scale.x, k * scale.y};
}

float AnimatedParticlesManager::ParticleSprite::fade_factor() const
{
    // A particle spawned with no life has nothing left to fade through: it
    // shows as at the end of its fade.
    const float left = lifeMax != 0 ? static_cast<float>(life) / lifeMax : 0.0f;
    switch (fadeType) {
    case FadeEnum::fadeOut: return left;
    case FadeEnum::fadeIn: return 1.0f - left;
    case FadeEnum::fadeInOut: {
        // u runs from 1 at birth to -1 at the end, so the parabola is 0 at both ends and 1 at half
        // life. With a quarter of the life left, u is -0.5 and the factor 0.75.
        const float u = 2.0f * left - 1.0f;
        return 1.0f - u * u;
    }
    // blinkOut also lands here: it keeps full strength, and draw_in makes it blink instead.
    default: return 1.0f;
    }
}

void AnimatedParticlesManager::ParticleSprite::refresh_showing(uint32_t version)
{
    Showing& s = _showing;
    // Resolving may load the asset and move the version on: the look-up is
    // kept under the version it was asked under and made again next time.
    s.data = resolved_data();
    s.animation = playing_animation();
    s.version = version;
    s.animationId = animationId;
    // A null here makes shown_frame fetch the frames again before it reads frames or frameCount,
    // which may still describe the previous animation.
    s.shown = nullptr;
    s.palette = nullptr;
    s.paletteKnown = false;
    s.valid = true;
}

BoundingBox2d_s AnimatedParticlesManager::ParticleSprite::shown_local_bounds()
{
    // As LocalBounds: a frame no layer contributes to is a unit box.
    const ShownFrame* shown = shown_frame();
    if (shown == nullptr || !shown->hasBounds) return {{-1, -1}, {1, 1}};
    BoundingBox2d_s bounds = shown->localBounds;
    if (flipX) bounds.flip_x();
    return bounds;
}

BoundingBox2d_s AnimatedParticlesManager::ParticleSprite::Bounds() const
{
    // Looking the frame up keeps it in the particle; the particle itself stays as it is.
    const BoundingBox2d_s bounds = const_cast<ParticleSprite*>(this)->shown_local_bounds();
    // culled_in works out the same placement by its own arithmetic, so a change to the projection
    // here has to be matched there.
    const Vec3 display = game::world_position_to_display_position(static_cast<Vec3>(position), frame_assets::gameplay_config());
    return bounds + Vec2{display.x, display.y};
}

AnimatedParticlesManager::ParticleSprite::DrawContext AnimatedParticlesManager::ParticleSprite::DrawContext::current()
{
    DrawContext context;
    context.view = com::View();
    context.version = asset_cache::get_assetByIdVersion();
    context.blinkHidden = sprite_drawing::blink_hidden(context.view);
    context.run = &sprite_quad_run();
    return context;
}

fna::Effect* AnimatedParticlesManager::ParticleSprite::DrawContext::effect()
{
    // The flag, not the pointer, records that the question was asked, so a null answer is kept too
    // and not asked again for each particle of a run.
    if (!_effectKnown) {
        _effect = frame_assets::simple_effect();
        _effectKnown = true;
    }
    return _effect;
}

const GameplayConfigData* AnimatedParticlesManager::ParticleSprite::DrawContext::config()
{
    if (!_configKnown) {
        _config = frame_assets::gameplay_config();
        _configKnown = true;
    }
    return _config;
}

void AnimatedParticlesManager::ParticleSprite::draw(RenderStyleEnum style, bool)
{
    DrawContext context = DrawContext::current();
    draw_in(context, style);
}

// Stops at the first item that is not a particle; the count returned tells the caller where to go
// on. The exact type test in is_particle is what makes the cast in the loop valid.
[[gnu::flatten]] size_t AnimatedParticlesManager::ParticleSprite::draw_run(ISortedDrawable* const* items, size_t count, RenderStyleEnum style)
{
    DrawContext context = DrawContext::current();
    size_t drawn = 0;
    for (; drawn < count && is_particle(*items[drawn]); ++drawn) {
        // A draw that loads an asset moves the version on: what the context
        // resolved is asked again, as the next lone draw would.
        if (asset_cache::get_assetByIdVersion() != context.version) context = DrawContext::current();
        static_cast<ParticleSprite*>(items[drawn])->draw_in(context, style);
    }
    return drawn;
}

void AnimatedParticlesManager::ParticleSprite::draw_in(DrawContext& context, RenderStyleEnum style)
{
    if (style == RenderStyleEnum::shadow) return;
    const float b = fade_factor();
    // Blinking starts once life falls below 15, the last quarter of a second at 60 ticks. It has
    // to be set before the skip test below, which may depend on it, and reset clears it for the
    // slot's next particle.
    if (fadeType == FadeEnum::blinkOut && life < 15) isBlinking = true;
    float alpha = -1.0f;
    // Fading moves this value towards 1. With colour alpha 0 it is 0 unfaded and 0.75 at b = 0.25;
    // with alpha 255 it stays 1 throughout. The other modes keep -1, apart from replace, which
    // takes 1.
    if (colorize == BlendEnum::colorizePremult) alpha = color.a / 255.0f * b + (1.0f - b);
    else if (colorize == BlendEnum::replace) alpha = 1.0f;
    if (should_skip_draw_when(context.blinkHidden)) return;
    const ShownFrame* shown = shown_frame(context.version);
    if (shown == nullptr || shown->layers.empty()) return;
    fna::Effect* effect = context.effect();
    if (effect == nullptr) return;

    PlacedLayer placed;
    Vec3& p = placed.position;
    p = static_cast<Vec3>(position);
    float yScale = 1.0f;
    if (style == RenderStyleEnum::isReflect) {
        yScale = -1.0f;
        // Mirrored in the floor: off the plane, in the frame's reflection plane.
        p.y = onGameplayPlane || !context.view ? -p.y : 2.0f * context.view->reflectionPlane - p.y;
    }
    // Runs after the mirroring, which works on world height; converting first would mix depth into
    // the y that gets negated.
    if (onGameplayPlane) p = game::world_position_to_display_position(p, context.config());
    const Vec2 renderScale = get_render_scale();
    placed.scale = {renderScale.x, yScale * renderScale.y};
    placed.rotation = static_cast<float>(rotation);
    // Scaling a channel by 1 gives it back: an unfaded particle skips it.
    placed.color = b == 1.0f ? color : Color_s{scaled(color.r, b), scaled(color.g, b), scaled(color.b, b), scaled(color.a, b)};
    draw_quads(*shown, *effect, context, placed, alpha);
}

void AnimatedParticlesManager::ParticleSprite::gui_draw(fna::SpriteBatch& batch, Vec2 at, Vec2 scale, Color_s color,
                                                        bool blinkHidden)
{
    if (should_skip_draw_when(blinkHidden)) return;
    const ShownFrame* shown = shown_frame();
    if (shown == nullptr) return;
    // Reading _showing.data relies on the shown_frame call above: it refreshes the look-up and
    // returns a frame only when data is not null.
    if (paletteRefOverride.IsNotNull() || _showing.data->paletteRef.IsNotNull()) {
        sprite_drawing::draw_ex(*this, batch, at, scale, color, -1.0f);
        return;
    }
    const float r = FloatRotation();
    for (const ShownFrame::Layer& layer : shown->layers) {
        if (!layer.sprite || layer.sprite->quadArray.is_null() || !layer.ShouldBeDrawn()) continue;
        const SpriteData& sprite = *layer.sprite;
        const GuiPlacedLayer placed = place_gui_layer(*layer.layer, layer.innerBounds, at, scale, r, flipX);
        // A white layer gives the colour back (see place_layer).
        const Color_s tint = layer.layer->color == Color_s::white ? color : color * layer.layer->color;
        gui_sprite_quads::begin(batch, sprite, nullptr);
        // q counts within the layer's own sprite, while shown->quads holds the quads of all layers
        // in one array. With firstQuad 6, the layer's third quad (q = 2) is quads[8].
        for (int32_t q = 0; q < layer.quadCount; ++q)
            gui_sprite_quads::draw(batch, sprite, sprite.quadArray[q].destinationRect,
                                   shown->quads[static_cast<size_t>(layer.firstQuad + q)].texture, placed.position,
                                   placed.scale, tint, {0.5f, 0.5f}, placed.rotation, true);
    }
}

// Returns a reference into _showing, so a later refresh_showing empties what the caller sees. It
// relies on the look-up being current, which callers ensure by asking for the shown frame first.
const std::shared_ptr<fna::Texture2D>& AnimatedParticlesManager::ParticleSprite::palette()
{
    Showing& s = _showing;
    if (!paletteRefOverride.path.is_null()) {
        // An override is asked each time, and the asset's asked again after it.
        s.palette = sprite_drawing::palette_texture(*this);
        // Forgetting the asset's palette here matters when the override is later removed:
        // s.palette then still holds the override's texture and must not pass for the asset's.
        s.paletteKnown = false;
    } else if (!s.paletteKnown) {
        s.palette = sprite_drawing::palette_texture(*this);
        s.paletteKnown = true;
    }
    return s.palette;
}

void AnimatedParticlesManager::ParticleSprite::draw_quads(const ShownFrame& shown, fna::Effect& effect,
                                                          DrawContext& context, const PlacedLayer& sprite,
                                                          float replaceColor)
{
    const std::shared_ptr<fna::Texture2D>& shownPalette = palette();
    SpriteQuadRun& run = *context.run;
    // The view is handed to the run once per context, before the first quad is added. A context
    // made anew by draw_run after a version change starts with the flag false and hands it over
    // again.
    if (!context.quadRunSeesView) {
        run.use_view(context.view, context.view != nullptr && context.view->onGameplayPlane);
        context.quadRunSeesView = true;
    }
    for (const ShownFrame::Layer& layer : shown.layers) {
        if (!layer.sprite || !layer.ShouldBeDrawn()) continue;
        // Each layer is placed from the particle's own position, scale, rotation and colour, so
        // layers do not build on one another.
        const PlacedLayer placed =
            place_layer(*layer.layer, sprite.position, sprite.scale, sprite.rotation, flipX, sprite.color);
        for (int32_t q = layer.firstQuad; q < layer.firstQuad + layer.quadCount; ++q)
            run.add(shown.quads[static_cast<size_t>(q)], placed, replaceColor, shownPalette, effect);
    }
}
