/*
 * Converts Vec4 to and from text, components in x, y, z, w order.
 */
#include "core/vec4.h"

#include "core/packed_text.h"

std::string Vec4::ToString() const { return utils::pack_to_string(x, y, z, w); }
void Vec4::yaml_deserialize(std::string_view text) { utils::unpack_from_string(text, x, y, z, w); }
