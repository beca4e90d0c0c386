/*
 * Stores vertices as raw bytes, sized once from the vertex kind's stride. Writes and reads are
 * given in vertices, checked against the fixed count, and only then turned into byte offsets.
 */
#include "framework/framework_vertex_buffer.h"

#include "core/exceptions.h"

namespace fna {

VertexBuffer::VertexBuffer(fna::GraphicsDevice& device, VertexKind kind, int32_t vertexCount, fna::BufferUsage usage)
    : GraphicsResource(device), _kind(kind), _vertexCount(vertexCount), _usage(usage)
{
    // Checked before the cast below, which would turn a negative count into a huge size.
    if (vertexCount <= 0) throw ArgumentOutOfRangeException("vertexCount");
    _bytes.resize(static_cast<size_t>(vertexCount) * static_cast<size_t>(vertex_stride(kind)));
}

void VertexBuffer::write(VertexKind kind, int32_t offset, std::span<const std::byte> data, int32_t count)
{
    check_not_disposed();
    if (kind != _kind) throw ArgumentException("The vertices are not of the buffer's vertex kind.", "data");
    if (offset < 0 || count > _vertexCount - offset)
        throw ArgumentException("The vertices do not fit in the buffer.", "data");
    // The length comes from data, the check above from count; SetData takes both from the same
    // span, so they agree.
    std::memcpy(_bytes.data() + static_cast<size_t>(offset) * static_cast<size_t>(vertex_stride(_kind)), data.data(),
                data.size());
}

std::span<const std::byte> VertexBuffer::bytes(int32_t first, int32_t count) const
{
    check_not_disposed();
    if (first < 0 || count < 0 || count > _vertexCount - first)
        throw ArgumentOutOfRangeException("The vertices drawn run past the end of the vertex buffer.");
    const size_t stride = static_cast<size_t>(vertex_stride(_kind));
    // A view, not a copy, so it ends with release. With a stride of 16, bytes(2, 3) starts at byte
    // 32 and is 48 long.
    return std::span<const std::byte>(_bytes).subspan(static_cast<size_t>(first) * stride, static_cast<size_t>(count) * stride);
}

void VertexBuffer::release()
{
    _bytes.clear();
    _bytes.shrink_to_fit();
}

}  // namespace fna
