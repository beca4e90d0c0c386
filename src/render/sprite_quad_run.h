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
#include "platform/framework_effect.h"
#include "platform/framework_pending_draws.h"
#include "platform/framework_states.h"
#include "platform/framework_texture.h"
#include "platform/framework_vertices.h"
#include "render/placed_layer.h"
#include "schema/sprite_data.h"

#include <cstdint>
#include <memory>
#include <vector>

class GameDrawer;
namespace fna {
class GraphicsDevice;
}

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
    void add(const Quad& quad, const PlacedLayer& placed, float replaceColor, const std::shared_ptr<fna::Texture2D>& palette,
             fna::Effect& effect);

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

        bool same_as(const Key& other) const;
    };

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
    // Grows the storage to room for `quads`.
    void make_room(size_t quads);

    fna::GraphicsDevice& _device;  // the process's one
    // The run's quads are the first _quadCount x 4 vertices; the storage is
    // kept at the most a run has had, so adding a quad writes in place.
    std::vector<fna::VertexPositionColorTexture> _vertices;
    size_t _quadCount = 0;
    size_t _roomQuads = 0;
    // Six a quad, as the strip of its four corners, for all the room: every
    // run's first quads index alike.
    std::vector<uint32_t> _indices;
};

// The process's one run, never destroyed.
SpriteQuadRun& sprite_quad_run();
