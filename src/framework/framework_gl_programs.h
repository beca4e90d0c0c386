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

// The program of held sprite runs (the backend's draws that join into one):
// the sprite batch's transform ("MatrixTransform"), over `units` texture
// units, each vertex naming how its quad is coloured. Attributes past the
// three above: location 3 "Unit" (vec2: the slot the quad's texture is in,
// its kind), 4 "Look" (vec3: a skew fill's Min, Max and Skew), 5 "Clip"
// (vec4: the pixels kept, left, top, right and bottom edges, right and
// bottom excluded, in the framework's rows counted from the top, turned
// into GL's by the uniform "kexClipRows": row = x + y * gl_FragCoord.y).
// Kinds: sprite (the texel times the vertex colour), text (the vertex
// colour times the texel's coverage: the text program over a white
// pattern) and skewFill (as the program of that name).
enum class HeldKind : int32_t { sprite, text, skewFill };
std::string held_sprites_vertex_source();
std::string held_sprites_pixel_source(int32_t units);

}  // namespace fna::gl_programs
