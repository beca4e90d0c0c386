/*
 * Appends an entry to the current frame for each clear, draw and copy, with the bound state
 * reduced to raw pointers and plain values. Vertices and indices of the draws share two arrays per
 * frame, where a draw finds its own by offset and count. Presenting swaps the two frames, so those
 * offsets have to be resolved before the next present.
 */
#include "framework/framework_recording_backend.h"

#include "framework/framework_render_target.h"

#include <algorithm>
#include <utility>

namespace fna {

namespace {

void record_state(const DeviceState& state, RecordedState& recorded)
{
    recorded.blendState = state.blendState.get();
    recorded.depthStencilState = state.depthStencilState.get();
    recorded.rasterizerState = state.rasterizerState.get();
    // One bound serves both arrays, as each has textureSlotCount entries.
    for (size_t slot = 0; slot < state.textures.size(); ++slot) {
        recorded.samplerStates[slot] = state.samplerStates[slot].get();
        recorded.textures[slot] = state.textures[slot].get();
    }
    recorded.viewport = state.viewport;
    recorded.scissorRectangle = state.scissorRectangle;
    recorded.renderTarget = state.renderTarget.get();
    recorded.shader = state.shader;
}

}  // namespace

void RecordingBackend::Frame::clear()
{
    commands.clear();
    vertexBytes.clear();
    indices.clear();
}

void RecordingBackend::clear(const DeviceState& state, Vector4 color)
{
    RecordedCommand& command = _current.commands.emplace_back();
    command.kind = RecordedCommand::Kind::clear;
    command.clearColor = color;
    record_state(state, command.state);
}

void RecordingBackend::draw(const DrawCall& call)
{
    RecordedCommand& command = _current.commands.emplace_back();
    command.kind = RecordedCommand::Kind::draw;
    command.primitiveType = call.primitiveType;
    command.primitiveCount = call.primitiveCount;
    command.vertexKind = call.vertexKind;
    command.vertexCount = call.vertexCount;
    command.indexCount = static_cast<int32_t>(call.indices.size());
    record_state(*call.state, command.state);
    ++_drawCount;
    // The counts are already recorded by now; only the offsets stay 0.
    if (!_keepVertices) return;
    // Taken before the appends, so they mark where this draw's data starts: with 96 bytes and 6
    // indices stored, it gets 96 and 6.
    command.vertexByteOffset = _current.vertexBytes.size();
    command.indexOffset = _current.indices.size();
    _current.vertexBytes.insert(_current.vertexBytes.end(), call.vertices.begin(), call.vertices.end());
    _current.indices.insert(_current.indices.end(), call.indices.begin(), call.indices.end());
}

void RecordingBackend::copy(const RenderTarget2D& source, const RenderTarget2D* destination, int32_t x, int32_t y)
{
    RecordedCommand& command = _current.commands.emplace_back();
    command.kind = RecordedCommand::Kind::copy;
    command.state.textures[0] = &source;
    command.state.renderTarget = destination;
    command.copyX = x;
    command.copyY = y;
}

void RecordingBackend::present()
{
    // Swapping first keeps the finished frame; clearing first would erase it. The older frame's
    // vectors become the current ones and keep their capacity when emptied.
    std::swap(_current, _presented);
    _current.clear();
    ++_presentedFrames;
}

void RecordingBackend::read_back_buffer(int32_t, int32_t, std::span<Color> pixels)
{
    std::fill(pixels.begin(), pixels.end(), Color::Transparent());
}

void RecordingBackend::read_render_target(const RenderTarget2D& target, std::span<std::byte> bytes)
{
    // Copies the whole stored level, so bytes must be at least that long.
    const std::span<const uint8_t> stored = target.level_bytes(0);
    std::copy(stored.begin(), stored.end(), reinterpret_cast<uint8_t*>(bytes.data()));
}

}  // namespace fna
