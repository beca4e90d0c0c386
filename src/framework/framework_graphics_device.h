#pragma once
// The graphics device of our framework layer, and the base of every object it
// creates.
//
// GraphicsDevice keeps what the framework's device keeps: the back buffer's
// size, the render target, viewport and scissor rectangle, the four state
// objects (blend, depth-stencil, rasteriser, a sampler per texture slot), the
// textures of the slots, the vertex buffer and the shader applied last. Draws
// and clears are handed with that state to a backend (framework_backend.h):
// the recording backend (the default: tests, tools and runs without a
// window) or the OpenGL backend of the window. The device itself never
// touches a graphics API.
//
// Rules the framework's device has and this one keeps:
// - Selecting a render target (none = the back buffer) resets the viewport
//   and the scissor rectangle to its whole size.
// - State objects are shared and told apart by identity; binding one makes
//   it immutable (framework_states.h).
// - Clear fills the whole render target, whatever the viewport and scissor.
// - A draw with an empty viewport, or of no primitive, draws nothing.
// - Until an effect pass or the sprite batch applies a shader, draws run the
//   sprite batch's shader with an identity transform.
// - A run of draws held back (framework_pending_draws.h) is drawn before any
//   draw, clear, present, read-back or change of state.
//
// GraphicsResource: an object created on a device that owns device memory
// until Dispose. Dispose is idempotent; a disposed resource reports it through
// IsDisposed, and using its contents afterwards raises
// InvalidOperationException ("Cannot access a disposed object."). The device
// must outlive its resources: the program's one device
// (process_graphics_device) is never destroyed.
//
// Threads: the main thread, as drawing; reading IsDisposed is safe anywhere.

#include "core/framework_math.h"
#include "framework/framework_pending_draws.h"
#include "framework/framework_shader_layout.h"
#include "framework/framework_states.h"
#include "framework/framework_vertices.h"
#include "framework/framework_viewport.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace fna {

class Texture;
class RenderTarget2D;
class Effect;
class VertexBuffer;
class GraphicsBackend;
class SpriteBatch;
struct DrawCall;

struct PresentationParameters {
    int32_t BackBufferWidth = 800;
    int32_t BackBufferHeight = 480;
    bool IsFullScreen = false;
};

// The shader the next draws run: a vertex stage and a pixel stage, each the
// sprite batch's own (effect null) or a pass of an effect.
struct AppliedShader {
    const Effect* vertexEffect = nullptr;
    VertexProgram vertex = VertexProgram::sprite;
    Matrix spriteTransform = Matrix::Identity();
    const Effect* pixelEffect = nullptr;
    PixelProgram pixel = PixelProgram::spriteTexture;
    int32_t technique = -1;  // of pixelEffect; -1 for the sprite batch's shader
    int32_t pass = -1;
};

inline constexpr int32_t textureSlotCount = 4;

// Everything a draw or clear depends on, as bound at that moment.
struct DeviceState {
    std::shared_ptr<fna::BlendState> blendState;
    std::shared_ptr<fna::DepthStencilState> depthStencilState;
    std::shared_ptr<fna::RasterizerState> rasterizerState;
    std::array<std::shared_ptr<fna::SamplerState>, textureSlotCount> samplerStates;
    std::array<std::shared_ptr<fna::Texture>, textureSlotCount> textures;
    fna::Viewport viewport;
    Rectangle scissorRectangle;
    std::shared_ptr<RenderTarget2D> renderTarget;  // null: the back buffer
    AppliedShader shader;
};

class GraphicsDevice {
public:
    // A device on the recording backend with an 800 x 480 back buffer.
    GraphicsDevice();
    explicit GraphicsDevice(std::unique_ptr<GraphicsBackend> backend);
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    GraphicsBackend& backend() const { return *_backend; }
    // Replaces the backend (the window's, when it opens or closes). Resources
    // already created stay valid: a backend uploads what it draws on first use.
    void set_backend(std::unique_ptr<GraphicsBackend> backend);

    const fna::PresentationParameters& PresentationParameters() const { return _presentation; }
    // The back buffer got a new size (window created, resized, mode changed):
    // when it is the current target, the viewport and scissor follow.
    void reset_back_buffer(int32_t width, int32_t height, bool fullScreen);

    const fna::Viewport& Viewport() const { return _state.viewport; }
    void set_Viewport(const fna::Viewport& viewport)
    {
        flush_pending_draws();
        _state.viewport = viewport;
    }
    const Rectangle& ScissorRectangle() const { return _state.scissorRectangle; }
    void set_ScissorRectangle(const Rectangle& rectangle)
    {
        flush_pending_draws();
        _state.scissorRectangle = rectangle;
    }

    const std::shared_ptr<fna::BlendState>& BlendState() const { return _state.blendState; }
    void set_BlendState(std::shared_ptr<fna::BlendState> state);
    const std::shared_ptr<fna::DepthStencilState>& DepthStencilState() const { return _state.depthStencilState; }
    void set_DepthStencilState(std::shared_ptr<fna::DepthStencilState> state);
    const std::shared_ptr<fna::RasterizerState>& RasterizerState() const { return _state.rasterizerState; }
    void set_RasterizerState(std::shared_ptr<fna::RasterizerState> state);
    // Slots 0 .. textureSlotCount - 1 (ArgumentOutOfRangeException otherwise).
    const std::shared_ptr<fna::SamplerState>& SamplerState(int32_t slot) const;
    void set_SamplerState(int32_t slot, std::shared_ptr<fna::SamplerState> state);
    const std::shared_ptr<fna::Texture>& Texture(int32_t slot) const;
    void set_Texture(int32_t slot, std::shared_ptr<fna::Texture> texture);

    // None selects the back buffer. A disposed target raises
    // InvalidOperationException.
    void SetRenderTarget(std::shared_ptr<RenderTarget2D> target);
    const std::shared_ptr<RenderTarget2D>& RenderTarget() const { return _state.renderTarget; }

    void SetVertexBuffer(std::shared_ptr<fna::VertexBuffer> buffer)
    {
        flush_pending_draws();
        _vertexBuffer = std::move(buffer);
    }
    const std::shared_ptr<fna::VertexBuffer>& VertexBuffer() const { return _vertexBuffer; }

    void Clear(Color color) { Clear(color.ToVector4()); }
    void Clear(Vector4 color);

    // From the vertex buffer set last (InvalidOperationException without one,
    // ArgumentOutOfRangeException when the primitives run past its end).
    void DrawPrimitives(PrimitiveType primitiveType, int32_t startVertex, int32_t primitiveCount);

    template <class V>
    void DrawUserPrimitives(PrimitiveType primitiveType, const V* vertexData, int32_t vertexOffset, int32_t primitiveCount)
    {
        const int32_t count = vertex_count_of(primitiveType, primitiveCount);
        draw_vertices(primitiveType, primitiveCount, vertex_kind_of<V>,
                      std::as_bytes(std::span<const V>(vertexData + vertexOffset, static_cast<size_t>(count))), count, {});
    }

    // Indices count from vertexData + vertexOffset.
    template <class V>
    void DrawUserIndexedPrimitives(PrimitiveType primitiveType, const V* vertexData, int32_t vertexOffset,
                                   int32_t numVertices, const uint32_t* indexData, int32_t indexOffset,
                                   int32_t primitiveCount)
    {
        const int32_t indexCount = vertex_count_of(primitiveType, primitiveCount);
        const std::span<const uint32_t> indices(indexData + indexOffset, static_cast<size_t>(indexCount));
        check_indices(indices, numVertices);
        draw_vertices(primitiveType, primitiveCount, vertex_kind_of<V>,
                      std::as_bytes(std::span<const V>(vertexData + vertexOffset, static_cast<size_t>(numVertices))),
                      numVertices, indices);
    }

    // Shows the back buffer (the window's swap).
    void Present();
    // The back buffer's pixels, top row first; data must hold width x height.
    void GetBackBufferData(std::span<Color> data) const;

    // The framework's own calls: the sprite batch applying its shader, an
    // effect pass applying itself, an effect going away.
    void apply_sprite_shader(const Matrix& transform);
    void apply_effect_pass(const Effect& effect, int32_t technique, int32_t pass);
    void forget_effect(const Effect& effect);
    const DeviceState& state() const { return _state; }

    // Shown every draw just before the backend gets it, while one is set (a
    // pass that wants to know where its draws went); null: none.
    using DrawObserver = void (*)(const DrawCall& call, void* context);
    void set_draw_observer(DrawObserver observer, void* context)
    {
        _drawObserver = observer;
        _drawObserverContext = context;
    }

private:
    friend class SpriteBatch;  // draws its own, well-formed indices unchecked

    static void check_indices(std::span<const uint32_t> indices, int32_t vertexCount);
    void draw_vertices(PrimitiveType primitiveType, int32_t primitiveCount, VertexKind kind,
                       std::span<const std::byte> vertices, int32_t vertexCount, std::span<const uint32_t> indices);
    void select_full_target(int32_t width, int32_t height);

    std::unique_ptr<GraphicsBackend> _backend;
    fna::PresentationParameters _presentation;
    DeviceState _state;
    std::shared_ptr<fna::VertexBuffer> _vertexBuffer;
    DrawObserver _drawObserver = nullptr;
    void* _drawObserverContext = nullptr;
};

// The one device of the process, on the recording backend until a window
// gives it another. Never destroyed, so resources held by other statics can
// be released at any point of the exit.
GraphicsDevice& process_graphics_device();

class IDisposable {
public:
    virtual void Dispose() = 0;

protected:
    ~IDisposable() = default;
};

class GraphicsResource : public IDisposable {
public:
    explicit GraphicsResource(fna::GraphicsDevice& device) : _device(&device) {}
    GraphicsResource(const GraphicsResource&) = delete;
    GraphicsResource& operator=(const GraphicsResource&) = delete;
    virtual ~GraphicsResource() = default;

    fna::GraphicsDevice& GraphicsDevice() const { return *_device; }
    bool IsDisposed() const { return _disposed.load(); }
    void Dispose() override;

protected:
    // Releases what the resource holds; called once, by the first Dispose.
    virtual void release() = 0;
    void check_not_disposed() const;

private:
    fna::GraphicsDevice* _device;
    std::atomic<bool> _disposed{false};
};

}  // namespace fna
