#pragma once
// Vertex buffers: vertices kept on the device for DrawPrimitives.
// VertexBuffer holds a fixed count of vertices of one kind; SetData replaces
// a run of them. DynamicVertexBuffer is the kind the program rewrites every
// draw (the shared sprite quad); Discard and NoOverwrite are accepted and mean
// nothing more here, since a backend reads the vertices at each draw.
//
// The vertices live in memory; a backend copies what a draw uses. Writing
// past the end or with vertices of another kind raises ArgumentException.
// Threads: main thread.

#include "framework/framework_graphics_device.h"
#include "framework/framework_vertices.h"

#include <cstddef>
#include <cstring>
#include <span>
#include <vector>

namespace fna {

enum class BufferUsage : int32_t { None, WriteOnly };
enum class SetDataOptions : int32_t { None, Discard, NoOverwrite };

class VertexBuffer : public GraphicsResource {
public:
    VertexBuffer(fna::GraphicsDevice& device, VertexKind kind, int32_t vertexCount, fna::BufferUsage usage);

    VertexKind kind() const { return _kind; }
    int32_t VertexCount() const { return _vertexCount; }
    fna::BufferUsage BufferUsage() const { return _usage; }

    template <class V>
    void SetData(std::span<const V> data)
    {
        SetData(0, data);
    }
    // Writes the vertices from vertex index `offset` on.
    template <class V>
    void SetData(int32_t offset, std::span<const V> data)
    {
        write(vertex_kind_of<V>, offset, std::as_bytes(data), static_cast<int32_t>(data.size()));
    }

    // The vertices [first, first + count) as bytes.
    std::span<const std::byte> bytes(int32_t first, int32_t count) const;

private:
    void write(VertexKind kind, int32_t offset, std::span<const std::byte> data, int32_t count);
    void release() override;

    VertexKind _kind;
    int32_t _vertexCount;
    fna::BufferUsage _usage;
    std::vector<std::byte> _bytes;
};

class DynamicVertexBuffer final : public VertexBuffer {
public:
    using VertexBuffer::VertexBuffer;
    using VertexBuffer::SetData;

    template <class V>
    void SetData(int32_t offset, std::span<const V> data, SetDataOptions)
    {
        VertexBuffer::SetData(offset, data);
    }
};

}  // namespace fna
