#pragma once
// The quads drawn through one shader, in draw order, as the device places
// them, whether each came in a draw of its own (the shader's matrix and
// colour) or in a run of many (vertices placed and tinted one by one): each
// corner carried through the draw's "WorldViewProj" to the screen (x / w,
// y / w), the shader's "Color" times the vertex colour, and the draw's
// texture, replace amount, technique and blend and sampler states. Draws of
// four strip vertices or of indexed triangle lists of four-vertex quads.

#include "support/sprite_draw_fixture.h"

#include <array>
#include <string>
#include <vector>

struct DrawnQuad {
    std::array<fna::Vector2, 4> corners;
    std::array<fna::Vector2, 4> textureCoordinates;
    fna::Vector4 color;
    const fna::Texture* texture = nullptr;
    float replaceColor = 0;
    int32_t technique = -1;
    const fna::BlendState* blendState = nullptr;
    const fna::SamplerState* samplerState = nullptr;
};

std::vector<DrawnQuad> drawn_quads(const SnapshotBackend& backend, const std::string& shaderPath);
