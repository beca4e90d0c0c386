#pragma once
// The labels the level editor's tree shows for level objects: the type's
// short name and id, the object's own name in quotes, then a hint (a
// spawner's data, by the last segment of its path): `chr(0) "boss" thug`.
// A group shows its own Name. Pure functions of the object; any thread.

#include "core/string.h"
#include "schema/level_object.h"

#include <string>

namespace level_object_names {

// "chr", "dst", "haz", "pik", "bal", "act" for the spawners, else the kind's name.
std::string type_name_for_level_tree(const LevelObject& object);
// The last "/"-separated segment of a spawner's main data path ("" when
// unset); none for other kinds.
String extra_info_for_level_tree(const LevelObject& object);
String get_Name(const LevelObject& object);

}  // namespace level_object_names
