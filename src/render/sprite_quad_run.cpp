/*
 * Gathers sprite quads that share texture, palette, sampler and effect settings, and draws them
 * with a single indexed call. use_view() works out the projection, begin() sends off whatever was
 * pending, sets up device and effect and registers the run as the holder of pending draws, and
 * flush() draws and empties it. The projection must be known before begin(), which hands it to the
 * shader. Texture corners and indices are written ahead for all the room, so a whole quad needs
 * neither; only cut quads change their corners, and flush() puts those back.
 */
#include "render/sprite_quad_run.h"

#include "framework/graphics_host.h"
#include "render/game_drawer.h"
#include "render/sprite_quad_geometry.h"
#include "render/sprite_shader_bindings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Room made at the start: 1024 quads are 4096 vertices and 6144 indices.
constexpr size_t reservedQuads = 1024;
constexpr size_t reservedCuts = 64;

// The corner order is top left, top right, bottom left, bottom right. The index pattern in
// make_room() relies on it.
void set_texture_corners(fna::VertexPositionColorTexture* v, float left, float right, float top, float bottom)
{
    v[0].TextureCoordinate = {left, top};
    v[1].TextureCoordinate = {right, top};
    v[2].TextureCoordinate = {left, bottom};
    v[3].TextureCoordinate = {right, bottom};
}

// Compares bytes, so 0 and -0 count as different. That costs at most a needless recalculation.
bool same_matrix(const fna::Matrix& a, const fna::Matrix& b) { return std::memcmp(&a, &b, sizeof(fna::Matrix)) == 0; }

}  // namespace

// Projects the four corners and tests the box around them against the clip square from -1 to 1.
// Touching an edge counts as on screen. A turned quad can pass although only its box reaches the
// square, but one that is visible is not lost.
bool SpriteQuadRun::on_screen(const fna::Vector3 (&corners)[4]) const
{
    const fna::Matrix& m = _projection;
    float xs[4], ys[4];
    for (int32_t k = 0; k < 4; ++k) {
        const fna::Vector3& p = corners[k];
        xs[k] = p.X * m.M11 + p.Y * m.M21 + p.Z * m.M31 + m.M41;
        ys[k] = p.X * m.M12 + p.Y * m.M22 + p.Z * m.M32 + m.M42;
    }
    // An affine projection leaves w at 1, so the division is needed only for the others.
    if (!_affine)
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
    // std::min and std::max can drop a NaN depending on the order of their arguments, so each
    // coordinate is tested by itself.
    const bool numbers = !(std::isnan(xs[0]) || std::isnan(xs[1]) || std::isnan(xs[2]) || std::isnan(xs[3]) ||
                           std::isnan(ys[0]) || std::isnan(ys[1]) || std::isnan(ys[2]) || std::isnan(ys[3]));
    return numbers && minX <= 1.0f && maxX >= -1.0f && minY <= 1.0f && maxY >= -1.0f;
}

SpriteQuadRun::Quad SpriteQuadRun::quad_of(const SpriteData& sprite, const SpriteData::Quad_s& quad,
                                           std::shared_ptr<fna::Texture2D> texture)
{
    // Quads in a run are neither offset nor grown, so their sampler never wraps.
    return {local_quad_box(sprite, quad), std::move(texture), sampler_for(sprite.pixelStyle, false)};
}

SpriteQuadRun::SpriteQuadRun() : _device(graphics::get_Device())
{
    make_room(reservedQuads);
    _cutQuads.reserve(reservedCuts);
}

// Draws only a part of a quad, given as fractions from its left and top. The box is cut first and
// added like any other quad, then its texture corners are narrowed to match. With x from -1 to 1,
// a right fraction of 0.25 ends the box at -0.5.
void SpriteQuadRun::add_part(const Quad& quad, const PlacedLayer& placed, const Part& part, float replaceColor,
                             const std::shared_ptr<fna::Texture2D>& palette, fna::Effect& effect)
{
    // The box runs from left to right and, y up, from its top (texture row
    // 0) down: a side not cut keeps its exact value.
    Quad cut = quad;
    // Refers to the uncut quad, so that one side's cut does not shift the next.
    const BoundingBox2d_s& box = quad.box;
    const float width = box.max.x - box.min.x;
    const float height = box.max.y - box.min.y;
    if (part.left != 0) cut.box.min.x = box.min.x + part.left * width;
    if (part.right != 1) cut.box.max.x = box.min.x + part.right * width;
    if (part.top != 0) cut.box.max.y = box.max.y - part.top * height;
    if (part.bottom != 1) cut.box.min.y = box.max.y - part.bottom * height;
    // flush() sets _quadCount back to 0 but leaves _quadsPlaced alone, so this count tells whether
    // add() placed the quad even if a flush came between.
    const uint64_t placedBefore = _quadsPlaced;
    add(cut, placed, replaceColor, palette, effect);
    // Without this, a quad left out would have its cut corners written over those of the quad
    // before it.
    if (_quadsPlaced == placedBefore) return;
    const size_t at = _quadCount - 1;
    set_texture_corners(_vertices.data() + at * 4, part.left, part.right, part.top, part.bottom);
    // Remembered so that flush() can restore the full corners for the slot's next user.
    _cutQuads.push_back(at);
}

// Meant for growing only. Resizing can move the vertices, so no pointer into them may be kept
// across this call.
void SpriteQuadRun::make_room(size_t quads)
{
    _vertices.resize(quads * 4);
    for (size_t q = _roomQuads; q < quads; ++q) set_texture_corners(_vertices.data() + q * 4, 0, 1, 0, 1);
    // The indices are the same for every run: written once for all the room.
    _indices.reserve(quads * 6);
    // Two triangles a quad, sharing the edge between corners 1 and 2: quad 1 starts at vertex 4
    // and gets 4, 5, 6, 6, 5, 7.
    for (auto first = static_cast<uint32_t>(_roomQuads * 4); _indices.size() < quads * 6; first += 4)
        for (const uint32_t corner : {0u, 1u, 2u, 2u, 1u, 3u}) _indices.push_back(first + corner);
    _roomQuads = quads;
}

void SpriteQuadRun::use_view(const GameDrawer* view, bool onGameplayPlane)
{
    static const fna::Matrix identity = fna::Matrix::Identity();
    const fna::Matrix& viewProj = view != nullptr ? view->viewProj : identity;
    const fna::Matrix& planeProj = view != nullptr ? view->gameplayPlaneProj : identity;
    // Off the gameplay plane a change of the plane's matrix does not matter, so it is compared
    // only on it.
    if (_viewKnown && onGameplayPlane == _onGameplayPlane && same_matrix(viewProj, _viewProj) &&
        (!onGameplayPlane || same_matrix(planeProj, _gameplayPlaneProj)))
        return;
    // Points are row vectors here, so the plane's matrix comes first and the view's second.
    _projection = onGameplayPlane ? planeProj * viewProj : viewProj;
    _affine = is_affine(_projection);
    // Screen x then takes nothing from world y, nor screen y from world x.
    _axisAligned = _affine && _projection.M12 == 0 && _projection.M21 == 0;
    _onGameplayPlane = onGameplayPlane;
    _viewProj = viewProj;
    _gameplayPlaneProj = planeProj;
    _viewKnown = true;
    // Stays set until begin() has given the shader the new projection.
    _viewChanged = true;
}

void SpriteQuadRun::begin(const Key& key, const std::shared_ptr<fna::Texture2D>& texture,
                          const std::shared_ptr<fna::Texture2D>& palette, const std::shared_ptr<fna::SamplerState>& sampler,
                          fna::Effect& effect)
{
    // Must come first: quads still waiting were gathered for the state that is about to be
    // replaced.
    fna::flush_pending_draws();
    _device.set_SamplerState(0, sampler);
    SpriteShaderBindings& b = sprite_shader_bindings();
    if (palette) {
        b.simpleEffect_Palette.set_value(std::static_pointer_cast<fna::Texture>(palette));
        b.simpleEffect_PaletteRes.set_value(fna::Vector2{static_cast<float>(palette->Width()), static_cast<float>(palette->Height())});
    }
    const int32_t techniques = effect.Techniques().Count();
    // Technique 1 is for palettes and 0 for none, limited to the last one there is, so an effect
    // with a single technique uses it for both.
    effect.set_CurrentTechnique(effect.Techniques()[std::min(palette ? 1 : 0, techniques - 1)]);
    b.simpleEffect_WorldViewProj.set_value(_projection);
    // White, because the vertices carry their own colours.
    b.simpleEffect_Color.set_value(fna::Vector4{1, 1, 1, 1});
    b.simpleEffect_ReplaceColor.set_value(key.replaceColor);
    b.simpleEffect_Texture.set_value(std::static_pointer_cast<fna::Texture>(texture));
    // Comes after all the values above, since applying the pass is what hands them to the device.
    effect.CurrentTechnique().pass(0).Apply();
    _key = key;
    _viewChanged = false;
    // Registered last, when the state for this run's quads is complete.
    fna::hold_pending_draws(*this);
}

void SpriteQuadRun::flush()
{
    if (_quadCount == 0) return;
    // Emptied whatever the draw does: a run whose draw raised is not drawn
    // again with the next one, and no cut quad's texture corners stay.
    struct Emptied {
        SpriteQuadRun& run;
        ~Emptied()
        {
            // make_room() writes the full corners only once, so a cut slot has to be restored
            // here.
            for (const size_t q : run._cutQuads) set_texture_corners(run._vertices.data() + q * 4, 0, 1, 0, 1);
            run._cutQuads.clear();
            run._quadCount = 0;
        }
    } emptied{*this};
    const auto quads = static_cast<int32_t>(_quadCount);
    // Four vertices and two triangles a quad: 10 quads pass 40 and 20.
    _device.DrawUserIndexedPrimitives(fna::PrimitiveType::TriangleList, _vertices.data(), 0, quads * 4,
                                                     _indices.data(), 0, quads * 2);
}

// Built on the first call, which needs the graphics device to exist by then.
SpriteQuadRun& sprite_quad_run()
{
    // Never destroyed, as the device it draws on: a draw late in the exit
    // may still flush it.
    static SpriteQuadRun& run = *new SpriteQuadRun();
    return run;
}
