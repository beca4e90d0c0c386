#pragma once
// What the graphics device hands to whatever draws: the backend interface.
//
// The device keeps the framework's state and checks the framework's rules;
// a backend turns a clear or a draw, with the state bound at that moment,
// or a copy between targets, into work on a graphics API (framework_gl_backend.h) or into a record
// (framework_recording_backend.h). A backend uploads textures it has not
// seen, or whose content changed since (Texture::content_version), when a
// draw first uses them or when asked beforehand (prepare_texture), and is
// told when a texture goes away.
//
// Every call comes from the device's thread (the main thread). A call may
// raise: drawing with an effect the backend cannot run raises
// NotSupportedException naming the effect.

#include "framework/framework_graphics_device.h"

#include <cstddef>
#include <span>
#include <string>

namespace fna {

class Texture;
class RenderTarget2D;

struct DrawCall {
    PrimitiveType primitiveType = PrimitiveType::TriangleList;
    int32_t primitiveCount = 0;
    VertexKind vertexKind = VertexKind::PositionColorTexture;
    std::span<const std::byte> vertices;  // vertexCount vertices of the kind
    int32_t vertexCount = 0;
    std::span<const uint32_t> indices;    // empty: the vertices in order
    const DeviceState* state = nullptr;
};

class GraphicsBackend {
public:
    virtual ~GraphicsBackend() = default;

    // "Recording" or "OpenGL".
    virtual std::string name() const = 0;
    // What draws: the GL renderer string, or "none".
    virtual std::string renderer() const = 0;

    virtual void clear(const DeviceState& state, Vector4 color) = 0;
    virtual void draw(const DrawCall& call) = 0;
    // Copies `source` texel for texel onto `destination` (none: the back
    // buffer) with its top left at (x, y), whatever the scissor: the picture
    // the sprite batch gives drawing it there at its own size, opaque and
    // unshaded, without shading a pixel. The caller draws what is pending
    // first (flush_pending_draws).
    virtual void copy(const RenderTarget2D& source, const RenderTarget2D* destination, int32_t x, int32_t y) = 0;
    virtual void present() = 0;

    // Pixels of the back buffer (top row first) or of a render target
    // (level 0, rows top first, in the target's format).
    virtual void read_back_buffer(int32_t width, int32_t height, std::span<Color> pixels) = 0;
    virtual void read_render_target(const RenderTarget2D& target, std::span<std::byte> bytes) = 0;

    // The texture's device memory can go (disposed or destroyed).
    virtual void texture_released(const Texture& texture) = 0;
    // Uploads the texture now, as its first draw would: the asset cache does
    // it as a texture loads, so that a stage's first frame finds its textures
    // on the device. A backend without device copies does nothing.
    virtual void prepare_texture(const Texture& /*texture*/) {}

    // The back buffer has a new size (the window was created or resized).
    virtual void back_buffer_resized(int32_t /*width*/, int32_t /*height*/) {}
};

}  // namespace fna
