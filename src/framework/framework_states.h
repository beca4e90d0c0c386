#pragma once
// The framework's render state objects: how a draw blends into its target
// (BlendState), samples textures (SamplerState), tests depth
// (DepthStencilState) and rasterises (RasterizerState).
//
// A state object is a small record of settings shared by pointer. The device
// and the backends tell states apart by identity (the object, never its
// values), so a draw that reuses the state of the previous draw costs no
// comparison of settings. For that to hold a state is immutable once it has
// been bound to a device: a setter called afterwards raises
// InvalidOperationException. The framework's named states (AlphaBlend,
// LinearClamp, CullNone ...) are created once per process and immutable from
// the start.
//
// serial(): a number no other state object of the process ever had, for the
// backends' caches (an address can be reused after a state is freed).
//
// Threads: creation and setters on any thread while the state is not bound;
// binding and the named states on the main thread (drawing).

#include "core/framework_math.h"

#include <cstdint>
#include <memory>

namespace fna {

enum class Blend : int32_t {
    One,
    Zero,
    SourceColor,
    InverseSourceColor,
    SourceAlpha,
    InverseSourceAlpha,
    DestinationColor,
    InverseDestinationColor,
    DestinationAlpha,
    InverseDestinationAlpha,
    BlendFactor,
    InverseBlendFactor,
    SourceAlphaSaturation,
};

// Min and Max ignore the blend factors (as every device does).
enum class BlendFunction : int32_t { Add, Subtract, ReverseSubtract, Max, Min };

enum class ColorWriteChannels : int32_t { None = 0, Red = 1, Green = 2, Blue = 4, Alpha = 8, All = 15 };

enum class TextureFilter : int32_t { Linear, Point, Anisotropic, LinearMipPoint, PointMipLinear, MinLinearMagPointMipLinear,
                                     MinLinearMagPointMipPoint, MinPointMagLinearMipLinear, MinPointMagLinearMipPoint };

enum class TextureAddressMode : int32_t { Wrap, Clamp, Mirror };

enum class CompareFunction : int32_t { Always, Never, Less, LessEqual, Equal, GreaterEqual, Greater, NotEqual };

enum class CullMode : int32_t { None, CullClockwiseFace, CullCounterClockwiseFace };

enum class FillMode : int32_t { Solid, WireFrame };

// What every state object shares: identity, and immutability once bound.
class GraphicsState {
public:
    GraphicsState();
    GraphicsState(const GraphicsState&) = delete;
    GraphicsState& operator=(const GraphicsState&) = delete;

    uint64_t serial() const { return _serial; }
    bool is_bound() const { return _bound; }
    // Called by the device when the state is first bound; from then on it
    // cannot change.
    void mark_bound() { _bound = true; }

protected:
    // Raises InvalidOperationException once bound.
    void check_mutable() const;

private:
    uint64_t _serial;
    bool _bound = false;
};

class BlendState final : public GraphicsState {
public:
    BlendFunction ColorBlendFunction() const { return _colorBlendFunction; }
    BlendFunction AlphaBlendFunction() const { return _alphaBlendFunction; }
    Blend ColorSourceBlend() const { return _colorSourceBlend; }
    Blend ColorDestinationBlend() const { return _colorDestinationBlend; }
    Blend AlphaSourceBlend() const { return _alphaSourceBlend; }
    Blend AlphaDestinationBlend() const { return _alphaDestinationBlend; }
    fna::ColorWriteChannels ColorWriteChannels() const { return _colorWriteChannels; }
    fna::Color BlendFactor() const { return _blendFactor; }

    void set_ColorBlendFunction(BlendFunction value);
    void set_AlphaBlendFunction(BlendFunction value);
    void set_ColorSourceBlend(Blend value);
    void set_ColorDestinationBlend(Blend value);
    void set_AlphaSourceBlend(Blend value);
    void set_AlphaDestinationBlend(Blend value);
    void set_ColorWriteChannels(fna::ColorWriteChannels value);
    void set_BlendFactor(fna::Color value);

    // Source over destination with premultiplied source (One, InverseSourceAlpha).
    static const std::shared_ptr<BlendState>& AlphaBlend();
    static const std::shared_ptr<BlendState>& Opaque();
    static const std::shared_ptr<BlendState>& Additive();
    static const std::shared_ptr<BlendState>& NonPremultiplied();

    // Defaults: Add, One, Zero for colour and alpha (opaque), all channels, white factor.
    BlendState() = default;

private:
    BlendFunction _colorBlendFunction = BlendFunction::Add;
    BlendFunction _alphaBlendFunction = BlendFunction::Add;
    Blend _colorSourceBlend = Blend::One;
    Blend _colorDestinationBlend = Blend::Zero;
    Blend _alphaSourceBlend = Blend::One;
    Blend _alphaDestinationBlend = Blend::Zero;
    fna::ColorWriteChannels _colorWriteChannels = fna::ColorWriteChannels::All;
    fna::Color _blendFactor = fna::Color::White();
};

class SamplerState final : public GraphicsState {
public:
    TextureFilter Filter() const { return _filter; }
    TextureAddressMode AddressU() const { return _addressU; }
    TextureAddressMode AddressV() const { return _addressV; }
    TextureAddressMode AddressW() const { return _addressW; }
    int32_t MaxAnisotropy() const { return _maxAnisotropy; }
    int32_t MaxMipLevel() const { return _maxMipLevel; }

    void set_Filter(TextureFilter value);
    void set_AddressU(TextureAddressMode value);
    void set_AddressV(TextureAddressMode value);
    void set_AddressW(TextureAddressMode value);
    void set_MaxAnisotropy(int32_t value);
    void set_MaxMipLevel(int32_t value);

    static const std::shared_ptr<SamplerState>& PointClamp();
    static const std::shared_ptr<SamplerState>& PointWrap();
    static const std::shared_ptr<SamplerState>& LinearClamp();
    static const std::shared_ptr<SamplerState>& LinearWrap();
    static const std::shared_ptr<SamplerState>& AnisotropicClamp();
    static const std::shared_ptr<SamplerState>& AnisotropicWrap();

    // Defaults: linear filtering, wrapping on every axis.
    SamplerState() = default;

private:
    TextureFilter _filter = TextureFilter::Linear;
    TextureAddressMode _addressU = TextureAddressMode::Wrap;
    TextureAddressMode _addressV = TextureAddressMode::Wrap;
    TextureAddressMode _addressW = TextureAddressMode::Wrap;
    int32_t _maxAnisotropy = 4;
    int32_t _maxMipLevel = 0;
};

class DepthStencilState final : public GraphicsState {
public:
    bool DepthBufferEnable() const { return _depthBufferEnable; }
    bool DepthBufferWriteEnable() const { return _depthBufferWriteEnable; }
    CompareFunction DepthBufferFunction() const { return _depthBufferFunction; }

    void set_DepthBufferEnable(bool value);
    void set_DepthBufferWriteEnable(bool value);
    void set_DepthBufferFunction(CompareFunction value);

    // Depth test and write (LessEqual).
    static const std::shared_ptr<DepthStencilState>& Default();
    // Depth test without write.
    static const std::shared_ptr<DepthStencilState>& DepthRead();
    // No depth test, no write.
    static const std::shared_ptr<DepthStencilState>& None();

    DepthStencilState() = default;

private:
    bool _depthBufferEnable = true;
    bool _depthBufferWriteEnable = true;
    CompareFunction _depthBufferFunction = CompareFunction::LessEqual;
};

class RasterizerState final : public GraphicsState {
public:
    fna::CullMode CullMode() const { return _cullMode; }
    fna::FillMode FillMode() const { return _fillMode; }
    bool ScissorTestEnable() const { return _scissorTestEnable; }

    void set_CullMode(fna::CullMode value);
    void set_FillMode(fna::FillMode value);
    void set_ScissorTestEnable(bool value);

    static const std::shared_ptr<RasterizerState>& CullNone();
    static const std::shared_ptr<RasterizerState>& CullClockwise();
    static const std::shared_ptr<RasterizerState>& CullCounterClockwise();

    // Defaults: counter-clockwise faces culled, solid, no scissor test.
    RasterizerState() = default;

private:
    fna::CullMode _cullMode = fna::CullMode::CullCounterClockwiseFace;
    fna::FillMode _fillMode = fna::FillMode::Solid;
    bool _scissorTestEnable = false;
};

}  // namespace fna
