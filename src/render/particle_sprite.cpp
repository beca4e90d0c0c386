#include "render/particle_sprite.h"

#include "core/fix.h"
#include "core/float_math.h"
#include "core/random_generator.h"
#include "core/utils_math.h"
#include "gameplay/game.h"
#include "render/com.h"
#include "render/game_drawer.h"
#include "schema/camera.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float tick = 1.0f / 60.0f;  // 0.016666668
constexpr float degreesToRadians = 0.017453292f;

// The playing animation of a particle, as far as the pool needs it: how many
// animations its sprite has and how many frames the playing one has. A
// sprite that resolves to nothing has no animation.
std::shared_ptr<AnimatedSpriteData> sprite_data(AnimatedSprite& sprite) { return sprite.dataRef.get(); }

int32_t animation_count(AnimatedSprite& sprite)
{
    const std::shared_ptr<AnimatedSpriteData> data = sprite_data(sprite);
    return data ? data->animationArray.Length() : 0;
}

int32_t frame_count(AnimatedSprite& sprite)
{
    const std::shared_ptr<AnimatedSpriteData> data = sprite_data(sprite);
    if (!data || sprite.animationId < 0 || sprite.animationId >= data->animationArray.Length()) return 0;
    const std::shared_ptr<AnimatedSpriteData::Animation>& animation = data->animationArray[sprite.animationId];
    return animation ? animation->runtimeFrameArray.Length() : 0;
}

// Restarts the chosen animation looping forward from the current frame.
void restart_animation(AnimatedSprite& sprite)
{
    sprite.Mode = AnimatedSprite::AnimationMode::Loop;
    sprite.forward = true;
    sprite.finished = false;
}

// One whole frame of a looping animation.
void advance_one_frame(AnimatedSprite& sprite)
{
    const int32_t count = frame_count(sprite);
    if (count <= 0) return;
    sprite.frame += Fix::from_int(1);
    if (sprite.frame >= Fix::from_int(count)) sprite.frame -= Fix::from_int(count);
}

uint8_t channel_byte(float value) { return static_cast<uint8_t>(std::trunc(math::clamp(value * 255.0f, 0.0f, 255.0f))); }

Color_s premultiplied(Color_s c)
{
    const float alpha = c.a / 255.0f;
    return {channel_byte(c.r / 255.0f * alpha), channel_byte(c.g / 255.0f * alpha), channel_byte(c.b / 255.0f * alpha), c.a};
}

Color_s with_alpha(Color_s c, uint8_t alpha) { return {c.r, c.g, c.b, alpha}; }

Vec3 float_position(const FixVec3& p) { return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)}; }

FixVec3 fix_position(Vec3 p) { return {Fix::from_float(p.x), Fix::from_float(p.y), Fix::from_float(p.z)}; }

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
    if (a < 0) a = utils::random.Next(0, animation_count(*this));
    animationId = a;
    restart_animation(*this);
    life = lifeMax = lifeMax > 0 ? lifeMax : frame_count(*this) - 1;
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
        velocity.x += 0.0015f * math::cos(phase);
        velocity.y += 0.0015f * 0.3f * math::sin(phase);
        float target = float_math::atan2(velocity.y, velocity.x) + math::half_pi;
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
        float a = float_math::atan2(velocity.y, velocity.x);
        const float s = math::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
        a += math::sin((lifeMax - life) * 0.415f * s * 4.0f + index) * s * 4.0f;
        velocity = {s * math::cos(a), s * math::sin(a), 0.0f};
        break;
    }
    default: break;
    }
    --life;
    position = fix_position({p.x + velocity.x, p.y + velocity.y, p.z + velocity.z});
    if (alignToVel && (velocity.x != 0 || velocity.y != 0 || velocity.z != 0)) {
        Vec2 d{velocity.x, velocity.y - velocity.z};
        if (flipX) d.x = -d.x;
        angle = float_math::atan2(d.y, d.x) - math::half_pi;
        rotation = Fix(math::closest_int(std::trunc(angle * 360.0f) / 360.0f * 65536.0f));
    }
    if (!finished) advance_one_frame(*this);
}

float AnimatedParticlesManager::ParticleSprite::ZPlane() const
{
    return onGameplayPlane ? 0.0f : static_cast<float>(position.z);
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

BoundingBox2d_s AnimatedParticlesManager::ParticleSprite::Bounds() const
{
    const Vec3 p = float_position(position);
    const Vec2 half = get_render_scale() * 0.5f;
    return {{p.x - std::abs(half.x), p.y - std::abs(half.y)}, {p.x + std::abs(half.x), p.y + std::abs(half.y)}};
}

bool AnimatedParticlesManager::ParticleSprite::IsCulled() const
{
    const GameDrawer* view = com::View();
    if (!view) return false;
    const BoundingBox2d_s b = Bounds();
    const float z = onGameplayPlane ? 0.0f : static_cast<float>(position.z);
    const fna::Matrix& m = view->viewProj;
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const Vec2 corner : {b.min, Vec2{b.max.x, b.min.y}, Vec2{b.min.x, b.max.y}, b.max}) {
        const float x = corner.x;
        const float y = onGameplayPlane ? corner.y : corner.y + z;
        const float w = x * m.M14 + y * m.M24 + z * m.M34 + m.M44;
        const float px = (x * m.M11 + y * m.M21 + z * m.M31 + m.M41) / w;
        const float py = (x * m.M12 + y * m.M22 + z * m.M32 + m.M42) / w;
        minX = std::min(minX, px);
        minY = std::min(minY, py);
        maxX = std::max(maxX, px);
        maxY = std::max(maxY, py);
    }
    return !(minX <= 1.0f && maxX >= -1.0f && minY <= 1.0f && maxY >= -1.0f);
}

float AnimatedParticlesManager::ParticleSprite::DrawOrder() const { return static_cast<float>(position.z); }

float AnimatedParticlesManager::ParticleSprite::GameplayPlaneDrawOrder() const { return static_cast<float>(position.z); }

void AnimatedParticlesManager::ParticleSprite::draw(RenderStyleEnum style, bool)
{
    if (style == RenderStyleEnum::shadow) return;
    if (fadeType == FadeEnum::blinkOut && life < 15) isBlinking = true;
}
