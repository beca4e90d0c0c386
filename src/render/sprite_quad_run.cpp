#include "render/sprite_quad_run.h"

#include "platform/graphics_host.h"
#include "render/com.h"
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

Vec2 projected(const fna::Vector3& p, const fna::Matrix& m, bool affine)
{
    const float x = p.X * m.M11 + p.Y * m.M21 + p.Z * m.M31 + m.M41;
    const float y = p.X * m.M12 + p.Y * m.M22 + p.Z * m.M32 + m.M42;
    if (affine) return {x, y};
    const float w = p.X * m.M14 + p.Y * m.M24 + p.Z * m.M34 + m.M44;
    return {x / w, y / w};
}

}  // namespace

bool SpriteQuadRun::Key::same_as(const Key& other) const
{
    return effect == other.effect && texture == other.texture && palette == other.palette && sampler == other.sampler &&
           blend == other.blend && replaceColor == other.replaceColor;
}

SpriteQuadRun::SpriteQuadRun()
{
    _vertices.reserve(reservedQuads * 4);
    _indices.reserve(reservedQuads * 6);
}

void SpriteQuadRun::add(const SpriteData& sprite, const SpriteData::Quad_s& quad, const std::shared_ptr<fna::Texture2D>& texture,
                        const Placement& placed, float replaceColor, bool onGameplayPlane,
                        const std::shared_ptr<fna::Texture2D>& palette, fna::Effect& effect)
{
    static const fna::Matrix identity = fna::Matrix::Identity();
    const GameDrawer* view = com::View();
    const fna::Matrix& viewProj = view != nullptr ? view->viewProj : identity;
    const fna::Matrix& planeProj = view != nullptr ? view->gameplayPlaneProj : identity;

    // The corners as the simple style's world matrix (turn, then scale with
    // depth 0, then move) carries them; the turn as the framework's matrix
    // computes it.
    float c = 1, s = 0;
    if (placed.angle != 0) {
        c = static_cast<float>(std::cos(static_cast<double>(placed.angle)));
        s = static_cast<float>(std::sin(static_cast<double>(placed.angle)));
    }
    const BoundingBox2d_s box = local_quad_box(sprite, quad);
    const float xs[4] = {box.min.x, box.max.x, box.min.x, box.max.x};
    const float ys[4] = {box.max.y, box.max.y, box.min.y, box.min.y};
    fna::Vector3 corners[4];
    for (int32_t k = 0; k < 4; ++k)
        corners[k] = {placed.scale.x * (xs[k] * c - ys[k] * s) + placed.position.x,
                      placed.scale.y * (xs[k] * s + ys[k] * c) + placed.position.y, placed.position.z};

    const bool pending = fna::held_pending_draws() == this;
    const bool sameView = pending && onGameplayPlane == _onGameplayPlane && same_matrix(viewProj, _viewProj) &&
                          (!onGameplayPlane || same_matrix(planeProj, _gameplayPlaneProj));
    if (!sameView) {
        _nextProjection = onGameplayPlane ? planeProj * viewProj : viewProj;
        _nextAffine = is_affine(_nextProjection);
    }
    const fna::Matrix& projection = sameView ? _projection : _nextProjection;
    const bool affine = sameView ? _affine : _nextAffine;
    static const BoundingBox2d_s clipSquare{{-1, -1}, {1, 1}};
    const BoundingBox2d_s onScreen =
        BoundingBox2d_s::new_from_points(projected(corners[0], projection, affine), projected(corners[1], projection, affine),
                                         projected(corners[2], projection, affine), projected(corners[3], projection, affine));
    if (!onScreen.intersects(clipSquare)) return;

    const std::shared_ptr<fna::SamplerState>& sampler = sampler_for(sprite.pixelStyle, false);
    Key key;
    key.effect = &effect;
    key.texture = texture.get();
    key.palette = palette.get();
    key.sampler = sampler.get();
    key.blend = graphics::get_Device().BlendState().get();
    key.replaceColor = replaceColor;
    if (!sameView || !key.same_as(_key)) {
        if (!sameView) {
            _projection = _nextProjection;
            _affine = _nextAffine;
            _onGameplayPlane = onGameplayPlane;
            _viewProj = viewProj;
            _gameplayPlaneProj = planeProj;
        }
        begin(key, texture, palette, sampler, effect);
    }

    const fna::Color tint{placed.color.r, placed.color.g, placed.color.b, placed.color.a};
    constexpr float us[4] = {0, 1, 0, 1};
    constexpr float vs[4] = {0, 0, 1, 1};
    const auto first = static_cast<uint32_t>(_vertices.size());
    for (int32_t k = 0; k < 4; ++k) _vertices.push_back({corners[k], tint, {us[k], vs[k]}});
    // The indices are the same for every run: written once for the most quads seen.
    if (_indices.size() < _vertices.size() / 4 * 6)
        for (const uint32_t corner : {0u, 1u, 2u, 2u, 1u, 3u}) _indices.push_back(first + corner);
}

void SpriteQuadRun::begin(const Key& key, const std::shared_ptr<fna::Texture2D>& texture,
                          const std::shared_ptr<fna::Texture2D>& palette, const std::shared_ptr<fna::SamplerState>& sampler,
                          fna::Effect& effect)
{
    fna::flush_pending_draws();
    graphics::get_Device().set_SamplerState(0, sampler);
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
    fna::hold_pending_draws(*this);
}

void SpriteQuadRun::flush()
{
    if (_vertices.empty()) return;
    // Emptied whatever the draw does: a run whose draw raised is not drawn
    // again with the next one.
    struct Emptied {
        std::vector<fna::VertexPositionColorTexture>& vertices;
        ~Emptied() { vertices.clear(); }
    } emptied{_vertices};
    const auto quads = static_cast<int32_t>(_vertices.size() / 4);
    graphics::get_Device().DrawUserIndexedPrimitives(fna::PrimitiveType::TriangleList, _vertices.data(), 0,
                                                     static_cast<int32_t>(_vertices.size()), _indices.data(), 0, quads * 2);
}

SpriteQuadRun& sprite_quad_run()
{
    // Never destroyed, as the device it draws on: a draw late in the exit
    // may still flush it.
    static SpriteQuadRun& run = *new SpriteQuadRun();
    return run;
}
