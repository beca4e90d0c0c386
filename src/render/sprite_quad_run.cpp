#include "render/sprite_quad_run.h"

#include "platform/graphics_host.h"
#include "render/game_drawer.h"
#include "render/sprite_quad_geometry.h"
#include "render/sprite_shader_bindings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr size_t reservedQuads = 1024;

bool same_matrix(const fna::Matrix& a, const fna::Matrix& b) { return std::memcmp(&a, &b, sizeof(fna::Matrix)) == 0; }

// Whether w stays 1 for every point: then dividing by it changes nothing
// and is left out.
bool is_affine(const fna::Matrix& m) { return m.M14 == 0 && m.M24 == 0 && m.M34 == 0 && m.M44 == 1; }

// Whether the corners carried through m touch the clip square; corners that
// are no numbers never do.
bool on_screen(const fna::Vector3 (&corners)[4], const fna::Matrix& m, bool affine)
{
    float xs[4], ys[4];
    for (int32_t k = 0; k < 4; ++k) {
        const fna::Vector3& p = corners[k];
        xs[k] = p.X * m.M11 + p.Y * m.M21 + p.Z * m.M31 + m.M41;
        ys[k] = p.X * m.M12 + p.Y * m.M22 + p.Z * m.M32 + m.M42;
    }
    if (!affine)
        for (int32_t k = 0; k < 4; ++k) {
            const fna::Vector3& p = corners[k];
            const float w = p.X * m.M14 + p.Y * m.M24 + p.Z * m.M34 + m.M44;
            xs[k] /= w;
            ys[k] /= w;
        }
    const float minX = std::min(std::min(xs[0], xs[1]), std::min(xs[2], xs[3]));
    const float maxX = std::max(std::max(xs[0], xs[1]), std::max(xs[2], xs[3]));
    const float minY = std::min(std::min(ys[0], ys[1]), std::min(ys[2], ys[3]));
    const float maxY = std::max(std::max(ys[0], ys[1]), std::max(ys[2], ys[3]));
    const bool numbers = !(std::isnan(xs[0]) | std::isnan(xs[1]) | std::isnan(xs[2]) | std::isnan(xs[3]) |
                           std::isnan(ys[0]) | std::isnan(ys[1]) | std::isnan(ys[2]) | std::isnan(ys[3]));
    return numbers && minX <= 1.0f && maxX >= -1.0f && minY <= 1.0f && maxY >= -1.0f;
}

// on_screen for the box between two opposite corners, lying flat at one
// depth, through an affine m: each coordinate's least and greatest image
// taken from the least and greatest products (the same up to float rounding
// on the edge).
bool box_on_screen(const fna::Vector3& a, const fna::Vector3& b, const fna::Matrix& m)
{
    if (!(a.X == a.X && a.Y == a.Y && b.X == b.X && b.Y == b.Y && a.Z == a.Z)) return false;
    const float ax = a.X * m.M11, bx = b.X * m.M11, ay = a.Y * m.M21, by = b.Y * m.M21;
    const float cx = a.X * m.M12, dx = b.X * m.M12, cy = a.Y * m.M22, dy = b.Y * m.M22;
    const float moveX = a.Z * m.M31 + m.M41;
    const float moveY = a.Z * m.M32 + m.M42;
    const float minX = std::min(ax, bx) + std::min(ay, by) + moveX;
    const float maxX = std::max(ax, bx) + std::max(ay, by) + moveX;
    const float minY = std::min(cx, dx) + std::min(cy, dy) + moveY;
    const float maxY = std::max(cx, dx) + std::max(cy, dy) + moveY;
    return minX <= 1.0f && maxX >= -1.0f && minY <= 1.0f && maxY >= -1.0f;
}

}  // namespace

bool SpriteQuadRun::Key::same_as(const Key& other) const
{
    return effect == other.effect && texture == other.texture && palette == other.palette && sampler == other.sampler &&
           blend == other.blend && replaceColor == other.replaceColor;
}

SpriteQuadRun::Quad SpriteQuadRun::quad_of(const SpriteData& sprite, const SpriteData::Quad_s& quad,
                                           std::shared_ptr<fna::Texture2D> texture)
{
    return {local_quad_box(sprite, quad), std::move(texture), sampler_for(sprite.pixelStyle, false)};
}

SpriteQuadRun::SpriteQuadRun() : _device(graphics::get_Device()) { make_room(reservedQuads); }

void SpriteQuadRun::make_room(size_t quads)
{
    _vertices.resize(quads * 4);
    // The indices are the same for every run: written once for all the room.
    _indices.reserve(quads * 6);
    for (auto first = static_cast<uint32_t>(_roomQuads * 4); _indices.size() < quads * 6; first += 4)
        for (const uint32_t corner : {0u, 1u, 2u, 2u, 1u, 3u}) _indices.push_back(first + corner);
    _roomQuads = quads;
}

void SpriteQuadRun::use_view(const GameDrawer* view, bool onGameplayPlane)
{
    static const fna::Matrix identity = fna::Matrix::Identity();
    const fna::Matrix& viewProj = view != nullptr ? view->viewProj : identity;
    const fna::Matrix& planeProj = view != nullptr ? view->gameplayPlaneProj : identity;
    if (_viewKnown && onGameplayPlane == _onGameplayPlane && same_matrix(viewProj, _viewProj) &&
        (!onGameplayPlane || same_matrix(planeProj, _gameplayPlaneProj)))
        return;
    _projection = onGameplayPlane ? planeProj * viewProj : viewProj;
    _affine = is_affine(_projection);
    _onGameplayPlane = onGameplayPlane;
    _viewProj = viewProj;
    _gameplayPlaneProj = planeProj;
    _viewKnown = true;
    _viewChanged = true;
}

void SpriteQuadRun::add(const Quad& quad, const PlacedLayer& placed, float replaceColor,
                        const std::shared_ptr<fna::Texture2D>& palette, fna::Effect& effect)
{
    // The corners as the simple style's world matrix (turn, then scale with
    // depth 0, then move) carries them; the turn as the framework's matrix
    // computes it. Unturned, the turn gives each coordinate back: the same
    // corners without its products.
    const BoundingBox2d_s& box = quad.box;
    const Vec3 at = placed.position;
    const Vec2 scale = placed.scale;
    const bool turned = placed.rotation != 0;
    fna::Vector3 corners[4];
    if (!turned) {
        const float left = scale.x * box.min.x + at.x;
        const float right = scale.x * box.max.x + at.x;
        const float top = scale.y * box.max.y + at.y;
        const float bottom = scale.y * box.min.y + at.y;
        corners[0] = {left, top, at.z};
        corners[1] = {right, top, at.z};
        corners[2] = {left, bottom, at.z};
        corners[3] = {right, bottom, at.z};
    } else {
        const float c = static_cast<float>(std::cos(static_cast<double>(placed.rotation)));
        const float s = static_cast<float>(std::sin(static_cast<double>(placed.rotation)));
        const float xs[4] = {box.min.x, box.max.x, box.min.x, box.max.x};
        const float ys[4] = {box.max.y, box.max.y, box.min.y, box.min.y};
        for (int32_t k = 0; k < 4; ++k)
            corners[k] = {scale.x * (xs[k] * c - ys[k] * s) + at.x, scale.y * (xs[k] * s + ys[k] * c) + at.y, at.z};
    }

    if (!(_affine && !turned ? box_on_screen(corners[0], corners[3], _projection) : on_screen(corners, _projection, _affine)))
        return;

    Key key;
    key.effect = &effect;
    key.texture = quad.texture.get();
    key.palette = palette.get();
    key.sampler = quad.sampler.get();
    key.blend = _device.BlendState().get();
    key.replaceColor = replaceColor;
    if (_viewChanged || fna::held_pending_draws() != this || !key.same_as(_key)) begin(key, quad.texture, palette, quad.sampler, effect);

    if (_quadCount == _roomQuads) make_room(2 * _roomQuads);
    const fna::Color tint{placed.color.r, placed.color.g, placed.color.b, placed.color.a};
    fna::VertexPositionColorTexture* v = _vertices.data() + _quadCount * 4;
    v[0] = {corners[0], tint, {0, 0}};
    v[1] = {corners[1], tint, {1, 0}};
    v[2] = {corners[2], tint, {0, 1}};
    v[3] = {corners[3], tint, {1, 1}};
    ++_quadCount;
}

void SpriteQuadRun::begin(const Key& key, const std::shared_ptr<fna::Texture2D>& texture,
                          const std::shared_ptr<fna::Texture2D>& palette, const std::shared_ptr<fna::SamplerState>& sampler,
                          fna::Effect& effect)
{
    fna::flush_pending_draws();
    _device.set_SamplerState(0, sampler);
    SpriteShaderBindings& b = sprite_shader_bindings();
    if (palette) {
        b.simpleEffect_Palette.set_value(std::static_pointer_cast<fna::Texture>(palette));
        b.simpleEffect_PaletteRes.set_value(fna::Vector2{static_cast<float>(palette->Width()), static_cast<float>(palette->Height())});
    }
    const int32_t techniques = effect.Techniques().Count();
    effect.set_CurrentTechnique(effect.Techniques()[std::min(palette ? 1 : 0, techniques - 1)]);
    b.simpleEffect_WorldViewProj.set_value(_projection);
    b.simpleEffect_Color.set_value(fna::Vector4{1, 1, 1, 1});
    b.simpleEffect_ReplaceColor.set_value(key.replaceColor);
    b.simpleEffect_Texture.set_value(std::static_pointer_cast<fna::Texture>(texture));
    effect.CurrentTechnique().pass(0).Apply();
    _key = key;
    _viewChanged = false;
    fna::hold_pending_draws(*this);
}

void SpriteQuadRun::flush()
{
    if (_quadCount == 0) return;
    // Emptied whatever the draw does: a run whose draw raised is not drawn
    // again with the next one.
    struct Emptied {
        size_t& quadCount;
        ~Emptied() { quadCount = 0; }
    } emptied{_quadCount};
    const auto quads = static_cast<int32_t>(_quadCount);
    _device.DrawUserIndexedPrimitives(fna::PrimitiveType::TriangleList, _vertices.data(), 0, quads * 4,
                                                     _indices.data(), 0, quads * 2);
}

SpriteQuadRun& sprite_quad_run()
{
    // Never destroyed, as the device it draws on: a draw late in the exit
    // may still flush it.
    static SpriteQuadRun& run = *new SpriteQuadRun();
    return run;
}
