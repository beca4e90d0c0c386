#pragma once
// SpriteBatch: draws textured, tinted, rotated and scaled rectangles (and
// text through a SpriteFont) in the pixel space of the current viewport:
// (0, 0) its top-left corner, y down, after the transform given to Begin.
//
// Begin sets the sort mode, the four states (missing ones: AlphaBlend,
// LinearClamp, DepthStencilState::None, CullCounterClockwise), an optional
// effect and the transform; Draw and DrawString queue sprites; End sends
// them. Deferred sends them in the order drawn, Texture, BackToFront and
// FrontToBack sort them first (ties keep the drawing order); Immediate sets
// the states at Begin and sends each sprite as it is drawn. The states are
// bound to the device when the sprites are sent (at Begin for Immediate),
// then the batch's own shader (texture times vertex colour, the transform
// times an orthographic projection of the viewport as it is then) and, with an effect, each pass of the effect's
// current technique in turn. One draw goes to the device per run of
// consecutive sprites of the same texture (and per pass).
//
// SetEffect changes the effect within a batch: the sprites queued so far are
// sent under the effect they were drawn with once a sprite under another
// effect is queued (or at End), so switching back and forth with nothing
// drawn in between costs nothing.
//
// Each Begin takes a stamp no other Begin of any batch has taken
// (BeginStamp): a caller that found the batch's settings right can skip
// comparing them again while the stamp it saw stays, since only another
// End and Begin change them.
//
// Textures are kept alive from Draw until they are sent. Begin twice, Draw
// or End without Begin raise InvalidOperationException; a missing texture
// or font raises ArgumentNullException. A viewport of no area draws nothing.
//
// Cost: a sprite writes its four vertices at Draw; the vertex, index and sort
// storage grows to the largest batch seen and is reused, so a steady frame
// allocates nothing. Threads: the main thread.

#include "core/framework_math.h"
#include "framework/framework_effect.h"
#include "framework/framework_graphics_device.h"
#include "framework/framework_sprite_font.h"
#include "framework/framework_states.h"
#include "framework/framework_texture.h"
#include "framework/framework_vertices.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace fna {

enum class SpriteSortMode : int32_t { Deferred, Immediate, Texture, BackToFront, FrontToBack };

enum class SpriteEffects : int32_t { None = 0, FlipHorizontally = 1, FlipVertically = 2 };

class SpriteBatch final : public GraphicsResource {
public:
    explicit SpriteBatch(fna::GraphicsDevice& device);

    void Begin();
    void Begin(SpriteSortMode sortMode, std::shared_ptr<BlendState> blendState);
    void Begin(SpriteSortMode sortMode, std::shared_ptr<BlendState> blendState, std::shared_ptr<SamplerState> samplerState,
               std::shared_ptr<DepthStencilState> depthStencilState, std::shared_ptr<RasterizerState> rasterizerState,
               std::shared_ptr<Effect> effect = nullptr, const Matrix& transformMatrix = Matrix::Identity());

    void Draw(const std::shared_ptr<Texture2D>& texture, const Rectangle& destination, Color color);
    void Draw(const std::shared_ptr<Texture2D>& texture, const Rectangle& destination,
              const std::optional<Rectangle>& source, Color color);
    void Draw(const std::shared_ptr<Texture2D>& texture, Vector2 position, Color color);
    void Draw(const std::shared_ptr<Texture2D>& texture, Vector2 position, const std::optional<Rectangle>& source,
              Color color);
    // origin: the point of the source (in its pixels) placed at position and
    // turned about; the source's pixels are scaled by scale.
    void Draw(const std::shared_ptr<Texture2D>& texture, Vector2 position, const std::optional<Rectangle>& source,
              Color color, float rotation, Vector2 origin, Vector2 scale, SpriteEffects effects, float layerDepth);
    void Draw(const std::shared_ptr<Texture2D>& texture, const Rectangle& destination,
              const std::optional<Rectangle>& source, Color color, float rotation, Vector2 origin, SpriteEffects effects,
              float layerDepth);

    // One source rectangle drawn many times, unrotated and unflipped at
    // depth 0, each copy `size` pixels with its top-left corner at its
    // position, in its colour: the same sprites as a Draw per copy with
    // origin (0, 0) and scale size / the source's size, for the cost of
    // writing their vertices.
    struct Copy {
        Vector2 position;
        Color color;
    };
    void DrawCopies(const std::shared_ptr<Texture2D>& texture, const Rectangle& source, Vector2 size,
                    std::span<const Copy> copies);

    void DrawString(const SpriteFont& font, std::string_view text, Vector2 position, Color color);
    void DrawString(const SpriteFont& font, std::string_view text, Vector2 position, Color color, float rotation,
                    Vector2 origin, Vector2 scale, SpriteEffects effects, float layerDepth);

    void End();

    // The effect of the sprites drawn from now on (none: the batch's own
    // shader only). Between Begin and End.
    void SetEffect(const std::shared_ptr<Effect>& effect);

    // Between Begin and End: the blend state the batch was begun with; none outside.
    const std::shared_ptr<BlendState>& BegunBlendState() const { return _begun ? _blendState : noBlendState(); }
    // Between Begin and End: the sampler state the batch was begun with; none outside.
    const std::shared_ptr<SamplerState>& BegunSamplerState() const;
    // Whether the batch is begun with these settings, whatever its effect.
    bool IsBegunWith(SpriteSortMode sortMode, const std::shared_ptr<BlendState>& blendState,
                     const std::shared_ptr<SamplerState>& samplerState,
                     const std::shared_ptr<DepthStencilState>& depthStencilState,
                     const std::shared_ptr<RasterizerState>& rasterizerState, const Matrix& transformMatrix) const;
    // Between Begin and End: the stamp of the Begin the batch runs under,
    // never taken by another Begin of any batch; 0 outside.
    uint64_t BeginStamp() const { return _begun ? _beginStamp : 0; }
    // The effect the sprites queued and not yet sent were drawn with; none
    // when nothing is queued.
    const Effect* QueuedEffect() const { return _spriteCount > 0 ? _effect.get() : nullptr; }

private:
    static const std::shared_ptr<BlendState>& noBlendState();
    // Consecutive sprites of one texture, from sprite `first` on.
    struct Run {
        std::shared_ptr<Texture2D> texture;
        uint32_t first;
    };
    // What sorting needs of a sprite (sorting modes only).
    struct Sprite {
        uint32_t run;
        float depth;
        uint32_t order;  // position in the queue: ties keep the drawing order
    };

    void check_begun(const char* operation) const
    {
        if (!_begun) [[unlikely]]
            throw_not_begun(operation);
    }
    [[noreturn]] static void throw_not_begun(const char* operation);
    // Queues one sprite: position and size of the destination, the source
    // as fractions of the texture, origin as a fraction of the destination.
    void push(const std::shared_ptr<Texture2D>& texture, float x, float y, float width, float height, float sourceX,
              float sourceY, float sourceWidth, float sourceHeight, Color color, float rotation, float originX,
              float originY, SpriteEffects effects, float depth);
    void push_source(const std::shared_ptr<Texture2D>& texture, float x, float y, float width, float height,
                     const std::optional<Rectangle>& source, Color color, float rotation, Vector2 origin,
                     SpriteEffects effects, float depth);
    void prepare_device();
    // Sends the queued sprites and empties the queue.
    void send_queued();
    // Sends what was queued under the previous effect, then takes the next.
    void change_effect();
    void send_runs();
    void send_sorted();
    // Sends sprites [firstSprite, firstSprite + count) of `vertices` (4 each), all of one texture.
    void send_run(const VertexPositionColorTexture* vertices, const std::shared_ptr<Texture2D>& texture,
                  uint32_t firstSprite, uint32_t count);
    void ensure_indices(uint32_t spriteCount);
    void grow_vertices();
    void release() override;

    bool _begun = false;
    uint64_t _beginStamp = 0;
    SpriteSortMode _sortMode = SpriteSortMode::Deferred;
    std::shared_ptr<BlendState> _blendState;
    std::shared_ptr<SamplerState> _samplerState;
    std::shared_ptr<DepthStencilState> _depthStencilState;
    std::shared_ptr<RasterizerState> _rasterizerState;
    std::shared_ptr<Effect> _effect;  // of the queued sprites
    // The effect of the sprites drawn from now on: _effect itself while
    // _nextIsQueued (switching away and back moves no reference count),
    // else _nextEffect.
    bool _nextIsQueued = true;
    std::shared_ptr<Effect> _nextEffect;
    Matrix _transform = Matrix::Identity();
    Matrix _spriteTransform = Matrix::Identity();  // _transform, then the viewport's pixels onto clip space

    uint32_t _spriteCount = 0;
    uint32_t _spriteCapacity = 0;  // sprites _vertices holds room for
    std::vector<VertexPositionColorTexture> _vertices;  // 4 per queued sprite; grows, never shrinks
    std::vector<Run> _runs;
    std::vector<Sprite> _sprites;
    std::vector<uint32_t> _indices;                     // 6 per sprite, the same pattern for every batch
    std::vector<VertexPositionColorTexture> _sorted;    // vertices in sorted order
};

}  // namespace fna
