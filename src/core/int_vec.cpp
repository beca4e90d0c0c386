/*
 * Writes integer vectors as text and reads them back, passing the components in the same order
 * both ways.
 */
#include "core/int_vec.h"

#include "core/packed_text.h"


std::string IntVec2::ToString() const { return utils::pack_to_string(x, y); }
void IntVec2::yaml_deserialize(std::string_view text) { utils::unpack_from_string(text, x, y); }

std::string IntVec3::ToString() const { return utils::pack_to_string(x, y, z); }
void IntVec3::yaml_deserialize(std::string_view text) { utils::unpack_from_string(text, x, y, z); }
