#include "render/particle_sprite.h"

#include "core/fix.h"
#include "core/float_math.h"
#include "core/random_generator.h"
#include "core/utils_math.h"
#include "gameplay/game.h"
#include "persistence/asset_cache.h"
#include "render/com.h"
#include "render/frame_assets.h"
#include "render/game_drawer.h"
#include "render/placed_layer.h"
#include "render/sprite_quad_run.h"
#include "schema/camera.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float tick = 1.0f / 60.0f;  // 0.016666668
constexpr float degreesToRadians = 0.017453292f;

uint8_t channel_byte(float value) { return static_cast<uint8_t>(std::trunc(math::clamp(value * 255.0f, 0.0f, 255.0f))); }

Color_s premultiplied(Color_s c)
{
    const float alpha = c.a / 255.0f;
    return {channel_byte(c.r / 255.0f * alpha), channel_byte(c.g / 255.0f * alpha), channel_byte(c.b / 255.0f * alpha), c.a};
}

uint8_t scaled(uint8_t channel, float k) { return static_cast<uint8_t>(std::trunc(math::clamp(channel * k, 0.0f, 255.0f))); }

Color_s with_alpha(Color_s c, uint8_t alpha) { return {c.r, c.g, c.b, alpha}; }

// static_cast<float>(x) without its pass through double: scaling by a power
// of two commutes with rounding, so the result is the same for every value.
float to_float(Fix x) { return static_cast<float>(x.Raw()) * (1.0f / 65536.0f); }

Vec3 float_position(const FixVec3& p) { return {to_float(p.x), to_float(p.y), to_float(p.z)}; }

FixVec3 fix_position(Vec3 p) { return {Fix::from_float(p.x), Fix::from_float(p.y), Fix::from_float(p.z)}; }

// atan2 in single precision, within about a unit in the last place (the
// series of Abramowitz and Stegun 4.4.47 on the first octant, then the
// octant's symmetries; signed zeros as the library's), for the motions'
// headings: the library's float atan2 costs several times as much.
float heading(float y, float x)
{
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const float ax = std::abs(x);
    const float ay = std::abs(y);
    const float big = std::max(ax, ay);
    const float a = big > 0 ? std::min(ax, ay) / big : 0.0f;
    const float s = a * a;
    // The series' polynomial in pairs (Estrin's form): the step waits on a
    // chain of four products instead of eight, with the same accuracy.
    const float s2 = s * s;
    const float s4 = s2 * s2;
    const float q0 = -0.33333147f + 0.19993551f * s;
    const float q1 = -0.142089f + 0.10656264f * s;
    const float q2 = -0.075289637f + 0.042909615f * s;
    const float q3 = -0.016165737f + 0.0028662258f * s;
    const float p = (q0 + q1 * s2) + (q2 + q3 * s2) * s4;
    float r = p * s * a + a;
    if (ay > ax) r = math::half_pi - r;
    if (std::signbit(x)) r = math::pi - r;
    return std::signbit(y) ? -r : r;
}

}  // namespace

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
    life = 0;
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

void AnimatedParticlesManager::ParticleSprite::set_color(Color_s value, BlendEnum blend)
{
    switch (blend) {
    case BlendEnum::colorize: color = premultiplied(value); colorize = BlendEnum::colorizePremult; return;
    case BlendEnum::colorAdditive: color = with_alpha(premultiplied(value), 0); colorize = BlendEnum::colorizePremult; return;
    case BlendEnum::colorizePremult: color = value; colorize = BlendEnum::colorizePremult; return;
    case BlendEnum::replace: color = premultiplied(value); colorize = BlendEnum::replace; return;
    case BlendEnum::replaceAdditive: color = with_alpha(premultiplied(value), 0); colorize = BlendEnum::replace; return;
    case BlendEnum::multiply: color = premultiplied(value); colorize = BlendEnum::premultiply; return;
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
    life = lifeMax = lifeMax > 0 ? lifeMax : FrameCount() - 1;
}

void AnimatedParticlesManager::ParticleSprite::update(int32_t index, float dt, float gravity)
{
    float acc = dt * simSpeed + dt_reminder;
    if (!std::isfinite(acc)) acc = 0;
    for (int32_t ticks = 0; acc >= tick; ++ticks) {
        if (ticks == maxTicksPerUpdate) {
            acc = 0;
            break;
        }
        acc -= tick;
        if (IsLive()) step_one_tick(index, gravity);
    }
    dt_reminder = acc;
}

// The motions are presentation only (no particle reaches the game state):
// their trigonometry is single precision.
void AnimatedParticlesManager::ParticleSprite::step_one_tick(int32_t index, float g)
{
    Vec3 p = float_position(position);
    switch (behavior) {
    case BehaviorEnum::bounce:
        velocity.y -= g / 4.0f;
        if (position.y.Raw() < 0) {
            position.y = Fix();
            p.y = 0;
            velocity = {0.9f * velocity.x, -0.75f * velocity.y, 0.9f * velocity.z};
        }
        break;
    case BehaviorEnum::leaves: {
        const float phase = index + life * 0.075f;
        velocity.x += 0.0015f * std::cos(phase);
        velocity.y += 0.0015f * 0.3f * std::sin(phase);
        float target = heading(velocity.y, velocity.x) + math::half_pi;
        if (target > math::pi) target -= math::two_pi;
        const float k = std::min(500.0f * (velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z), 0.8f);
        const float a = angle + (target - angle) * k;
        const float x = math::abs(a) / math::pi;
        const float s = std::copysign(x * x * (3.0f - 2.0f * x), a);
        rotation = Fix::from_float(std::trunc(24.0f * s) * math::pi / 8.0f);
        velocity.y -= g / 64.0f;
        if (onGameplayPlane) {
            if (position.y.Raw() <= 0) {
                velocity = Vec3{};
                position.y = Fix();
                p.y = 0;
            }
            if (p.y < 1.0f) {
                const float f = 0.8f + 0.2f * p.y;
                velocity = {velocity.x * f * f, velocity.y * f, velocity.z * f};
            }
        }
        break;
    }
    case BehaviorEnum::fireFly: {
        float a = heading(velocity.y, velocity.x);
        const float s = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
        a += std::sin((lifeMax - life) * 0.415f * s * 4.0f + index) * s * 4.0f;
        velocity = {s * std::cos(a), s * std::sin(a), 0.0f};
        break;
    }
    default: break;
    }
    --life;
    position = fix_position({p.x + velocity.x, p.y + velocity.y, p.z + velocity.z});
    if (alignToVel && (velocity.x != 0 || velocity.y != 0 || velocity.z != 0)) {
        Vec2 d{velocity.x, velocity.y - velocity.z};
        if (flipX) d.x = -d.x;
        angle = heading(d.y, d.x) - math::half_pi;
        rotation = Fix(math::closest_int(std::trunc(angle * 360.0f) / 360.0f * 65536.0f));
    }
    if (!finished) advance_animation();
}

void AnimatedParticlesManager::ParticleSprite::advance_animation()
{
    const Fix one = Fix::from_int(1);
    if (effectList.Count() != 0) {
        update_animation(one, false);
        return;
    }
    // The trail reads the record before it takes a slot (maybe this one), and
    // taking a slot leaves the look-up holding the record.
    const Animation_t& record = playing();
    if (advance_one_frame(record)) leave_effect_trail(record);
}

float AnimatedParticlesManager::ParticleSprite::ZPlane() const
{
    return onGameplayPlane ? 0.0f : to_float(position.z);
}

Vec2 AnimatedParticlesManager::ParticleSprite::get_render_scale() const
{
    const float distance = static_cast<float>(Camera::orthoDefaultDistance);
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
        const float u = 2.0f * left - 1.0f;
        return 1.0f - u * u;
    }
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
    s.length = s.animation->Length();
    s.version = version;
    s.animationId = animationId;
    s.shown = nullptr;
    s.palette = nullptr;
    s.paletteKnown = false;
    s.valid = true;
}

const AnimatedSprite::Animation_t& AnimatedParticlesManager::ParticleSprite::playing()
{
    const uint32_t version = asset_cache::get_assetByIdVersion();
    if (!showing_holds(version)) [[unlikely]]
        refresh_showing(version);
    return *_showing.animation;
}

const ShownFrame* AnimatedParticlesManager::ParticleSprite::shown_frame()
{
    return shown_frame(asset_cache::get_assetByIdVersion());
}

const ShownFrame* AnimatedParticlesManager::ParticleSprite::shown_frame(uint32_t version)
{
    if (!showing_holds(version)) [[unlikely]]
        refresh_showing(version);
    Showing& s = _showing;
    if (s.data == nullptr || s.length == 0) return nullptr;
    const ShownAnimation* shown = s.shown;
    if (shown == nullptr || shown->animation != s.animation.get() || shown->data != s.data || shown->version != s.version)
        [[unlikely]] shown = s.shown = &shown_frames::of(*s.data, *s.animation);
    if (shown->frameCount == 0) return nullptr;
    return &shown->frames[static_cast<size_t>(std::clamp(static_cast<int32_t>(frame), 0, shown->frameCount - 1))];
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
    const Vec3 display = game::world_position_to_display_position(float_position(position), frame_assets::gameplay_config());
    return bounds + Vec2{display.x, display.y};
}

AnimatedParticlesManager::ParticleSprite::CullView AnimatedParticlesManager::ParticleSprite::cull_view(const GameDrawer& view)
{
    const fna::Matrix& m = view.viewProj;
    const GameplayConfigData* config = frame_assets::gameplay_config();
    return {m,
            {std::abs(m.M11), std::abs(m.M21), std::abs(m.M12), std::abs(m.M22)},
            m.M14 == 0 && m.M24 == 0 && m.M34 == 0 && m.M44 == 1,
            config != nullptr && config->perspective3d};
}

bool AnimatedParticlesManager::ParticleSprite::IsCulled() const
{
    const GameDrawer* view = com::View();
    return view != nullptr && const_cast<ParticleSprite*>(this)->culled_in(cull_view(*view));
}

bool AnimatedParticlesManager::ParticleSprite::culled_in(const CullView& view)
{
    // The bounds of Bounds() as a centre and half extents (a frame no layer
    // contributes to is a unit box), lifted off the plane by the depth.
    const ShownFrame* shown = shown_frame();
    const bool bounded = shown != nullptr && shown->hasBounds;
    Vec2 centre = bounded ? shown->localCentre : Vec2{0, 0};
    const Vec2 half = bounded ? shown->localHalf : Vec2{1, 1};
    if (flipX && bounded) centre.x = -centre.x;
    const Vec3 p = float_position(position);
    const float z = onGameplayPlane ? 0.0f : p.z;
    const float cx = centre.x + p.x;
    const float cy = centre.y + (view.perspective3d ? p.y : p.y - p.z) + z;
    const fna::Matrix& m = view.viewProj;
    float minX, minY, maxX, maxY;
    if (view.affine) {
        // An affine map takes the box's centre to the centre of its image,
        // and its half extents to the sums of their absolute images.
        const float px = cx * m.M11 + cy * m.M21 + z * m.M31 + m.M41;
        const float py = cx * m.M12 + cy * m.M22 + z * m.M32 + m.M42;
        const float ex = half.x * view.spread[0] + half.y * view.spread[1];
        const float ey = half.x * view.spread[2] + half.y * view.spread[3];
        minX = px - ex;
        maxX = px + ex;
        minY = py - ey;
        maxY = py + ey;
    } else {
        minX = minY = INFINITY;
        maxX = maxY = -INFINITY;
        for (const Vec2 corner : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{-1, 1}, Vec2{1, 1}}) {
            const float x = cx + corner.x * half.x;
            const float y = cy + corner.y * half.y;
            const float w = x * m.M14 + y * m.M24 + z * m.M34 + m.M44;
            const float px = (x * m.M11 + y * m.M21 + z * m.M31 + m.M41) / w;
            const float py = (x * m.M12 + y * m.M22 + z * m.M32 + m.M42) / w;
            minX = std::min(minX, px);
            minY = std::min(minY, py);
            maxX = std::max(maxX, px);
            maxY = std::max(maxY, py);
        }
    }
    return !(minX <= 1.0f && maxX >= -1.0f && minY <= 1.0f && maxY >= -1.0f);
}

AnimatedParticlesManager::ParticleSprite::DrawContext AnimatedParticlesManager::ParticleSprite::DrawContext::current()
{
    DrawContext context;
    context.view = com::View();
    context.version = asset_cache::get_assetByIdVersion();
    return context;
}

fna::Effect* AnimatedParticlesManager::ParticleSprite::DrawContext::effect()
{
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

size_t AnimatedParticlesManager::ParticleSprite::draw_run(ISortedDrawable* const* items, size_t count, RenderStyleEnum style)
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
    if (fadeType == FadeEnum::blinkOut && life < 15) isBlinking = true;
    float alpha = -1.0f;
    if (colorize == BlendEnum::colorizePremult) alpha = color.a / 255.0f * b + (1.0f - b);
    else if (colorize == BlendEnum::replace) alpha = 1.0f;
    if (should_skip_draw(context.view)) return;
    const ShownFrame* shown = shown_frame(context.version);
    if (shown == nullptr || shown->layers.empty()) return;
    fna::Effect* effect = context.effect();
    if (effect == nullptr) return;

    PlacedLayer placed;
    Vec3& p = placed.position;
    p = float_position(position);
    float yScale = 1.0f;
    if (style == RenderStyleEnum::isReflect) {
        yScale = -1.0f;
        // Mirrored in the floor: off the plane, in the frame's reflection plane.
        p.y = onGameplayPlane || !context.view ? -p.y : 2.0f * context.view->reflectionPlane - p.y;
    }
    if (onGameplayPlane) p = game::world_position_to_display_position(p, context.config());
    const Vec2 renderScale = get_render_scale();
    placed.scale = {renderScale.x, yScale * renderScale.y};
    placed.rotation = to_float(rotation);
    // Scaling a channel by 1 gives it back: an unfaded particle skips it.
    placed.color = b == 1.0f ? color : Color_s{scaled(color.r, b), scaled(color.g, b), scaled(color.b, b), scaled(color.a, b)};
    draw_quads(*shown, *effect, context, placed, alpha);
}

const std::shared_ptr<fna::Texture2D>& AnimatedParticlesManager::ParticleSprite::palette()
{
    Showing& s = _showing;
    if (!paletteRefOverride.path.is_null()) {
        // An override is asked each time, and the asset's asked again after it.
        s.palette = palette_texture();
        s.paletteKnown = false;
    } else if (!s.paletteKnown) {
        s.palette = palette_texture();
        s.paletteKnown = true;
    }
    return s.palette;
}

void AnimatedParticlesManager::ParticleSprite::draw_quads(const ShownFrame& shown, fna::Effect& effect,
                                                          DrawContext& context, const PlacedLayer& sprite,
                                                          float replaceColor)
{
    const std::shared_ptr<fna::Texture2D>& shownPalette = palette();
    SpriteQuadRun& run = sprite_quad_run();
    if (!context.quadRunSeesView) {
        run.use_view(context.view, context.view != nullptr && context.view->onGameplayPlane);
        context.quadRunSeesView = true;
    }
    for (const ShownFrame::Layer& layer : shown.layers) {
        if (!layer.sprite || !layer.ShouldBeDrawn()) continue;
        const PlacedLayer placed =
            place_layer(*layer.layer, sprite.position, sprite.scale, sprite.rotation, flipX, sprite.color);
        for (int32_t q = layer.firstQuad; q < layer.firstQuad + layer.quadCount; ++q)
            run.add(shown.quads[static_cast<size_t>(q)], placed, replaceColor, shownPalette, effect);
    }
}
