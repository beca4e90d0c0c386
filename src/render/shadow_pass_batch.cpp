#include "render/shadow_pass_batch.h"

#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "render/game_drawer.h"
#include "render/sprite_quad_geometry.h"

#include <cmath>
#include <limits>

namespace {

// Texels the boxes are grown by on every side. A pixel is covered when its
// centre lies inside a triangle, so inside the box of its corners; the
// margin only has to hold the GPU's rounding of the corners the CPU works
// out here, far below a hundredth of a texel.
constexpr float marginTexels = 0.25f;

constexpr float inf = std::numeric_limits<float>::infinity();
const BoundingBox2d_s everywhere{{-inf, -inf}, {inf, inf}};

ShadowPassBatch& the_batch()
{
    // Never destroyed, as the device it draws on.
    static ShadowPassBatch& batch = *new ShadowPassBatch();
    return batch;
}

// The point carried through the row-vector matrix, w kept.
fna::Vector4 times(fna::Vector4 p, const fna::Matrix& m)
{
    return {p.X * m.M11 + p.Y * m.M21 + p.Z * m.M31 + p.W * m.M41, p.X * m.M12 + p.Y * m.M22 + p.Z * m.M32 + p.W * m.M42,
            p.X * m.M13 + p.Y * m.M23 + p.Z * m.M33 + p.W * m.M43, p.X * m.M14 + p.Y * m.M24 + p.Z * m.M34 + p.W * m.M44};
}

// A box of clip space around the projected corners of a quad; everywhere
// when one of them lies at or behind the eye or is no number.
class ClipBox {
public:
    void add(fna::Vector4 clip)
    {
        if (!(clip.W > 0)) {
            _everywhere = true;
            return;
        }
        const Vec2 p{clip.X / clip.W, clip.Y / clip.W};
        if (std::isnan(p.x) || std::isnan(p.y)) {
            _everywhere = true;
            return;
        }
        _box = _empty ? BoundingBox2d_s{p, p} : BoundingBox2d_s{_box.min.get_min(p), _box.max.get_max(p)};
        _empty = false;
    }
    BoundingBox2d_s box() const { return _everywhere ? everywhere : _box; }
    bool empty() const { return _empty && !_everywhere; }

private:
    BoundingBox2d_s _box;
    bool _empty = true;
    bool _everywhere = false;
};

BoundingBox2d_s grown(const BoundingBox2d_s& box, Vec2 margin)
{
    return {{box.min.x - margin.x, box.min.y - margin.y}, {box.max.x + margin.x, box.max.y + margin.y}};
}

}  // namespace

ShadowPassBatch* ShadowPassBatch::active()
{
    ShadowPassBatch& batch = the_batch();
    return batch._active ? &batch : nullptr;
}

void ShadowPassBatch::begin(const GameDrawer& view)
{
    ShadowPassBatch& batch = the_batch();
    batch._view = &view;
    batch._active = true;
    const fna::RenderTarget2D* target = view.shadowRenderTarget.get();
    const float width = target != nullptr ? static_cast<float>(target->Width()) : 1.0f;
    const float height = target != nullptr ? static_cast<float>(target->Height()) : 1.0f;
    batch._margin = {2 * marginTexels / width, 2 * marginTexels / height};
}

void ShadowPassBatch::end()
{
    ShadowPassBatch& batch = the_batch();
    if (fna::held_pending_draws() == &batch) fna::flush_pending_draws();
    batch._active = false;
    batch._view = nullptr;
}

bool ShadowPassBatch::reaches_a_held_cast(const BoundingBox2d_s& box) const
{
    const BoundingBox2d_s reach = grown(box, _margin);
    for (const Cast& cast : _casts)
        if (grown(cast.reach, _margin).intersects(reach)) return true;
    return false;
}

void ShadowPassBatch::add_blob(const SpriteQuadRun::Quad& quad, const PlacedLayer& placed, fna::Effect& effect)
{
    // The quad's corners as the run places them, through the plane's and
    // the view's projections.
    const BoundingBox2d_s& b = quad.box;
    const float c = placed.rotation == 0 ? 1.0f : static_cast<float>(std::cos(static_cast<double>(placed.rotation)));
    const float s = placed.rotation == 0 ? 0.0f : static_cast<float>(std::sin(static_cast<double>(placed.rotation)));
    const fna::Matrix projection = _view->gameplayPlaneProj * _view->viewProj;
    ClipBox clip;
    for (const Vec2 corner : {b.min, b.max, Vec2{b.min.x, b.max.y}, Vec2{b.max.x, b.min.y}}) {
        const fna::Vector4 world{placed.scale.x * (corner.x * c - corner.y * s) + placed.position.x,
                                 placed.scale.y * (corner.x * s + corner.y * c) + placed.position.y, placed.position.z, 1};
        clip.add(times(world, projection));
    }
    if (!_casts.empty() && reaches_a_held_cast(clip.box())) fna::flush_pending_draws();
    _blobs.push_back({quad, placed, &effect});
    fna::hold_pending_draws(*this);
}

void ShadowPassBatch::add_cast(const Cast& cast)
{
    _casts.push_back(cast);
    fna::hold_pending_draws(*this);
}

void ShadowPassBatch::flush()
{
    // Emptied whatever the draws do: what raised is not drawn again.
    struct Emptied {
        ShadowPassBatch& batch;
        ~Emptied()
        {
            batch._blobs.clear();
            batch._casts.clear();
        }
    } emptied{*this};
    fna::GraphicsDevice& device = graphics::get_Device();
    if (!_blobs.empty()) {
        if (device.BlendState() != fna::BlendState::AlphaBlend()) device.set_BlendState(fna::BlendState::AlphaBlend());
        static const std::shared_ptr<fna::Texture2D> noPalette;
        SpriteQuadRun& run = sprite_quad_run();
        run.use_view(_view, true);
        for (const Blob& blob : _blobs) run.add(blob.quad, blob.placed, -1.0f, noPalette, *blob.effect);
    }
    for (const Cast& cast : _casts) {
        if (device.BlendState() != global_content::minimumBlendState())
            device.set_BlendState(global_content::minimumBlendState());
        draw_shadow_cast(cast);
    }
}

BoundingBox2d_s ShadowPassBatch::cast_reach(const SpriteData& sprite, const fna::Matrix& world, const fna::Matrix& viewProj,
                                            fna::Vector3 angle, fna::Vector3 sourcePosition, float radiusSquared)
{
    ClipBox clip;
    if (sprite.quadArray.is_null()) return clip.box();
    for (const SpriteData::Quad_s& quad : sprite.quadArray) {
        const BoundingBox2d_s b = local_quad_box(sprite, quad);
        for (const Vec2 corner : {b.min, b.max, Vec2{b.min.x, b.max.y}, Vec2{b.max.x, b.min.y}}) {
            // Its w is not read, as the shader reads it not.
            const fna::Vector4 placed = times({corner.x, corner.y, 0, 1}, world);
            const fna::Vector3 p{placed.X, placed.Y, placed.Z};
            fna::Vector3 away = std::isinf(radiusSquared)
                                    ? fna::Vector3{-angle.X, -angle.Y, -angle.Z}
                                    : fna::Vector3{p.X - sourcePosition.X, p.Y - sourcePosition.Y, p.Z - sourcePosition.Z};
            away.Y = std::min(away.Y, -0.01f);
            const float t = p.Y / away.Y;
            clip.add(times({p.X - away.X * t, p.Y - away.Y * t, p.Z - away.Z * t, 1}, viewProj));
        }
    }
    return clip.empty() ? BoundingBox2d_s{} : clip.box();
}
