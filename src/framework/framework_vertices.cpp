/*
 * Turns vertex kinds into byte strides and primitive counts into vertex counts.
 */
#include "framework/framework_vertices.h"

#include "core/exceptions.h"

namespace fna {

int32_t vertex_stride(VertexKind kind)
{
    switch (kind) {
    case VertexKind::PositionColor: return sizeof(VertexPositionColor);
    case VertexKind::PositionTexture: return sizeof(VertexPositionTexture);
    case VertexKind::PositionColorTexture: return sizeof(VertexPositionColorTexture);
    }
    throw ArgumentOutOfRangeException("kind");
}

int32_t vertex_count_of(PrimitiveType type, int32_t primitiveCount)
{
    // Nothing to draw gives 0 before the type is looked at, so an unknown type raises only with a
    // positive count.
    if (primitiveCount <= 0) return 0;
    switch (type) {
    case PrimitiveType::TriangleList: return primitiveCount * 3;
    // Neighbours in a strip share vertices: 4 triangles take 6 here, but 12 as a list.
    case PrimitiveType::TriangleStrip: return primitiveCount + 2;
    case PrimitiveType::LineList: return primitiveCount * 2;
    case PrimitiveType::LineStrip: return primitiveCount + 1;
    }
    throw ArgumentOutOfRangeException("primitiveType");
}

}  // namespace fna
