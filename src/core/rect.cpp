/*
 * Packs and unpacks both rectangle types in one field order, x, y, width, height, which the two
 * directions must share to round-trip.
 */
#include "core/rect.h"

#include "core/packed_text.h"

std::string Rect_s::yaml_serialize() const { return utils::pack_to_string(x, y, width, height); }
void Rect_s::yaml_deserialize(std::string_view text) { utils::unpack_from_string(text, x, y, width, height); }

std::string IntRect_s::yaml_serialize() const { return utils::pack_to_string(x, y, width, height); }
void IntRect_s::yaml_deserialize(std::string_view text) { utils::unpack_from_string(text, x, y, width, height); }
