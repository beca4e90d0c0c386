/*
 * Implements the blend, sampler, depth-stencil and rasterizer state objects that describe how
 * drawing is set up. Constructing a state gives it a serial from one shared counter, and its
 * setters refuse changes once it is marked bound. The ready-made states are built on first request
 * by small helpers that go through named, which configures a state and then marks it bound. Later
 * requests return the same shared object, so callers share one instance per preset.
 */
#include "framework/framework_states.h"

#include "core/exceptions.h"

#include <atomic>

namespace fna {

namespace {

// Atomic, so states constructed on different threads still get distinct serials. The constant
// initializer is in place before any dynamic initialization, so a preset may be requested from
// another file's static initializer.
std::atomic<uint64_t> nextSerial{1};

// A named state: configured once, then immutable for the life of the process.
template <class State, class Configure>
std::shared_ptr<State> named(Configure configure)
{
    auto state = std::make_shared<State>();
    // Configuring has to come before mark_bound, since the setters used here go through
    // check_mutable.
    configure(*state);
    state->mark_bound();
    return state;
}

std::shared_ptr<BlendState> blend(Blend source, Blend destination)
{
    // Colour and alpha get the same pair of factors; the blend functions, write channels and blend
    // factor keep the defaults of a new state.
    return named<BlendState>([&](BlendState& s) {
        s.set_ColorSourceBlend(source);
        s.set_AlphaSourceBlend(source);
        s.set_ColorDestinationBlend(destination);
        s.set_AlphaDestinationBlend(destination);
    });
}

std::shared_ptr<SamplerState> sampler(TextureFilter filter, TextureAddressMode address)
{
    // All three axes share one address mode, while anisotropy and mip level stay at their
    // defaults.
    return named<SamplerState>([&](SamplerState& s) {
        s.set_Filter(filter);
        s.set_AddressU(address);
        s.set_AddressV(address);
        s.set_AddressW(address);
    });
}

std::shared_ptr<DepthStencilState> depth(bool enable, bool write)
{
    // The comparison function is left at its default, so the presets differ in the two flags
    // alone.
    return named<DepthStencilState>([&](DepthStencilState& s) {
        s.set_DepthBufferEnable(enable);
        s.set_DepthBufferWriteEnable(write);
    });
}

std::shared_ptr<RasterizerState> culling(CullMode mode)
{
    return named<RasterizerState>([&](RasterizerState& s) { s.set_CullMode(mode); });
}

}  // namespace

// fetch_add returns the value before the increment, so the first state gets 1. The serial
// identifies the object, not its settings: two states built alike have different serials.
GraphicsState::GraphicsState() : _serial(nextSerial.fetch_add(1)) {}

void GraphicsState::check_mutable() const
{
    if (_bound) throw InvalidOperationException("You cannot modify a state object after it has been bound to the GraphicsDevice!");
}

// Defines one setter per use. The check runs before the assignment, so a refused change leaves the
// member as it was.
#define KEX_STATE_SETTER(Class, Name, Type, member) \
    void Class::set_##Name(Type value)              \
    {                                               \
        check_mutable();                            \
        member = value;                             \
    }

// Parameter types are looked up in the scope of the class, so the fna:: prefix picks the
// namespace's type even where a member has the same name.
KEX_STATE_SETTER(BlendState, ColorBlendFunction, BlendFunction, _colorBlendFunction)
KEX_STATE_SETTER(BlendState, AlphaBlendFunction, BlendFunction, _alphaBlendFunction)
KEX_STATE_SETTER(BlendState, ColorSourceBlend, Blend, _colorSourceBlend)
KEX_STATE_SETTER(BlendState, ColorDestinationBlend, Blend, _colorDestinationBlend)
KEX_STATE_SETTER(BlendState, AlphaSourceBlend, Blend, _alphaSourceBlend)
KEX_STATE_SETTER(BlendState, AlphaDestinationBlend, Blend, _alphaDestinationBlend)
KEX_STATE_SETTER(BlendState, ColorWriteChannels, fna::ColorWriteChannels, _colorWriteChannels)
KEX_STATE_SETTER(BlendState, BlendFactor, fna::Color, _blendFactor)
KEX_STATE_SETTER(SamplerState, Filter, TextureFilter, _filter)
KEX_STATE_SETTER(SamplerState, AddressU, TextureAddressMode, _addressU)
KEX_STATE_SETTER(SamplerState, AddressV, TextureAddressMode, _addressV)
KEX_STATE_SETTER(SamplerState, AddressW, TextureAddressMode, _addressW)
KEX_STATE_SETTER(SamplerState, MaxAnisotropy, int32_t, _maxAnisotropy)
KEX_STATE_SETTER(SamplerState, MaxMipLevel, int32_t, _maxMipLevel)
KEX_STATE_SETTER(DepthStencilState, DepthBufferEnable, bool, _depthBufferEnable)
KEX_STATE_SETTER(DepthStencilState, DepthBufferWriteEnable, bool, _depthBufferWriteEnable)
KEX_STATE_SETTER(DepthStencilState, DepthBufferFunction, CompareFunction, _depthBufferFunction)
KEX_STATE_SETTER(RasterizerState, CullMode, fna::CullMode, _cullMode)
KEX_STATE_SETTER(RasterizerState, FillMode, fna::FillMode, _fillMode)
KEX_STATE_SETTER(RasterizerState, ScissorTestEnable, bool, _scissorTestEnable)

#undef KEX_STATE_SETTER

const std::shared_ptr<BlendState>& BlendState::AlphaBlend()
{
    // Expects colour already multiplied by alpha. With an adding blend function, source 0.25 at
    // alpha 0.25 over 0.8 gives 0.25 + 0.8 * 0.75 = 0.85. The local static is initialized once,
    // even when threads race for the first call.
    static const auto state = blend(Blend::One, Blend::InverseSourceAlpha);
    return state;
}

const std::shared_ptr<BlendState>& BlendState::Opaque()
{
    // The destination is multiplied by zero, so the source replaces it whatever its alpha.
    static const auto state = blend(Blend::One, Blend::Zero);
    return state;
}

const std::shared_ptr<BlendState>& BlendState::Additive()
{
    // The destination is kept whole and the source is scaled by its alpha: when adding, 0.5 at
    // alpha 0.4 over 0.3 gives 0.2 + 0.3 = 0.5.
    static const auto state = blend(Blend::SourceAlpha, Blend::One);
    return state;
}

const std::shared_ptr<BlendState>& BlendState::NonPremultiplied()
{
    // For colour not yet multiplied by alpha. The alpha channel uses the same factors, so when
    // adding, alpha 0.5 over 1 leaves 0.25 + 0.5 = 0.75.
    static const auto state = blend(Blend::SourceAlpha, Blend::InverseSourceAlpha);
    return state;
}

const std::shared_ptr<SamplerState>& SamplerState::PointClamp()
{
    // Clamping holds coordinates outside 0 to 1 at the edge texels.
    static const auto state = sampler(TextureFilter::Point, TextureAddressMode::Clamp);
    return state;
}

const std::shared_ptr<SamplerState>& SamplerState::PointWrap()
{
    // Wrapping repeats the texture: coordinate 1.25 samples where 0.25 does.
    static const auto state = sampler(TextureFilter::Point, TextureAddressMode::Wrap);
    return state;
}

const std::shared_ptr<SamplerState>& SamplerState::LinearClamp()
{
    static const auto state = sampler(TextureFilter::Linear, TextureAddressMode::Clamp);
    return state;
}

const std::shared_ptr<SamplerState>& SamplerState::LinearWrap()
{
    static const auto state = sampler(TextureFilter::Linear, TextureAddressMode::Wrap);
    return state;
}

const std::shared_ptr<SamplerState>& SamplerState::AnisotropicClamp()
{
    static const auto state = sampler(TextureFilter::Anisotropic, TextureAddressMode::Clamp);
    return state;
}

const std::shared_ptr<SamplerState>& SamplerState::AnisotropicWrap()
{
    static const auto state = sampler(TextureFilter::Anisotropic, TextureAddressMode::Wrap);
    return state;
}

const std::shared_ptr<DepthStencilState>& DepthStencilState::Default()
{
    static const auto state = depth(true, true);
    return state;
}

const std::shared_ptr<DepthStencilState>& DepthStencilState::DepthRead()
{
    // Pixels are tested against the stored depth but leave it unchanged, so what is drawn this way
    // does not hide later draws.
    static const auto state = depth(true, false);
    return state;
}

const std::shared_ptr<DepthStencilState>& DepthStencilState::None()
{
    static const auto state = depth(false, false);
    return state;
}

const std::shared_ptr<RasterizerState>& RasterizerState::CullNone()
{
    static const auto state = culling(CullMode::None);
    return state;
}

const std::shared_ptr<RasterizerState>& RasterizerState::CullClockwise()
{
    // The mode names the winding that is discarded: here counterclockwise triangles remain
    // visible.
    static const auto state = culling(CullMode::CullClockwiseFace);
    return state;
}

const std::shared_ptr<RasterizerState>& RasterizerState::CullCounterClockwise()
{
    static const auto state = culling(CullMode::CullCounterClockwiseFace);
    return state;
}

}  // namespace fna
