/*
 * Holds the graphics state a draw depends on and passes it by pointer to the backend with each
 * draw. The public setters, and the calls that hand work to the backend, first call
 * flush_pending_draws(), so that waiting draws go out under the state they were issued with; a new
 * setter has to do the same. Applying an effect pass records the programs to run and copies the
 * effect's textures into the device's slots. The state and a small cache keep plain pointers to
 * effects, so forget_effect must be called before an effect goes away.
 */
#include "framework/framework_graphics_device.h"

#include "core/exceptions.h"
#include "framework/framework_backend.h"
#include "framework/framework_effect.h"
#include "framework/framework_pending_draws.h"
#include "framework/framework_recording_backend.h"
#include "framework/framework_render_target.h"
#include "framework/framework_vertex_buffer.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace fna {

namespace {

// Has to run before the slot is cast to size_t, where a negative number would become a huge index.
void check_slot(int32_t slot)
{
    if (slot < 0 || slot >= textureSlotCount) throw ArgumentOutOfRangeException("slot");
}

// The parameters of the sampler slots of the effects applied lately, looked
// up by name once per effect instead of at every pass applied: an entry
// holds while its effect keeps its layout and its count of parameters (an
// effect's parameters are only ever added to) and goes when the device
// forgets the effect, so a later effect at the same address finds its own.
// Main thread, as the device's state.
struct SamplerParameters {
    const Effect* effect = nullptr;
    const ShaderLayout* layout = nullptr;
    int32_t parameterCount = -1;
    // Null for a slot the layout names no sampler for. The pointers lead into the effect and own
    // nothing.
    std::array<const EffectParameter*, textureSlotCount> parameters{};
};
std::array<SamplerParameters, 8> samplerParameterCache;
// Entries are replaced in turn, 0 to 7 and then 0 again, whether or not they were used lately.
size_t nextSamplerParameterEntry = 0;

// The reference returned points into the cache, so it holds only until a later miss or forget
// overwrites that entry. If an effect gains a parameter, say from 5 to 6, its old entry no longer
// matches and a second one is filled.
const SamplerParameters& sampler_parameters(const Effect& effect, const ShaderLayout& layout)
{
    const int32_t count = effect.Parameters().Count();
    for (const SamplerParameters& entry : samplerParameterCache)
        if (entry.effect == &effect && entry.layout == &layout && entry.parameterCount == count) return entry;
    SamplerParameters& entry = samplerParameterCache[nextSamplerParameterEntry];
    nextSamplerParameterEntry = (nextSamplerParameterEntry + 1) % samplerParameterCache.size();
    entry = {&effect, &layout, count, {}};
    for (size_t slot = 0; slot < layout.samplers.size() && slot < entry.parameters.size(); ++slot) {
        const std::string_view name = layout.samplers[slot];
        if (!name.empty()) entry.parameters[slot] = effect.Parameters()[std::string(name)];
    }
    return entry;
}

void forget_sampler_parameters(const Effect& effect)
{
    // Goes through the whole cache without stopping at the first match, since one effect can own
    // several entries.
    for (SamplerParameters& entry : samplerParameterCache)
        if (entry.effect == &effect) entry = {};
}

// Throws before the caller's assignment takes place, so passing null leaves the state that was set
// before.
template <class State>
std::shared_ptr<State> bound(std::shared_ptr<State> state, const char* name)
{
    if (!state) throw ArgumentNullException(name);
    state->mark_bound();
    return state;
}

}  // namespace

// Gives the device a backend from the start. The other constructor and set_backend both refuse
// null, so the methods below use _backend without checking it.
GraphicsDevice::GraphicsDevice() : GraphicsDevice(std::make_unique<RecordingBackend>()) {}

GraphicsDevice::GraphicsDevice(std::unique_ptr<GraphicsBackend> backend) : _backend(std::move(backend))
{
    if (!_backend) throw ArgumentNullException("backend");
    _state.blendState = bound(fna::BlendState::Opaque(), "value");
    _state.depthStencilState = bound(fna::DepthStencilState::Default(), "value");
    _state.rasterizerState = bound(fna::RasterizerState::CullCounterClockwise(), "value");
    for (auto& sampler : _state.samplerStates) sampler = bound(fna::SamplerState::LinearWrap(), "value");
    select_full_target(_presentation.BackBufferWidth, _presentation.BackBufferHeight);
}

GraphicsDevice::~GraphicsDevice() = default;

void GraphicsDevice::set_backend(std::unique_ptr<GraphicsBackend> backend)
{
    // Waiting draws belong to the old backend, so they go out before it is replaced. The new one
    // is then told the back buffer's size, which it may have been made without knowing.
    flush_pending_draws();
    if (!backend) throw ArgumentNullException("backend");
    _backend = std::move(backend);
    _backend->back_buffer_resized(_presentation.BackBufferWidth, _presentation.BackBufferHeight);
}

void GraphicsDevice::reset_back_buffer(int32_t width, int32_t height, bool fullScreen)
{
    flush_pending_draws();
    _presentation.BackBufferWidth = width;
    _presentation.BackBufferHeight = height;
    _presentation.IsFullScreen = fullScreen;
    _backend->back_buffer_resized(width, height);
    // While a render target is set, the viewport and scissor belong to it and stay.
    // SetRenderTarget with null picks up the new size later.
    if (!_state.renderTarget) select_full_target(width, height);
}

void GraphicsDevice::select_full_target(int32_t width, int32_t height)
{
    _state.viewport = fna::Viewport(0, 0, width, height);
    _state.scissorRectangle = {0, 0, width, height};
}

void GraphicsDevice::set_BlendState(std::shared_ptr<fna::BlendState> state)
{
    flush_pending_draws();
    _state.blendState = bound(std::move(state), "value");
}

void GraphicsDevice::set_DepthStencilState(std::shared_ptr<fna::DepthStencilState> state)
{
    flush_pending_draws();
    _state.depthStencilState = bound(std::move(state), "value");
}

void GraphicsDevice::set_RasterizerState(std::shared_ptr<fna::RasterizerState> state)
{
    flush_pending_draws();
    _state.rasterizerState = bound(std::move(state), "value");
}

const std::shared_ptr<fna::SamplerState>& GraphicsDevice::SamplerState(int32_t slot) const
{
    check_slot(slot);
    return _state.samplerStates[static_cast<size_t>(slot)];
}

void GraphicsDevice::set_SamplerState(int32_t slot, std::shared_ptr<fna::SamplerState> state)
{
    flush_pending_draws();
    check_slot(slot);
    _state.samplerStates[static_cast<size_t>(slot)] = bound(std::move(state), "value");
}

const std::shared_ptr<fna::Texture>& GraphicsDevice::Texture(int32_t slot) const
{
    check_slot(slot);
    return _state.textures[static_cast<size_t>(slot)];
}

void GraphicsDevice::set_Texture(int32_t slot, std::shared_ptr<fna::Texture> texture)
{
    flush_pending_draws();
    check_slot(slot);
    // Null is accepted here, unlike for the sampler states, and empties the slot.
    _state.textures[static_cast<size_t>(slot)] = std::move(texture);
}

// Changing the target also resets the viewport and scissor to its full size, so a caller who wants
// a smaller area must set it afterwards. A disposed target is refused before anything has changed.
void GraphicsDevice::SetRenderTarget(std::shared_ptr<RenderTarget2D> target)
{
    flush_pending_draws();
    if (target && target->IsDisposed()) throw InvalidOperationException("Cannot access a disposed object.");
    if (target)
        select_full_target(target->Width(), target->Height());
    else
        select_full_target(_presentation.BackBufferWidth, _presentation.BackBufferHeight);
    // The move comes last because it leaves `target` empty, and its size is read above.
    _state.renderTarget = std::move(target);
}

void GraphicsDevice::Clear(Vector4 color)
{
    flush_pending_draws();
    _backend->clear(_state, color);
}

void GraphicsDevice::DrawPrimitives(PrimitiveType primitiveType, int32_t startVertex, int32_t primitiveCount)
{
    if (!_vertexBuffer) throw InvalidOperationException("A vertex buffer must be set before DrawPrimitives.");
    const int32_t count = vertex_count_of(primitiveType, primitiveCount);
    draw_vertices(primitiveType, primitiveCount, _vertexBuffer->kind(), _vertexBuffer->bytes(startVertex, count), count, {});
}

// The call only refers to the vertices, the indices and the device's state, so the caller's memory
// must stay valid until the backend's draw returns. The indices are not checked here;
// check_indices is a separate step.
void GraphicsDevice::draw_vertices(PrimitiveType primitiveType, int32_t primitiveCount, VertexKind kind,
                                   std::span<const std::byte> vertices, int32_t vertexCount, std::span<const uint32_t> indices)
{
    flush_pending_draws();
    // A draw with no primitives or an empty viewport ends here and reaches neither the observer
    // nor the backend.
    if (primitiveCount <= 0 || _state.viewport.Width <= 0 || _state.viewport.Height <= 0) return;
    DrawCall call;
    call.primitiveType = primitiveType;
    call.primitiveCount = primitiveCount;
    call.vertexKind = kind;
    call.vertices = vertices;
    call.vertexCount = vertexCount;
    call.indices = indices;
    call.state = &_state;
    if (_drawObserver) _drawObserver(call, _drawObserverContext);
    _backend->draw(call);
}

void GraphicsDevice::check_indices(std::span<const uint32_t> indices, int32_t vertexCount)
{
    // A run of sprites passes thousands of indices a draw: they are checked
    // four at a time with no branch. Below 2^31, index - count is negative
    // (its top bit set) exactly while index < count, so the and of the
    // differences keeps its top bit only when every index is in range; an
    // index from 2^31 up is out of range whatever the count, and the or of
    // the indices shows one.
    using Lanes = uint32_t __attribute__((vector_size(16)));
    // With a count of 4, index 3 gives 3 - 4 = 0xFFFFFFFF, top bit set, and index 4 gives 0, top
    // bit clear. Index 0x80000005 gives 0x80000001, which would pass by the difference alone; the
    // or catches it.
    const auto count = static_cast<uint32_t>(vertexCount);
    // All ones and zero are the neutral values of the and and the or, so lists shorter than four
    // indices work as well.
    Lanes below = ~Lanes{}, high = Lanes{};
    size_t i = 0;
    for (; i + 4 <= indices.size(); i += 4) {
        Lanes four;
        // The span is only sure to be aligned for single 32-bit values, so the four are copied
        // instead of being read through a vector pointer.
        std::memcpy(&four, indices.data() + i, sizeof four);
        below &= four - count;
        high |= four;
    }
    uint32_t allBelow = below[0] & below[1] & below[2] & below[3];
    uint32_t anyHigh = high[0] | high[1] | high[2] | high[3];
    // Takes the up to three indices left over.
    for (; i < indices.size(); ++i) {
        allBelow &= indices[i] - count;
        anyHigh |= indices[i];
    }
    // A negative vertexCount became a large unsigned number above, hence its own test. An empty
    // list passes whatever the count.
    const bool inRange = vertexCount >= 0 && (allBelow & ~anyHigh) >> 31 != 0;
    if (!indices.empty() && !inRange)
        throw ArgumentOutOfRangeException("An index refers past the vertices given.");
}

void GraphicsDevice::Present()
{
    flush_pending_draws();
    _backend->present();
}

void GraphicsDevice::GetBackBufferData(std::span<Color> data) const
{
    flush_pending_draws();
    // Multiplied in 64 bits because large sizes overflow 32: 50000 by 50000 is 2.5 billion. The
    // span must match exactly; a larger one is refused too.
    const int64_t count = int64_t{_presentation.BackBufferWidth} * _presentation.BackBufferHeight;
    if (static_cast<int64_t>(data.size()) != count)
        throw ArgumentException("The data passed in is not the size of the back buffer.", "data");
    _backend->read_back_buffer(_presentation.BackBufferWidth, _presentation.BackBufferHeight, data);
}

// Null effects with technique and pass at -1 mean that no effect is applied. The texture slots are
// left as they are.
void GraphicsDevice::apply_sprite_shader(const Matrix& transform)
{
    flush_pending_draws();
    AppliedShader& shader = _state.shader;
    shader.vertexEffect = nullptr;
    shader.vertex = VertexProgram::sprite;
    shader.spriteTransform = transform;
    shader.pixelEffect = nullptr;
    shader.pixel = PixelProgram::spriteTexture;
    shader.technique = -1;
    shader.pass = -1;
}

void GraphicsDevice::apply_effect_pass(const Effect& effect, int32_t technique, int32_t pass)
{
    flush_pending_draws();
    if (effect.IsDisposed()) throw InvalidOperationException("Cannot access a disposed object.");
    const PassLayout layout = effect.pass_layout(technique, pass);
    AppliedShader& shader = _state.shader;
    // With `keep`, the vertex side of the previous shader stays. A pixel-only pass applied after
    // apply_sprite_shader thus still runs the sprite program with its transform, and the vertex
    // and pixel effects may differ.
    if (layout.vertex != VertexProgram::keep) {
        shader.vertexEffect = &effect;
        shader.vertex = layout.vertex;
    }
    shader.pixelEffect = &effect;
    shader.pixel = layout.pixel;
    shader.technique = technique;
    shader.pass = pass;

    const ShaderLayout* shaderLayout = effect.layout();
    // An effect without a layout still has its programs applied; only the texture slots stay
    // untouched.
    if (shaderLayout == nullptr) return;
    const SamplerParameters& samplers = sampler_parameters(effect, *shaderLayout);
    for (size_t slot = 0; slot < shaderLayout->samplers.size() && slot < _state.textures.size(); ++slot) {
        const EffectParameter* parameter = samplers.parameters[slot];
        if (parameter == nullptr) continue;
        // A parameter given no texture leaves the slot to what the caller
        // set on the device; one set to none empties it, so the shader
        // samples the backend's blank texture, not a texture an earlier
        // pass left there.
        if (const auto* texture = std::get_if<std::shared_ptr<fna::Texture>>(&parameter->value()))
            _state.textures[slot] = *texture;
    }
}

// The flush comes before the shader is replaced, while the effect is still the one applied. If
// either side used the effect, both go back to the sprite shader with an identity transform, so no
// pointer to the effect remains in the state and the caller must apply a shader again before
// relying on one.
void GraphicsDevice::forget_effect(const Effect& effect)
{
    forget_sampler_parameters(effect);
    flush_pending_draws();
    AppliedShader& shader = _state.shader;
    if (shader.vertexEffect == &effect || shader.pixelEffect == &effect) apply_sprite_shader(Matrix::Identity());
}

GraphicsDevice& process_graphics_device()
{
    // Made at the first call and deliberately not deleted, so it can still be used by destructors
    // that run at program exit. It starts with the recording backend until set_backend is called.
    static GraphicsDevice* const device = new GraphicsDevice();
    return *device;
}

void GraphicsResource::Dispose()
{
    // The atomic exchange lets just one caller through to release(), even when several threads
    // dispose at once. The flag is set first, so a release() that throws is not tried again.
    if (_disposed.exchange(true)) return;
    release();
}

void GraphicsResource::check_not_disposed() const
{
    if (IsDisposed()) throw InvalidOperationException("Cannot access a disposed object.");
}

}  // namespace fna
