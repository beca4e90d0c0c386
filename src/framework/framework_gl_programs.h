#pragma once
// The GLSL sources of the OpenGL backend's programs (GLSL 3.30 core), one
// vertex shader per VertexProgram and one fragment shader per PixelProgram
// (framework_shader_layout.h).
//
// Conventions every source keeps, which the backend relies on:
// - attributes: location 0 "Position" (vec3), 1 "VertexColor" (vec4), 2
//   "TextureCoordinate" (vec2); a vertex without colour reads white;
// - matrices are uploaded as the framework stores them (M11, M12 ... M44)
//   without transposing, so `M * v` in GLSL is the framework's row vector
//   times M;
// - "kexFlipY" (1 or -1) mirrors clip-space y when drawing into a render
//   target, whose rows are stored top first;
// - samplers are "kexSlot0" ... "kexSlot3", bound to the device's texture
//   slots of the same numbers;
// - every other uniform is named after the effect parameter it shows.
//
// Pure functions of their arguments. Any thread.

#include "framework/framework_shader_layout.h"

#include <string>
#include <string_view>

namespace fna::gl_programs {

std::string vertex_source(VertexProgram program);
// colorParameter: the uniform the *TimesColor programs multiply by;
// paletteSlot: the slot the palette programs look colours up in.
std::string pixel_source(PixelProgram program, std::string_view colorParameter, int32_t paletteSlot);

// The sprite batch's own program (texture times vertex colour, placed by
// MatrixTransform) over up to four textures at once: a vertex's "Unit"
// (location 3, a float 0 to 3) names the slot its quad samples, so that
// sprites of several textures go out as one draw.
std::string sprites_over_units_vertex_source();
std::string sprites_over_units_pixel_source();

}  // namespace fna::gl_programs
