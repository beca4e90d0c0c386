/*
 * Converts Vec3 to and from text, components in x, y, z order.
 */
#include "core/vec3.h"

#include "core/packed_text.h"

std::string Vec3::ToString() const { return utils::pack_to_string(x, y, z); }
void Vec3::yaml_deserialize(std::string_view text) { utils::unpack_from_string(text, x, y, z); }
