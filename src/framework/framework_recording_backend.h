#pragma once
// The recording backend: draws nothing and writes down every clear and draw
// with the state bound at that moment, the vertices and indices included,
// and every copy between targets.
// Tests read what a frame drew; the program runs on it when no window can be
// opened (headless runs, tools).
//
// commands() holds what happened since the last present; present() keeps
// that frame as presented_commands() and starts an empty one. Both frames
// keep their storage, so a steady frame records without allocating. A
// backend made without keepVertices records every command but not its
// vertices and indices (the headless program, which reads no vertices back). Reading
// pixels back gives transparent black for the back buffer and the bytes last
// stored with SetData for a render target: nothing is rasterised.
//
// Threads: the device's (main) thread.

#include "framework/framework_backend.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace fna {

// The state a command ran with, by identity: the recorder names the objects,
// it does not keep them alive (compare the pointers while they live).
struct RecordedState {
    const fna::BlendState* blendState = nullptr;
    const fna::DepthStencilState* depthStencilState = nullptr;
    const fna::RasterizerState* rasterizerState = nullptr;
    std::array<const fna::SamplerState*, textureSlotCount> samplerStates{};
    std::array<const fna::Texture*, textureSlotCount> textures{};
    fna::Viewport viewport;
    Rectangle scissorRectangle;
    const RenderTarget2D* renderTarget = nullptr;  // null: the back buffer
    AppliedShader shader;
};

struct RecordedCommand {
    enum class Kind { clear, draw, copy };
    Kind kind = Kind::clear;
    Vector4 clearColor;                 // clear
    // copy: the source is state.textures[0], the destination
    // state.renderTarget; the rest of the state is left empty.
    int32_t copyX = 0, copyY = 0;
    PrimitiveType primitiveType = PrimitiveType::TriangleList;  // draw
    int32_t primitiveCount = 0;
    VertexKind vertexKind = VertexKind::PositionColorTexture;
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
    RecordedState state;                // as bound when the command ran
    size_t vertexByteOffset = 0;        // into the frame's vertex bytes
    size_t indexOffset = 0;             // into the frame's indices
};

class RecordingBackend final : public GraphicsBackend {
public:
    struct Frame {
        std::vector<RecordedCommand> commands;
        std::vector<std::byte> vertexBytes;
        std::vector<uint32_t> indices;
        void clear();
    };

    explicit RecordingBackend(bool keepVertices = true) : _keepVertices(keepVertices) {}

    std::string name() const override { return "Recording"; }
    std::string renderer() const override { return "none"; }

    void clear(const DeviceState& state, Vector4 color) override;
    void draw(const DrawCall& call) override;
    void copy(const RenderTarget2D& source, const RenderTarget2D* destination, int32_t x, int32_t y) override;
    void present() override;
    void read_back_buffer(int32_t width, int32_t height, std::span<Color> pixels) override;
    void read_render_target(const RenderTarget2D& target, std::span<std::byte> bytes) override;
    void texture_released(const Texture&) override {}

    const std::vector<RecordedCommand>& commands() const { return _current.commands; }
    const std::vector<RecordedCommand>& presented_commands() const { return _presented.commands; }
    int64_t presented_frame_count() const { return _presentedFrames; }
    int64_t draw_count() const { return _drawCount; }

    // The vertices and indices of a command of the current frame (V must be
    // the command's vertex kind; empty without keepVertices).
    template <class V>
    std::span<const V> vertices_of(const RecordedCommand& command) const
    {
        if (!_keepVertices) return {};
        return {reinterpret_cast<const V*>(_current.vertexBytes.data() + command.vertexByteOffset),
                static_cast<size_t>(command.vertexCount)};
    }
    std::span<const uint32_t> indices_of(const RecordedCommand& command) const
    {
        if (!_keepVertices) return {};
        return std::span<const uint32_t>(_current.indices).subspan(command.indexOffset, static_cast<size_t>(command.indexCount));
    }

private:
    bool _keepVertices;
    Frame _current;
    Frame _presented;
    int64_t _presentedFrames = 0;
    int64_t _drawCount = 0;
};

}  // namespace fna
