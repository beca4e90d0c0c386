// The pools' passes of every frame, stepping and listing, in one unit with
// the particle's own step and culling: the per-particle work is inlined into
// the pool loops (a pool steps and lists all of its particles each frame),
// with what they read of the view and of the game's speed asked once a pass.
#include "schema/particle_vocabulary.h"

#include "core/fix.h"
#include "core/utils_math.h"
#include "gameplay/game.h"
#include "persistence/asset_cache.h"
#include "render/com.h"
#include "render/frame_assets.h"
#include "render/game_drawer.h"
#include "render/particle_sprite.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

namespace {

constexpr float tick = 1.0f / 60.0f;  // 0.016666668

// atan2 in single precision, within about two units in the last place (the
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

// Sine and cosine in single precision for the motions, within a unit in
// the last place of the result or 2^-24, whichever is more (the phases of
// long-lived particles reach 10^8): the argument is reduced to an eighth of
// a turn in double, then the Taylor series to the eleventh power, the
// quadrant's symmetries choosing which is which. The library's float
// functions cost several times as much on large arguments. No NaN, infinity
// or argument past 2^51 quarter turns goes through the reduction: the
// library takes those.
struct SinCos {
    float sin;
    float cos;
};

SinCos sin_cos(float x)
{
    const double quarters = static_cast<double>(x) * 0.63661977236758134;  // 2 / pi
    if (!(std::abs(quarters) < 0x1p51)) return {std::sin(x), std::cos(x)};
    const double whole = (quarters + 0x1.8p52) - 0x1.8p52;  // to the nearest quarter turn
    const double f = (quarters - whole) * 1.5707963267948966;
    // Both series in pairs of terms (Estrin's form): each waits on a chain
    // of four products instead of six.
    const double f2 = f * f;
    const double f4 = f2 * f2;
    const double s = f + f * f2 * ((-1.0 / 6 + f2 * (1.0 / 120)) + f4 * ((-1.0 / 5040 + f2 * (1.0 / 362880)) - f4 * (1.0 / 39916800)));
    const double c = 1.0 + f2 * ((-0.5 + f2 * (1.0 / 24)) + f4 * ((-1.0 / 720 + f2 * (1.0 / 40320)) - f4 * (1.0 / 3628800)));
    // The quadrant picks and signs by masks, without a branch: the quadrant
    // follows the argument, which no predictor follows.
    const auto quadrant = static_cast<uint64_t>(static_cast<int64_t>(whole) & 3);
    const uint64_t swap = 0 - (quadrant & 1);
    const auto sBits = std::bit_cast<uint64_t>(s);
    const auto cBits = std::bit_cast<uint64_t>(c);
    const uint64_t sineBits = ((sBits & ~swap) | (cBits & swap)) ^ (quadrant >> 1 << 63);
    const uint64_t cosineBits = ((cBits & ~swap) | (sBits & swap)) ^ (((quadrant + 1) >> 1 & 1) << 63);
    return {static_cast<float>(std::bit_cast<double>(sineBits)), static_cast<float>(std::bit_cast<double>(cosineBits))};
}

}  // namespace

[[gnu::flatten]] void AnimatedParticlesManager::update(float dt)
{
    // The simulation's gravity, asked once and only when a falling particle
    // steps (a pool in the menus may run without a game).
    std::optional<float> gravity;
    const bool plainGameSpeed = ParticleSprite::plain_game_speed();
    // The busy front walked once, without the array's checks on each look-up.
    const std::span<const std::shared_ptr<ParticleSprite>> slots(animatedSprites.begin(), static_cast<size_t>(_liveEnd));
    int32_t liveEnd = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(slots.size()); ++i) {
        ParticleSprite& particle = *slots[static_cast<size_t>(i)];
        // A free slot has nothing to step: its clock restarts when it is taken.
        if (!particle.IsLive()) continue;
        if (!gravity && (particle.behavior == BehaviorEnum::bounce || particle.behavior == BehaviorEnum::leaves))
            gravity = static_cast<float>(game::Gravity());
        particle.update(i, dt, gravity.value_or(0.0f), plainGameSpeed);
        if (particle.IsLive()) liveEnd = i + 1;
    }
    _liveEnd = liveEnd;
    // Stepping changes lives, and so the order in which slots are taken,
    // also for particles spawned while the pool steps.
    _slotOrder.valid = false;
}

[[gnu::flatten]] void AnimatedParticlesManager::add_sprites_to_drawing_context(bool everyOther, bool noOverlay)
{
    GameDrawer* view = com::View();
    if (!view) return;
    const ParticleSprite::CullView cullView = ParticleSprite::cull_view(*view);
    const std::span<const std::shared_ptr<ParticleSprite>> slots(animatedSprites.begin(), static_cast<size_t>(_liveEnd));
    for (size_t i = 0; i < slots.size(); i += everyOther ? 2 : 1) {
        ParticleSprite& particle = *slots[i];
        if (!particle.IsLive() || particle.culled_in(cullView)) continue;
        if (particle.onGameplayPlane) view->add_gameplay_plane(particle);
        else if (particle.position.z.Raw() <= 0) view->add_underlay(particle);
        else if (!noOverlay) view->add_overlay(particle);
    }
}

void AnimatedParticlesManager::ParticleSprite::update(int32_t index, float dt, float gravity, bool plainGameSpeed)
{
    float acc = dt * simSpeed + dt_reminder;
    if (!std::isfinite(acc)) acc = 0;
    for (int32_t ticks = 0; acc >= tick; ++ticks) {
        if (ticks == maxTicksPerUpdate) {
            acc = 0;
            break;
        }
        acc -= tick;
        if (IsLive()) step_one_tick(index, gravity, plainGameSpeed);
    }
    dt_reminder = acc;
}

// The motions are presentation only (no particle reaches the game state):
// their trigonometry is single precision.
void AnimatedParticlesManager::ParticleSprite::step_one_tick(int32_t index, float g, bool plainGameSpeed)
{
    Vec3 p = static_cast<Vec3>(position);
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
        const SinCos phase = sin_cos(index + life * 0.075f);
        velocity.x += 0.0015f * phase.cos;
        velocity.y += 0.0015f * 0.3f * phase.sin;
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
        a += sin_cos((lifeMax - life) * 0.415f * s * 4.0f + index).sin * s * 4.0f;
        const SinCos turn = sin_cos(a);
        velocity = {s * turn.cos, s * turn.sin, 0.0f};
        break;
    }
    default: break;
    }
    --life;
    position = {Fix::from_float(p.x + velocity.x), Fix::from_float(p.y + velocity.y), Fix::from_float(p.z + velocity.z)};
    if (alignToVel && (velocity.x != 0 || velocity.y != 0 || velocity.z != 0)) {
        Vec2 d{velocity.x, velocity.y - velocity.z};
        if (flipX) d.x = -d.x;
        angle = heading(d.y, d.x) - math::half_pi;
        rotation = Fix(math::closest_int(std::trunc(angle * 360.0f) / 360.0f * 65536.0f));
    }
    if (!finished) advance_animation(plainGameSpeed);
}

void AnimatedParticlesManager::ParticleSprite::advance_animation(bool plainGameSpeed)
{
    const Fix one = Fix::from_int(1);
    if (effectList.Count() != 0) {
        update_animation(one, false);
        return;
    }
    // The trail reads the record before it takes a slot (maybe this one), and
    // taking a slot leaves the look-up holding the record.
    const Animation_t& record = playing();
    if (advance_one_frame(record, plainGameSpeed)) leave_effect_trail(record);
}

const AnimatedSprite::Animation_t& AnimatedParticlesManager::ParticleSprite::playing()
{
    const uint32_t version = asset_cache::get_assetByIdVersion();
    if (!showing_holds(version)) [[unlikely]]
        refresh_showing(version);
    return *_showing.animation;
}

AnimatedParticlesManager::ParticleSprite::CullView AnimatedParticlesManager::ParticleSprite::cull_view(const GameDrawer& view)
{
    const fna::Matrix& m = view.viewProj;
    const GameplayConfigData* config = frame_assets::gameplay_config();
    return {m,
            {std::abs(m.M11), std::abs(m.M21), std::abs(m.M12), std::abs(m.M22)},
            SpriteQuadRun::is_affine(m),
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
    const Vec3 p = static_cast<Vec3>(position);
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
