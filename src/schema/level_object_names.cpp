/*
 * Builds the one-line text that names a level object in a tree view. A group answers with its own
 * name; another object gets a label joined from a short kind tag, its id, its name and the last
 * part of its asset's path. Nothing is stored: each call reads the object afresh.
 */
#include "schema/level_object_names.h"

#include <string_view>

namespace level_object_names {
namespace {

using L = LevelObject;

// A path without a slash comes back whole, and one ending in a slash gives an empty string:
// "a/b/thug" gives "thug".
String last_segment(const String& path)
{
    const std::string_view text = path.view_or_empty();
    const size_t slash = text.rfind('/');
    return String(slash == std::string_view::npos ? text : text.substr(slash + 1));
}

// Empty text counts as blank too, since the search then also finds no other character.
bool is_blank(const String& text)
{
    return text.view_or_empty().find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

// The kinds are final classes, so at most one cast succeeds and their order is free. A kind not
// tested here falls through to "Group".
std::string type_name_for_level_tree(const LevelObject& o)
{
    if (dynamic_cast<const L::CharacterSpawner*>(&o)) return "chr";
    if (dynamic_cast<const L::PhysicalObjectSpawner*>(&o)) return "dst";
    if (dynamic_cast<const L::HazardSpawner*>(&o)) return "haz";
    if (dynamic_cast<const L::PickupSpawner*>(&o)) return "pik";
    if (dynamic_cast<const L::BallSpawner*>(&o)) return "bal";
    if (dynamic_cast<const L::ActivableSpawner*>(&o)) return "act";
    if (dynamic_cast<const L::CameraTrigger*>(&o)) return "CameraTrigger";
    if (dynamic_cast<const L::CustomTrigger*>(&o)) return "CustomTrigger";
    if (dynamic_cast<const L::CharacterTrigger*>(&o)) return "CharacterTrigger";
    if (dynamic_cast<const L::Timeline*>(&o)) return "Timeline";
    if (dynamic_cast<const L::PlayerStartGrid*>(&o)) return "PlayerStartGrid";
    if (dynamic_cast<const L::GameplayArena*>(&o)) return "GameplayArena";
    if (dynamic_cast<const L::PoliceAttackPosition*>(&o)) return "PoliceAttackPosition";
    if (dynamic_cast<const L::AiPosition*>(&o)) return "AiPosition";
    if (dynamic_cast<const L::DamageWallSpawner*>(&o)) return "DamageWallSpawner";
    if (dynamic_cast<const L::ChallengeDirector*>(&o)) return "ChallengeDirector";
    return "Group";
}

String extra_info_for_level_tree(const LevelObject& o)
{
    if (auto* s = dynamic_cast<const L::CharacterSpawner*>(&o)) return last_segment(s->characterDataRef.Path());
    if (auto* s = dynamic_cast<const L::PhysicalObjectSpawner*>(&o)) return last_segment(s->objectDataRef.Path());
    if (auto* s = dynamic_cast<const L::HazardSpawner*>(&o)) return last_segment(s->objectDataRef.Path());
    if (auto* s = dynamic_cast<const L::PickupSpawner*>(&o)) return last_segment(s->pickupDataRef.Path());
    if (auto* s = dynamic_cast<const L::BallSpawner*>(&o)) return last_segment(s->ballDataRef.Path());
    if (auto* s = dynamic_cast<const L::ActivableSpawner*>(&o)) return last_segment(s->dataRef.Path());
    return String();
}

// A character spawner with id 3, name "boss" and asset path "a/thug" gives: chr(3) "boss" thug.
// Blank parts are left out together with their leading space.
String get_Name(const LevelObject& o)
{
    // Must come first, as a group's own name is separate from the `name` used below.
    if (auto* group = dynamic_cast<const L::Group*>(&o)) return group->Name();
    std::string label = type_name_for_level_tree(o) + "(" + std::to_string(o.id) + ")";
    if (!is_blank(o.name)) label += " \"" + o.name.str() + "\"";
    const String extra = extra_info_for_level_tree(o);
    if (!is_blank(extra)) label += " " + extra.str();
    return String(label);
}

}  // namespace level_object_names
