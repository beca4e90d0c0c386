#pragma once
// SpriteQuadRun: the plain world draw of the sprite drawer (its simple
// shader, no texture offset, no growth) for many small sprites, gathered
// into one draw. A quad joins the run while everything its own draw would
// have been given but its placement and colour is the same: shader and
// technique, texture, palette, sampler, blend state, replace amount, the
// view's projections and whether it lies on the gameplay plane. Its
// corners are placed on the CPU (turn, scale, move: the world matrix of the
// simple style) and carry its colour, so the run is drawn with the view's
// projection alone and a white shader colour: the same picture, quads in the
// same order. Quads wholly outside the clip square are left out, as the
// quad-by-quad draw leaves them out.
//
// A run is held as the framework's pending draws (framework_pending_draws.h):
// it reaches the device before anything else draws or changes what it would
// draw with. While it is held, adding to it touches nothing but its own
// vertices.
//
// Cost: a placed quad is a few multiply-adds and a comparison of what it is
// drawn with; the storage grows to the largest run seen and is kept, so a
// steady frame allocates nothing. Main thread only, as drawing.

#include "core/bounding_box2d.h"
#include "core/color.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "framework/framework_effect.h"
#include "framework/framework_graphics_device.h"
#include "framework/framework_pending_draws.h"
#include "framework/framework_states.h"
#include "framework/framework_texture.h"
#include "framework/framework_vertices.h"
#include "render/placed_layer.h"
#include "schema/sprite_data.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

class GameDrawer;

class SpriteQuadRun final : public fna::PendingDraws {
public:
    // One quad of a sprite as the run reads it: its box around the sprite's
    // centre in the sprite's world units, its texture and the sampler its
    // sprite's pixel style draws with.
    struct Quad {
        BoundingBox2d_s box;
        std::shared_ptr<fna::Texture2D> texture;
        std::shared_ptr<fna::SamplerState> sampler;
    };
    static Quad quad_of(const SpriteData& sprite, const SpriteData::Quad_s& quad, std::shared_ptr<fna::Texture2D> texture);
    // Whether w stays 1 for every point through m: then dividing by it
    // changes nothing and is left out.
    static bool is_affine(const fna::Matrix& m) { return m.M14 == 0 && m.M24 == 0 && m.M34 == 0 && m.M44 == 1; }

    SpriteQuadRun();

    // Makes the projections of `view` (none: identity), on the gameplay
    // plane or not, the ones the next quads are seen through. Quads added
    // after it are drawn with them; what is held keeps what it was begun
    // with. Asking again for the same costs a comparison of the matrices.
    void use_view(const GameDrawer* view, bool onGameplayPlane);
    // Draws the quad as the simple style draws it through `effect`, placed
    // as its layer (turned by the rotation in radians, scaled, moved; in its
    // colour), with that replace amount and palette (none: the plain
    // technique), through the projections of the last use_view.
    // Inline: the particles' draw calls it for every quad.
    void add(const Quad& quad, const PlacedLayer& placed, float replaceColor, const std::shared_ptr<fna::Texture2D>& palette,
             fna::Effect& effect);
    // A part of a quad's box, as fractions of it from its left and top
    // edges (the whole: 0, 1, 0, 1).
    struct Part {
        float left = 0, right = 1, top = 0, bottom = 1;
    };
    // add for that part of the quad only, its texture coordinates cut
    // alike, so what it draws is the whole quad's picture there.
    void add_part(const Quad& quad, const PlacedLayer& placed, const Part& part, float replaceColor,
                  const std::shared_ptr<fna::Texture2D>& palette, fna::Effect& effect);

    void flush() override;

private:
    // What a quad's own draw would have been given apart from its placement.
    struct Key {
        const fna::Effect* effect = nullptr;
        const fna::Texture* texture = nullptr;
        const fna::Texture* palette = nullptr;
        const fna::SamplerState* sampler = nullptr;
        const fna::BlendState* blend = nullptr;
        float replaceColor = 0;

        bool same_as(const Key& other) const
        {
            return effect == other.effect && texture == other.texture && palette == other.palette &&
                   sampler == other.sampler && blend == other.blend && replaceColor == other.replaceColor;
        }
    };

    // Whether the corners carried through the run's projection touch the
    // clip square; corners that are no numbers never do.
    bool on_screen(const fna::Vector3 (&corners)[4]) const;
    // on_screen for the box between x0 and x1, y0 and y1 lying flat at depth
    // z, through an affine projection: each coordinate's least and greatest
    // image from the least and greatest products (the same up to float
    // rounding on the edge). A projection that neither turns nor shears
    // takes x to x and y to y alone: two images a coordinate.
    bool box_on_screen(float x0, float x1, float y0, float y1, float z) const;
    // Room for one more quad in the run drawn as add's arguments say (begun
    // anew when the held run is drawn with anything else), its colour
    // written: the quad's four vertices, for their positions.
    fna::VertexPositionColorTexture* next_quad(const Quad& quad, float replaceColor,
                                               const std::shared_ptr<fna::Texture2D>& palette, fna::Effect& effect,
                                               Color_s color);

    // Flushes whatever is held, gives the device and the shader what the
    // run draws with, and holds the run.
    void begin(const Key& key, const std::shared_ptr<fna::Texture2D>& texture, const std::shared_ptr<fna::Texture2D>& palette,
               const std::shared_ptr<fna::SamplerState>& sampler, fna::Effect& effect);

    // What the run is drawn with: the key, and the view's projections
    // (from the last use_view), whose product its vertices are drawn
    // through; a held run begun under other projections is ended by the
    // next quad.
    Key _key;
    bool _viewKnown = false;
    bool _viewChanged = false;
    bool _onGameplayPlane = false;
    fna::Matrix _viewProj;
    fna::Matrix _gameplayPlaneProj;
    fna::Matrix _projection;
    bool _affine = false;
    bool _axisAligned = false;  // affine, and M12 = M21 = 0
    // Grows the storage to room for `quads`.
    void make_room(size_t quads);

    fna::GraphicsDevice& _device;  // the process's one
    // The run's quads are the first _quadCount x 4 vertices; the storage is
    // kept at the most a run has had, so adding a quad writes in place. Each
    // quad's texture coordinates, (0, 0), (1, 0), (0, 1), (1, 1), are written
    // once when the storage grows.
    std::vector<fna::VertexPositionColorTexture> _vertices;
    size_t _quadCount = 0;
    size_t _roomQuads = 0;
    // Six a quad, as the strip of its four corners, for all the room: every
    // run's first quads index alike.
    std::vector<uint32_t> _indices;
    // Quads placed so far (add_part reads whether its quad went in) and the
    // places of the run whose texture coordinates add_part cut, given back
    // their whole ones when the run is drawn.
    uint64_t _quadsPlaced = 0;
    std::vector<size_t> _cutQuads;
};

// The process's one run, never destroyed.
SpriteQuadRun& sprite_quad_run();

[[gnu::always_inline]] inline bool SpriteQuadRun::box_on_screen(float x0, float x1, float y0, float y1, float z) const
{
    const fna::Matrix& m = _projection;
    if (std::isunordered(x0, x1) || std::isunordered(y0, y1) || std::isunordered(z, z)) return false;
    const float moveX = z * m.M31 + m.M41;
    const float moveY = z * m.M32 + m.M42;
    float minX, maxX, minY, maxY;
    if (_axisAligned) {
        // Adding the same move keeps the order: the least image is the image
        // of the least product, as below with the zero products left out.
        const float ax = x0 * m.M11 + moveX, bx = x1 * m.M11 + moveX;
        const float ay = y0 * m.M22 + moveY, by = y1 * m.M22 + moveY;
        minX = std::min(ax, bx);
        maxX = std::max(ax, bx);
        minY = std::min(ay, by);
        maxY = std::max(ay, by);
    } else {
        const float ax = x0 * m.M11, bx = x1 * m.M11, ay = y0 * m.M21, by = y1 * m.M21;
        const float cx = x0 * m.M12, dx = x1 * m.M12, cy = y0 * m.M22, dy = y1 * m.M22;
        minX = std::min(ax, bx) + std::min(ay, by) + moveX;
        maxX = std::max(ax, bx) + std::max(ay, by) + moveX;
        minY = std::min(cx, dx) + std::min(cy, dy) + moveY;
        maxY = std::max(cx, dx) + std::max(cy, dy) + moveY;
    }
    return minX <= 1.0f && maxX >= -1.0f && minY <= 1.0f && maxY >= -1.0f;
}

[[gnu::always_inline]] inline fna::VertexPositionColorTexture* SpriteQuadRun::next_quad(
    const Quad& quad, float replaceColor, const std::shared_ptr<fna::Texture2D>& palette, fna::Effect& effect,
    Color_s color)
{
    Key key;
    key.effect = &effect;
    key.texture = quad.texture.get();
    key.palette = palette.get();
    key.sampler = quad.sampler.get();
    key.blend = _device.BlendState().get();
    key.replaceColor = replaceColor;
    if (_viewChanged || fna::held_pending_draws() != this || !key.same_as(_key)) begin(key, quad.texture, palette, quad.sampler, effect);
    if (_quadCount == _roomQuads) make_room(2 * _roomQuads);
    // The corners' texture coordinates are the same for every quad and lie
    // in the storage already.
    // The colour's bytes (in the framework's order already) stored as one
    // word a corner: copied channel by channel, the compiler gathered all
    // sixteen bytes into one register first.
    const auto tint = std::bit_cast<fna::Color>(color);
    fna::VertexPositionColorTexture* v = _vertices.data() + _quadCount * 4;
    for (int32_t k = 0; k < 4; ++k) v[k].Color = tint;
    ++_quadCount;
    ++_quadsPlaced;
    return v;
}

[[gnu::always_inline]] inline void SpriteQuadRun::add(const Quad& quad, const PlacedLayer& placed, float replaceColor,
                               const std::shared_ptr<fna::Texture2D>& palette, fna::Effect& effect)
{
    // The corners as the simple style's world matrix (turn, then scale with
    // depth 0, then move) carries them; the turn as the framework's matrix
    // computes it. Unturned, the turn gives each coordinate back: the same
    // corners without its products, written where they are drawn from.
    const BoundingBox2d_s& box = quad.box;
    const Vec3 at = placed.position;
    const Vec2 scale = placed.scale;
    if (placed.rotation == 0) {
        const float left = scale.x * box.min.x + at.x;
        const float right = scale.x * box.max.x + at.x;
        const float top = scale.y * box.max.y + at.y;
        const float bottom = scale.y * box.min.y + at.y;
        if (_affine) {
            if (!box_on_screen(left, right, top, bottom, at.z)) return;
        } else if (!on_screen({fna::Vector3{left, top, at.z}, {right, top, at.z}, {left, bottom, at.z}, {right, bottom, at.z}})) {
            return;
        }
        fna::VertexPositionColorTexture* v = next_quad(quad, replaceColor, palette, effect, placed.color);
        v[0].Position = {left, top, at.z};
        v[1].Position = {right, top, at.z};
        v[2].Position = {left, bottom, at.z};
        v[3].Position = {right, bottom, at.z};
        return;
    }
    const float c = static_cast<float>(std::cos(static_cast<double>(placed.rotation)));
    const float s = static_cast<float>(std::sin(static_cast<double>(placed.rotation)));
    const float xs[4] = {box.min.x, box.max.x, box.min.x, box.max.x};
    const float ys[4] = {box.max.y, box.max.y, box.min.y, box.min.y};
    fna::Vector3 corners[4];
    for (int32_t k = 0; k < 4; ++k)
        corners[k] = {scale.x * (xs[k] * c - ys[k] * s) + at.x, scale.y * (xs[k] * s + ys[k] * c) + at.y, at.z};
    if (!on_screen(corners)) return;
    fna::VertexPositionColorTexture* v = next_quad(quad, replaceColor, palette, effect, placed.color);
    for (int32_t k = 0; k < 4; ++k) v[k].Position = corners[k];
}
