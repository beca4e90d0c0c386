/*
 * Turns sprites into textured quads and sends them to the graphics device in as few draws as their
 * order allows. The Draw overloads, DrawCopies and DrawString all end in push, which writes four
 * vertices per sprite in the order drawn and notes where the texture changes. End, or the first
 * sprite after a change of effect, sends the queue: Deferred as it stands, the sorting modes after
 * reordering it. Immediate mode sends each sprite from push itself. Begin must come before any
 * drawing, and End before the next Begin.
 */
#include "framework/framework_sprite_batch.h"

#include "core/exceptions.h"
#include "core/float_math.h"

#include <algorithm>
#include <atomic>

namespace fna {

namespace {

// The stamps taken so far by the Begins of every batch.
std::atomic<uint64_t> beginStamps{0};

// Keeps an empty source rectangle from turning the origin into an infinity or a NaN. DrawString
// can meet this with a glyph whose bounds are empty; such a quad has no area, so the lost origin
// does not show.
float inverse_or_zero(float value)
{
    return value != 0 ? 1.0f / value : 0.0f;
}

}  // namespace

SpriteBatch::SpriteBatch(fna::GraphicsDevice& device) : GraphicsResource(device) {}

// Queues one sprite. The source is given in fractions of the texture, and the origin in fractions
// of the sprite's drawn size; x and y say where that origin point lands.
[[gnu::always_inline]] inline void SpriteBatch::push(const std::shared_ptr<Texture2D>& texture, float x, float y,
                                                    float width, float height, float sourceX, float sourceY, float sourceWidth, float sourceHeight, Color color, float rotation,
                       float originX, float originY, SpriteEffects effects, float depth)
{
    // Must run before the sprite takes its number: change_effect sends the queue and puts
    // _spriteCount back to 0.
    if (!_nextIsQueued) [[unlikely]]
        change_effect();
    // This number is both the sprite's place in the drawing order and the index of its four
    // vertices.
    const uint32_t order = _spriteCount++;
    // A run starts only where the texture differs from the previous sprite's. Textures A, A, B, A
    // give runs that start at 0, 2 and 3. The run holds a share of the texture, which keeps it
    // alive until the queue is sent.
    if (_runs.empty() || _runs.back().texture != texture) _runs.push_back({texture, order});
    // Only the sorting modes need a record per sprite. The comparison relies on their being
    // declared after Deferred and Immediate.
    if (_sortMode > SpriteSortMode::Immediate) _sprites.push_back({static_cast<uint32_t>(_runs.size() - 1), depth, order});
    if (_spriteCount > _spriteCapacity) [[unlikely]]
        grow_vertices();
    // Taken after any growth, since growing can move the vertices.
    VertexPositionColorTexture* v = _vertices.data() + size_t{order} * 4;

    // Corners in the order top-left, top-right, bottom-left, bottom-right.
    const float left = -originX * width;
    // The corners are measured from the origin point: a width of 10 with an origin of 0.5 runs
    // from -5 to 5.
    const float top = -originY * height;
    const float right = left + width;
    const float bottom = top + height;
    // Without rotation the corners need no sine or cosine; the result is what the other branch
    // gives for an angle of 0.
    if (rotation == 0) {
        v[0].Position = {x + left, y + top, depth};
        v[1].Position = {x + right, y + top, depth};
        v[2].Position = {x + left, y + bottom, depth};
        v[3].Position = {x + right, y + bottom, depth};
    } else {
        // Turns each corner about (x, y). As y grows downwards on the screen, a positive angle
        // turns clockwise: at a quarter turn the corner (10, 0) lands at (x, y + 10).
        const float cosine = float_math::cos(rotation);
        const float sine = float_math::sin(rotation);
        const auto place = [&](float cx, float cy) {
            return Vector3{x + cx * cosine - cy * sine, y + cx * sine + cy * cosine, depth};
        };
        v[0].Position = place(left, top);
        v[1].Position = place(right, top);
        v[2].Position = place(left, bottom);
        v[3].Position = place(right, bottom);
    }
    // Flipping swaps the texture's edges, not the corners.
    float u0 = sourceX, u1 = sourceX + sourceWidth;
    float v0 = sourceY, v1 = sourceY + sourceHeight;
    // Bit 1 flips left to right and bit 2 top to bottom; both may be set at once.
    if ((static_cast<int32_t>(effects) & 1) != 0) std::swap(u0, u1);
    if ((static_cast<int32_t>(effects) & 2) != 0) std::swap(v0, v1);
    v[0].TextureCoordinate = {u0, v0};
    v[1].TextureCoordinate = {u1, v0};
    v[2].TextureCoordinate = {u0, v1};
    v[3].TextureCoordinate = {u1, v1};
    v[0].Color = v[1].Color = v[2].Color = v[3].Color = color;

    // Nothing stays queued in this mode: the count returns to 0, so the next sprite reuses the
    // first four vertices. The device's states were set by Begin and are not set again here.
    if (_sortMode == SpriteSortMode::Immediate) {
        send_run(_vertices.data(), texture, 0, 1);
        _spriteCount = 0;
        _runs.clear();
    }
}

// Converts a source in pixels to texture fractions, and an origin in source pixels to a fraction
// of the source. With a texture 64 wide, a source at X 16 of width 32 becomes 0.25 and 0.5, and an
// origin of 16 becomes 0.5, the middle of the sprite whatever its drawn size. Without a source the
// whole texture is used.
inline void SpriteBatch::push_source(const std::shared_ptr<Texture2D>& texture, float x, float y, float width, float height,
                              const std::optional<Rectangle>& source, Color color, float rotation, Vector2 origin,
                              SpriteEffects effects, float depth)
{
    const float inverseWidth = 1.0f / static_cast<float>(texture->Width());
    const float inverseHeight = 1.0f / static_cast<float>(texture->Height());
    float sourceX = 0, sourceY = 0, sourceWidth = 1, sourceHeight = 1;
    float sourcePixelsWide = static_cast<float>(texture->Width());
    float sourcePixelsHigh = static_cast<float>(texture->Height());
    if (source) {
        sourceX = static_cast<float>(source->X) * inverseWidth;
        sourceY = static_cast<float>(source->Y) * inverseHeight;
        sourceWidth = static_cast<float>(source->Width) * inverseWidth;
        sourceHeight = static_cast<float>(source->Height) * inverseHeight;
        sourcePixelsWide = static_cast<float>(source->Width);
        sourcePixelsHigh = static_cast<float>(source->Height);
    }
    push(texture, x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight, color, rotation,
         origin.X * inverse_or_zero(sourcePixelsWide), origin.Y * inverse_or_zero(sourcePixelsHigh), effects, depth);
}


void SpriteBatch::Begin()
{
    Begin(SpriteSortMode::Deferred, nullptr, nullptr, nullptr, nullptr);
}

void SpriteBatch::Begin(SpriteSortMode sortMode, std::shared_ptr<BlendState> blendState)
{
    Begin(sortMode, std::move(blendState), nullptr, nullptr, nullptr);
}

// The checks come before any field is written, so a second Begin throws and leaves the open batch
// as it was. Null states are replaced by defaults here; a null effect stays null and means the
// sprite shader alone.
void SpriteBatch::Begin(SpriteSortMode sortMode, std::shared_ptr<BlendState> blendState,
                        std::shared_ptr<SamplerState> samplerState, std::shared_ptr<DepthStencilState> depthStencilState,
                        std::shared_ptr<RasterizerState> rasterizerState, std::shared_ptr<Effect> effect,
                        const Matrix& transformMatrix)
{
    check_not_disposed();
    if (_begun) throw InvalidOperationException("Begin cannot be called again until End has been successfully called.");
    _sortMode = sortMode;
    _blendState = blendState ? std::move(blendState) : BlendState::AlphaBlend();
    _samplerState = samplerState ? std::move(samplerState) : SamplerState::LinearClamp();
    _depthStencilState = depthStencilState ? std::move(depthStencilState) : DepthStencilState::None();
    _rasterizerState = rasterizerState ? std::move(rasterizerState) : RasterizerState::CullCounterClockwise();
    _effect = std::move(effect);
    _nextIsQueued = true;
    _nextEffect = nullptr;
    _transform = transformMatrix;
    // fetch_add returns the value before the addition, so the first stamp is 1. Relaxed order is
    // enough: the stamps need only differ from each other, and they order no other memory.
    _beginStamp = beginStamps.fetch_add(1, std::memory_order_relaxed) + 1;
    _begun = true;
    // In Immediate mode push goes straight to send_run, which sets no states, so they must be in
    // place now. The other modes leave the device alone until send_queued.
    if (_sortMode == SpriteSortMode::Immediate) prepare_device();
}

// Only notes the effect; push makes the change when a sprite is next drawn. Switching from A to B
// and back to A with no sprite between therefore splits nothing. Null is allowed and goes back to
// the sprite shader alone.
void SpriteBatch::SetEffect(const std::shared_ptr<Effect>& effect)
{
    check_begun("SetEffect");
    _nextIsQueued = effect == _effect;
    if (!_nextIsQueued && _nextEffect != effect) _nextEffect = effect;
}

// Gives a reference to a null pointer when no batch is open. The null is static so that the
// reference outlives the call.
const std::shared_ptr<SamplerState>& SpriteBatch::BegunSamplerState() const
{
    static const std::shared_ptr<SamplerState> none;
    return _begun ? _samplerState : none;
}

// States are compared by identity: another object with the same settings does not match. The
// effect is not compared, so a true answer says nothing about it.
bool SpriteBatch::IsBegunWith(SpriteSortMode sortMode, const std::shared_ptr<BlendState>& blendState,
                              const std::shared_ptr<SamplerState>& samplerState,
                              const std::shared_ptr<DepthStencilState>& depthStencilState,
                              const std::shared_ptr<RasterizerState>& rasterizerState, const Matrix& transformMatrix) const
{
    return _begun && _sortMode == sortMode && _blendState == blendState && _samplerState == samplerState &&
           _depthStencilState == depthStencilState && _rasterizerState == rasterizerState && _transform == transformMatrix;
}

// The queued sprites belong to the old effect, so they are sent before _effect is replaced.
void SpriteBatch::change_effect()
{
    if (_spriteCount > 0) send_queued();
    _effect = std::move(_nextEffect);
    _nextEffect = nullptr;
    _nextIsQueued = true;
}

// Called when _spriteCount already includes the new sprite. The maximum covers a capacity of 0,
// which doubling would leave at 0: the capacity goes 1, 2, 4, 8. The vertices already written are
// kept.
void SpriteBatch::grow_vertices()
{
    _spriteCapacity = std::max(_spriteCount, _spriteCapacity * 2);
    _vertices.resize(size_t{_spriteCapacity} * 4);
}

void SpriteBatch::throw_not_begun(const char* operation)
{
    throw InvalidOperationException(std::string(operation) +
                                    " was called, but Begin has not yet been called. Begin must be called successfully before you can call " +
                                    operation + ".");
}

// Shows the whole texture, so the fractions 0 to 1 go straight to push with no conversion.
void SpriteBatch::Draw(const std::shared_ptr<Texture2D>& texture, const Rectangle& destination, Color color)
{
    check_begun("Draw");
    if (!texture) throw ArgumentNullException("texture");
    push(texture, static_cast<float>(destination.X), static_cast<float>(destination.Y), static_cast<float>(destination.Width),
         static_cast<float>(destination.Height), 0, 0, 1, 1, color, 0, 0, 0, SpriteEffects::None, 0);
}

void SpriteBatch::Draw(const std::shared_ptr<Texture2D>& texture, const Rectangle& destination,
                       const std::optional<Rectangle>& source, Color color)
{
    Draw(texture, destination, source, color, 0, {}, SpriteEffects::None, 0);
}

void SpriteBatch::Draw(const std::shared_ptr<Texture2D>& texture, Vector2 position, Color color)
{
    check_begun("Draw");
    if (!texture) throw ArgumentNullException("texture");
    push(texture, position.X, position.Y, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()), 0, 0,
         1, 1, color, 0, 0, 0, SpriteEffects::None, 0);
}

void SpriteBatch::Draw(const std::shared_ptr<Texture2D>& texture, Vector2 position, const std::optional<Rectangle>& source,
                       Color color)
{
    Draw(texture, position, source, color, 0, {}, {1, 1}, SpriteEffects::None, 0);
}

// The origin is in source pixels before scaling. For a source 32 wide at scale 2, an origin of 8
// is a quarter of the sprite, so its left edge lies 16 pixels left of the position.
void SpriteBatch::Draw(const std::shared_ptr<Texture2D>& texture, Vector2 position, const std::optional<Rectangle>& source,
                       Color color, float rotation, Vector2 origin, Vector2 scale, SpriteEffects effects, float layerDepth)
{
    check_begun("Draw");
    if (!texture) throw ArgumentNullException("texture");
    const float sourceWidth = static_cast<float>(source ? source->Width : texture->Width());
    const float sourceHeight = static_cast<float>(source ? source->Height : texture->Height());
    push_source(texture, position.X, position.Y, sourceWidth * scale.X, sourceHeight * scale.Y, source, color, rotation,
                origin, effects, layerDepth);
}

// The destination's X and Y say where the origin lands, which is the top-left corner only when the
// origin is zero. The origin is still in source pixels, not destination pixels.
void SpriteBatch::Draw(const std::shared_ptr<Texture2D>& texture, const Rectangle& destination,
                       const std::optional<Rectangle>& source, Color color, float rotation, Vector2 origin,
                       SpriteEffects effects, float layerDepth)
{
    check_begun("Draw");
    if (!texture) throw ArgumentNullException("texture");
    push_source(texture, static_cast<float>(destination.X), static_cast<float>(destination.Y),
                static_cast<float>(destination.Width), static_cast<float>(destination.Height), source, color, rotation,
                origin, effects, layerDepth);
}

// Draws the same part of a texture at many places, with the source converted once for all copies.
// Copies are queued in the order given, unrotated, with their top-left corner at their position
// and depth 0.
void SpriteBatch::DrawCopies(const std::shared_ptr<Texture2D>& texture, const Rectangle& source, Vector2 size,
                             std::span<const Copy> copies)
{
    check_begun("Draw");
    if (!texture) throw ArgumentNullException("texture");
    // The source in the texture's fractions, worked out as push_source does.
    const float inverseWidth = 1.0f / static_cast<float>(texture->Width());
    const float inverseHeight = 1.0f / static_cast<float>(texture->Height());
    const float sourceX = static_cast<float>(source.X) * inverseWidth;
    const float sourceY = static_cast<float>(source.Y) * inverseHeight;
    const float sourceWidth = static_cast<float>(source.Width) * inverseWidth;
    const float sourceHeight = static_cast<float>(source.Height) * inverseHeight;
    for (const Copy& copy : copies)
        push(texture, copy.position.X, copy.position.Y, size.X, size.Y, sourceX, sourceY, sourceWidth, sourceHeight,
             copy.color, 0, 0, 0, SpriteEffects::None, 0);
}

void SpriteBatch::DrawString(const SpriteFont& font, std::string_view text, Vector2 position, Color color)
{
    DrawString(font, text, position, color, 0, {}, {1, 1}, SpriteEffects::None, 0);
}

// Lays the text out glyph by glyph and draws each as its own sprite. Every glyph gets the same
// position, rotation and scale, and its place in the text goes into its origin, so the text turns
// and scales as one piece about a single point.
void SpriteBatch::DrawString(const SpriteFont& font, std::string_view text, Vector2 position, Color color, float rotation,
                             Vector2 origin, Vector2 scale, SpriteEffects effects, float layerDepth)
{
    check_begun("DrawString");
    const bool flipHorizontally = (static_cast<int32_t>(effects) & 1) != 0;
    const bool flipVertically = (static_cast<int32_t>(effects) & 2) != 0;
    // The size is needed only to mirror the layout, so unflipped text is not measured.
    const Vector2 size = flipHorizontally || flipVertically ? font.MeasureString(text) : Vector2{};
    Vector2 offset;
    bool firstInLine = true;
    // The loop has no increment: next_code_point moves i past the bytes it reads.
    for (size_t i = 0; i < text.size();) {
        const char32_t c = next_code_point(text, i);
        // Skipping the carriage return makes "\r\n" count as a single line break.
        if (c == U'\r') continue;
        if (c == U'\n') {
            offset.X = 0;
            offset.Y += static_cast<float>(font.LineSpacing());
            firstInLine = true;
            continue;
        }
        const size_t glyph = static_cast<size_t>(font.glyph_index(c));
        const Vector3 kerning = font.Kerning()[glyph];
        if (firstInLine) {
            // The first glyph of a line gets no letter spacing, and a negative left bearing counts
            // as 0, so that the pen does not start left of the text's edge.
            offset.X = std::max(kerning.X, 0.0f);
            firstInLine = false;
        } else {
            offset.X += font.Spacing() + kerning.X;
        }
        const Rectangle& bounds = font.GlyphBounds()[glyph];
        const Rectangle& cropping = font.Cropping()[glyph];
        Vector2 glyphPosition{offset.X + static_cast<float>(cropping.X), offset.Y + static_cast<float>(cropping.Y)};
        // Mirrors the glyph's place within the measured text: in a text 100 wide, a glyph 8 wide
        // at 10 moves to 82. The effects passed to Draw then flip the glyph's own image.
        if (flipHorizontally) glyphPosition.X = size.X - glyphPosition.X - static_cast<float>(bounds.Width);
        if (flipVertically) glyphPosition.Y = size.Y - glyphPosition.Y - static_cast<float>(bounds.Height);
        // Moving the origin back moves the glyph forward: with a zero origin, a glyph at 20 gets
        // the origin -20 and is drawn 20 pixels, times the scale, to the right of the position.
        const Vector2 glyphOrigin{origin.X - glyphPosition.X, origin.Y - glyphPosition.Y};
        Draw(font.Texture(), position, bounds, color, rotation, glyphOrigin, scale, effects, layerDepth);
        // Moves the pen past the glyph's width and right bearing; the next glyph adds its own left
        // bearing.
        offset.X += kerning.Y + kerning.Z;
    }
}

const std::shared_ptr<BlendState>& SpriteBatch::noBlendState()
{
    static const std::shared_ptr<BlendState> none;
    return none;
}

// Sends what is still queued, then lets go of the effect. An effect noted by SetEffect with no
// sprite after it is dropped without being applied.
void SpriteBatch::End()
{
    check_begun("End");
    _begun = false;
    if (_spriteCount > 0) send_queued();
    _effect = nullptr;
    _nextIsQueued = true;
    _nextEffect = nullptr;
}

// Sets the device up anew on each send, so the viewport and states are those needed now, whatever
// was drawn since Begin. Immediate mode never has sprites waiting here. Clearing the runs gives up
// their shares of the textures.
void SpriteBatch::send_queued()
{
    prepare_device();
    if (_sortMode == SpriteSortMode::Deferred)
        send_runs();
    else
        send_sorted();
    _spriteCount = 0;
    _runs.clear();
    _sprites.clear();
}

void SpriteBatch::send_runs()
{
    for (size_t r = 0; r < _runs.size(); ++r) {
        // A run ends where the next begins, and the last at the sprite count: starts 0, 2, 3 with
        // 5 sprites give lengths 2, 1, 2.
        const uint32_t end = r + 1 < _runs.size() ? _runs[r + 1].first : _spriteCount;
        send_run(_vertices.data(), _runs[r].texture, _runs[r].first, end - _runs[r].first);
    }
}

// Sorts the small records rather than the vertices, then copies the vertices once into _sorted in
// the final order and cuts new runs there. The runs noted by push serve only to find each sprite's
// texture.
void SpriteBatch::send_sorted()
{
    const auto textureOf = [&](const Sprite& sprite) { return _runs[sprite.run].texture.get(); };
    const auto byKey = [&](const Sprite& a, const Sprite& b) {
        switch (_sortMode) {
        case SpriteSortMode::Texture:
            // std::less orders pointers to unrelated objects consistently, which a plain < does
            // not promise.
            if (textureOf(a) != textureOf(b)) return std::less<const Texture2D*>()(textureOf(a), textureOf(b));
            break;
        case SpriteSortMode::BackToFront:
            if (a.depth != b.depth) return a.depth > b.depth;
            break;
        case SpriteSortMode::FrontToBack:
            if (a.depth != b.depth) return a.depth < b.depth;
            break;
        default: break;
        }
        // std::sort may reorder equal elements, so ties go by drawing order: of two sprites at the
        // same depth, the later drawn still lands on top.
        return a.order < b.order;
    };
    std::sort(_sprites.begin(), _sprites.end(), byKey);
    const uint32_t count = _spriteCount;
    _sorted.resize(size_t{count} * 4);
    for (uint32_t i = 0; i < count; ++i)
        std::copy_n(_vertices.data() + size_t{_sprites[i].order} * 4, 4, _sorted.data() + size_t{i} * 4);
    uint32_t runStart = 0;
    // Goes one step past the last sprite so that the final run is sent too; i < count is tested
    // first, so no record is read there. Textures A, A, B send two sprites at i = 2 and one at i =
    // 3.
    for (uint32_t i = 1; i <= count; ++i) {
        if (i < count && textureOf(_sprites[i]) == textureOf(_sprites[runStart])) continue;
        send_run(_sorted.data(), _runs[_sprites[runStart].run].texture, runStart, i - runStart);
        runStart = i;
    }
}

void SpriteBatch::prepare_device()
{
    fna::GraphicsDevice& device = GraphicsDevice();
    const fna::Viewport& viewport = device.Viewport();
    // The batch's own transform applies first, then the projection from viewport pixels, with (0,
    // 0) at the top left. In an 800 x 480 viewport, (400, 240) lands in the centre.
    _spriteTransform = _transform * Matrix::CreateOrthographicOffCenter(0, static_cast<float>(viewport.Width),
                                                                        static_cast<float>(viewport.Height), 0, 0, 1);
    // A state the device holds already is left: setting it again would only
    // move its reference count (each send of a batch finds its own states).
    if (device.BlendState() != _blendState) device.set_BlendState(_blendState);
    if (device.DepthStencilState() != _depthStencilState) device.set_DepthStencilState(_depthStencilState);
    if (device.RasterizerState() != _rasterizerState) device.set_RasterizerState(_rasterizerState);
    if (device.SamplerState(0) != _samplerState) device.set_SamplerState(0, _samplerState);
}

// Draws one run of consecutive sprites that share a texture, once for each pass of the effect, or
// once when there is none.
void SpriteBatch::send_run(const VertexPositionColorTexture* vertices, const std::shared_ptr<Texture2D>& texture,
                           uint32_t firstSprite, uint32_t count)
{
    fna::GraphicsDevice& device = GraphicsDevice();
    ensure_indices(count);
    // The vertex span starts at the run's first sprite, so the indices count from 0 for every run.
    // Three sprites make 6 triangles from 12 vertices and 18 indices. The texture is set here,
    // after a pass's Apply, so slot 0 holds the sprite's texture whatever the pass bound.
    const auto draw = [&] {
        if (device.Texture(0) != texture) device.set_Texture(0, texture);
        device.draw_vertices(PrimitiveType::TriangleList, static_cast<int32_t>(count) * 2,
                             VertexKind::PositionColorTexture,
                             std::as_bytes(std::span<const VertexPositionColorTexture>(vertices + size_t{firstSprite} * 4,
                                                                                       size_t{count} * 4)),
                             static_cast<int32_t>(count) * 4, std::span<const uint32_t>(_indices.data(), size_t{count} * 6));
    };
    // Comes before the effect's passes: a pass whose vertex program is keep relies on the vertex
    // stage set here.
    device.apply_sprite_shader(_spriteTransform);
    if (!_effect) {
        draw();
        return;
    }
    EffectTechnique& technique = _effect->CurrentTechnique();
    for (int32_t pass = 0; pass < technique.pass_count(); ++pass) {
        technique.pass(pass).Apply();
        draw();
    }
}

// The pattern is the same for every run, so the list only grows and a shorter run uses its
// beginning.
void SpriteBatch::ensure_indices(uint32_t spriteCount)
{
    const size_t have = _indices.size() / 6;
    if (have >= spriteCount) return;
    _indices.resize(size_t{spriteCount} * 6);
    for (size_t i = have; i < spriteCount; ++i) {
        const uint32_t v = static_cast<uint32_t>(i * 4);
        uint32_t* index = _indices.data() + i * 6;
        // Two triangles share the edge from top-right to bottom-left: sprite 1 gets 4, 5, 6 and 5,
        // 7, 6. Both run clockwise on the screen, as the default CullCounterClockwise state needs
        // for them to show.
        index[0] = v;
        index[1] = v + 1;
        index[2] = v + 2;
        index[3] = v + 1;
        index[4] = v + 3;
        index[5] = v + 2;
    }
}

void SpriteBatch::release()
{
    _vertices = {};
    // Must go to 0 together with the vertices: push checks this number, not the vector's size,
    // before it writes.
    _spriteCapacity = 0;
    _sprites = {};
    _runs = {};
    _indices = {};
    _sorted = {};
}

}  // namespace fna
