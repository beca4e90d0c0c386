#pragma once
// The OpenGL backend: draws the device's clears and draws with an OpenGL 3.3
// core context (functions loaded through libepoxy). The context must be
// current on the calling thread for the backend's whole life; the window
// that made it (framework_sdl_platform.h) creates the backend and shows the
// back buffer through the `swap` callable.
//
// What it does with the framework's state:
// - Textures are uploaded on first use and again after their content
//   changed; surface formats Color, Alpha8, Bgr565, Bgra5551, Bgra4444 and
//   (with the S3TC extension) Dxt1, Dxt3, Dxt5 can be drawn, others raise
//   NotSupportedException. A slot a shader samples with no texture in it
//   reads opaque white.
// - Render targets get a texture and a framebuffer (and a depth buffer when
//   their depth format asks for one). Targets hold their rows top first like
//   every texture, so drawing into a target flips clip-space y; the back
//   buffer is drawn the right way up and read back top row first.
// - Each pass runs a GLSL program of our own made for its vertex and pixel
//   programs (framework_shader_layout.h); its uniforms take the effect
//   parameters of the same names (the sprite batch's transform for
//   "MatrixTransform"), and a parameter never set reads its neutral value
//   (identity, white, Gamma 1, FadeAmount 0).
// - Every program a known effect can run is linked and drawn once when the
//   backend is made (into a one-pixel target and the back buffer, which is
//   then cleared), so that the driver's compile does not land in a frame.
// - Clear fills the whole target whatever the viewport and scissor.
// - A draw changes only what GL holds otherwise: textures and samplers of
//   the units its program samples, uniforms whose values changed (a
//   program keeps its own), program, framebuffer, viewport, scissor and
//   culling when they differ. Vertices and indices are streamed one draw
//   after another into one buffer each, renewed only when full.
// - The sprite batch's quads (indexed triangle lists of coloured, textured
//   vertices) drawn by its own shader, by the text program over a white
//   pattern (or none) and by the skew fill are held back while the next
//   ones share their blend and depth states, culling and fill mode,
//   target, viewport and transform, and at most four textures (each with
//   one sampler, at one content; a texture sampled two ways takes two):
//   they go out as one draw over as many texture units at the next draw
//   that cannot join, clear, present, read-back, texture released or
//   window change. Each quad keeps its own program's colours and its own
//   scissor (the program discards what lies outside it), and the draw
//   keeps the quads in order, so the picture is the one drawn draw by draw.
//   Sprites of one texture and one scissor only go out with the sprite
//   batch's own program. With `holdsDraws` off, every draw goes out by
//   itself with its own program: the picture stays the same, the setting
//   is there to show it.
// - counters() tells what the backend has asked of GL since it was made
//   (an increment per call counted), so a benchmark can read a frame's cost.
// - draw_combinations() records each distinct state combination as a draw
//   first meets it (framework_draw_combinations.h): the driver compiles
//   each at its first draw, so the record tells which frames did.
//
// The window changes GL's state itself only when it changes its mode, which
// back_buffer_resized follows: the backend forgets then what it held bound.
//
// Errors: a context below 3.3 or a program that does not compile raises
// Exception with GL's log. Threads: the context's thread only.

#include "framework/framework_backend.h"

#include <functional>
#include <memory>
#include <string>

namespace fna {

class DrawCombinations;

// GL calls made since the backend was made, by kind.
struct GlCounters {
    int64_t draws = 0;           // draw calls: glDrawArrays and glDrawElementsBaseVertex
    int64_t textureBinds = 0;    // textures bound to a draw's units
    int64_t programChanges = 0;  // a draw's program made current in place of another
    int64_t uniformSets = 0;     // glUniform* calls
    int64_t bufferUploads = 0;   // vertex or index data sent
    int64_t textureUploads = 0;  // a texture's whole content sent (its first use, or all of it stored anew)
};

class GlBackend final : public GraphicsBackend {
public:
    // backBufferHeight: the default framebuffer's height in pixels, to turn
    // the framework's top-left viewports into GL's bottom-left ones.
    GlBackend(std::function<void()> swap, int32_t backBufferHeight);
    ~GlBackend() override;

    std::string name() const override { return "OpenGL"; }
    std::string renderer() const override;

    void clear(const DeviceState& state, Vector4 color) override;
    void draw(const DrawCall& call) override;
    // A framebuffer blit, flipped into the back buffer (whose rows run
    // bottom up, the targets' top down).
    void copy(const RenderTarget2D& source, const RenderTarget2D* destination, int32_t x, int32_t y) override;
    void present() override;
    void read_back_buffer(int32_t width, int32_t height, std::span<Color> pixels) override;
    void read_render_target(const RenderTarget2D& target, std::span<std::byte> bytes) override;
    void texture_released(const Texture& texture) override;
    // The window changed the default framebuffer (and GL's state with it).
    void back_buffer_resized(int32_t, int32_t height) override;

    void prepare_texture(const Texture& texture) override;

    const GlCounters& counters() const;
    // Every state combination the draws have met (framework_draw_combinations.h).
    const DrawCombinations& draw_combinations() const;

    // Off: every draw goes out by itself (the picture held draws must keep).
    bool holdsDraws = true;

private:
    // Draws the sprite draws held back, if any.
    void draw_held_sprites();

    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::function<void()> _swap;
    int32_t _backBufferHeight;
};

}  // namespace fna
