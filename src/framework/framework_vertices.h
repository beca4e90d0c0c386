#pragma once
// The framework's vertex layouts and primitive kinds. Each vertex type is a
// packed record whose bytes go to the device as they are: position (three
// floats), then colour (four bytes R, G, B, A) and/or texture coordinates (two
// floats), in the order of the type's name. VertexKind names the layout for
// the backends; vertex_kind_of<T> gives it for a vertex type.
//
// Plain values. Any thread.

#include "core/framework_math.h"

#include <cstdint>

namespace fna {

enum class VertexKind : int32_t { PositionColor, PositionTexture, PositionColorTexture };

struct VertexPositionColor {
    Vector3 Position;
    fna::Color Color;
};

struct VertexPositionTexture {
    Vector3 Position;
    Vector2 TextureCoordinate;
};

struct VertexPositionColorTexture {
    Vector3 Position;
    fna::Color Color;
    Vector2 TextureCoordinate;
};

static_assert(sizeof(VertexPositionColor) == 16);
static_assert(sizeof(VertexPositionTexture) == 20);
static_assert(sizeof(VertexPositionColorTexture) == 24);

template <class T>
struct VertexKindOf;
template <>
struct VertexKindOf<VertexPositionColor> {
    static constexpr VertexKind value = VertexKind::PositionColor;
};
template <>
struct VertexKindOf<VertexPositionTexture> {
    static constexpr VertexKind value = VertexKind::PositionTexture;
};
template <>
struct VertexKindOf<VertexPositionColorTexture> {
    static constexpr VertexKind value = VertexKind::PositionColorTexture;
};
template <class T>
inline constexpr VertexKind vertex_kind_of = VertexKindOf<T>::value;

// Bytes of one vertex of the kind.
int32_t vertex_stride(VertexKind kind);

enum class PrimitiveType : int32_t { TriangleList, TriangleStrip, LineList, LineStrip };

// Vertices (or indices) that primitiveCount primitives of the type use.
int32_t vertex_count_of(PrimitiveType type, int32_t primitiveCount);

}  // namespace fna
