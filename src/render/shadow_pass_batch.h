#pragma once
// ShadowPassBatch: the shadow pass's blobs and cast shapes, held back so
// that the blobs go out as one run instead of one draw between each
// fighter's casts.
//
// In the pass each caster lays its blob (alpha blending) and then casts its
// shape (minimum blending), fighter after fighter, so the blend changes
// twice a fighter. Alpha blending over a cast does not give what the cast
// over the blob gives; but where a blob and a cast share no pixel the order
// between them changes nothing. So a cast is held back past the blobs that
// come after it as long as none of them reaches it (their boxes on the
// target, grown by a quarter texel against rounding, do not meet); the blob
// that would reach a held cast first draws everything held, in order. What
// is held draws as: the blobs, in their order, as one quad run; then each
// cast with its own parameters, as it would have drawn. Pixel for pixel the
// picture of drawing each in turn: every pair that shares a pixel keeps its
// order.
//
// Held as the framework's pending draws (framework_pending_draws.h): any
// other draw, state change or parameter set draws what is held first.
// Batching is on from begin() to end() (the pass of a view that leaves out
// what does not change the picture); while it is, the blob drawing and the
// drawer's shadow style hand their pieces here and touch nothing of the
// device. Storage grows to the most a pass has held and is kept.
//
// Main thread, inside a view's shadow pass.

#include "core/bounding_box2d.h"
#include "framework/framework_effect.h"
#include "framework/framework_pending_draws.h"
#include "render/placed_layer.h"
#include "render/sprite_quad_run.h"
#include "schema/sprite_data.h"

#include <vector>

class GameDrawer;

class ShadowPassBatch final : public fna::PendingDraws {
public:
    // One draw of the shadow style: the sprite cast through the shadow
    // shader's parameters, and the box it reaches in clip space.
    struct Cast {
        SpriteData* sprite = nullptr;
        fna::Effect* effect = nullptr;
        fna::Matrix world;
        fna::Matrix viewProj;
        fna::Matrix culling;  // what the draw leaves quads out by
        fna::Vector2 blurSize;
        fna::Vector4 color;
        float radiusSquared = 0;
        fna::Vector3 angle;
        fna::Vector3 sourcePosition;
        BoundingBox2d_s reach;
    };

    // The batch of the view's shadow pass while one runs, else none.
    static ShadowPassBatch* active();
    // Starts holding the pieces of `view`'s shadow pass.
    static void begin(const GameDrawer& view);
    // Draws what is held and stops.
    static void end();

    // A blob's quad, drawn as the plain style draws it on the gameplay
    // plane through `effect`, placed as `placed`.
    void add_blob(const SpriteQuadRun::Quad& quad, const PlacedLayer& placed, fna::Effect& effect);
    void add_cast(const Cast& cast);

    void flush() override;

    // The box, in clip space, that the sprite's quads reach once carried
    // down to the floor as the shadow shader carries them (world, then away
    // from the light at `sourcePosition`, or against `angle` when
    // `radiusSquared` is infinite, then the view-projection); the whole
    // plane when a corner falls at or behind the eye.
    static BoundingBox2d_s cast_reach(const SpriteData& sprite, const fna::Matrix& world, const fna::Matrix& viewProj,
                                      fna::Vector3 angle, fna::Vector3 sourcePosition, float radiusSquared);

private:
    struct Blob {
        SpriteQuadRun::Quad quad;
        PlacedLayer placed;
        fna::Effect* effect = nullptr;
    };

    // Whether the box meets any held cast's, each grown by the margin.
    bool reaches_a_held_cast(const BoundingBox2d_s& box) const;

    const GameDrawer* _view = nullptr;
    bool _active = false;
    Vec2 _margin;  // a few texels of the target, in clip units
    std::vector<Blob> _blobs;
    std::vector<Cast> _casts;
};

// Draws one held cast: the shadow shader given its parameters, the sprite's
// quads drawn through it (sprite_drawer_styles.cpp, beside the style).
void draw_shadow_cast(const ShadowPassBatch::Cast& cast);
