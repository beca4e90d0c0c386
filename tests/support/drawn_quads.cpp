/*
 * Turns recorded draws back into the quads they put on screen. drawn_quads picks the draws of one
 * effect, looks up the recorded command of each and checks its primitive type and indices;
 * add_quads then cuts the vertices into groups of four and joins them with the draw's parameters
 * and states. The checks are EXPECTs, so a wrong layout fails the calling test while the quads are
 * still collected.
 */
#include "support/drawn_quads.h"

#include <gtest/gtest.h>

namespace {

fna::Vector2 on_screen(fna::Vector3 p, const fna::Matrix& m)
{
    // Row-vector convention: the translation sits in M41 and M42, and w comes from the fourth
    // column.
    const float w = p.X * m.M14 + p.Y * m.M24 + p.Z * m.M34 + m.M44;
    return {(p.X * m.M11 + p.Y * m.M21 + p.Z * m.M31 + m.M41) / w, (p.X * m.M12 + p.Y * m.M22 + p.Z * m.M32 + m.M42) / w};
}

fna::Vector4 times(fna::Vector4 a, fna::Vector4 b) { return {a.X * b.X, a.Y * b.Y, a.Z * b.Z, a.W * b.W}; }

template <class V>
void add_quads(std::vector<DrawnQuad>& quads, std::span<const V> vertices, const DrawSnapshot& draw)
{
    const fna::Matrix m = draw.matrix("WorldViewProj");
    // A last group of fewer than four vertices is dropped: with 10 vertices, first takes 0 and 4,
    // then 8 + 4 > 10 ends the loop.
    for (size_t first = 0; first + 4 <= vertices.size(); first += 4) {
        DrawnQuad quad;
        fna::Vector4 tint{1, 1, 1, 1};
        for (size_t k = 0; k < 4; ++k) {
            const V& v = vertices[first + k];
            quad.corners[k] = on_screen(v.Position, m);
            quad.textureCoordinates[k] = v.TextureCoordinate;
            // Vertex types without a Color member skip this at compile time and keep the white
            // tint, which leaves the draw's "Color" unchanged.
            if constexpr (requires { v.Color; }) {
                if (k == 0) tint = v.Color.ToVector4();
                else EXPECT_EQ(v.Color.ToVector4(), tint) << "one colour per quad";
            }
        }
        quad.color = times(draw.vector4("Color"), tint);
        quad.texture = draw.state.textures[0];
        quad.replaceColor = draw.single("ReplaceColor");
        quad.technique = draw.technique;
        quad.blendState = draw.state.blendState;
        quad.samplerState = draw.state.samplerStates[0];
        quads.push_back(quad);
    }
}

}  // namespace

std::vector<DrawnQuad> drawn_quads(const SnapshotBackend& backend, const std::string& shaderPath)
{
    std::vector<DrawnQuad> quads;
    for (const DrawSnapshot& draw : backend.draws) {
        if (draw.effect != shaderPath) continue;
        const fna::RecordedCommand& command = backend.recorder.commands()[draw.command];
        if (command.vertexKind == fna::VertexKind::PositionTexture) {
            EXPECT_EQ(command.primitiveType, fna::PrimitiveType::TriangleStrip);
            add_quads(quads, backend.recorder.vertices_of<fna::VertexPositionTexture>(command), draw);
        } else {
            EXPECT_EQ(command.primitiveType, fna::PrimitiveType::TriangleList);
            const std::span<const uint32_t> indices = backend.recorder.indices_of(command);
            for (size_t i = 0; i < indices.size(); ++i) {
                // Both triangles of a quad share corners 1 and 2. Index 8 belongs to the second
                // quad, so it must be 8 / 6 * 4 + corner[2] = 6.
                constexpr uint32_t corner[6] = {0, 1, 2, 2, 1, 3};
                EXPECT_EQ(indices[i], i / 6 * 4 + corner[i % 6]) << "index " << i;
            }
            add_quads(quads, backend.recorder.vertices_of<fna::VertexPositionColorTexture>(command), draw);
        }
    }
    return quads;
}
