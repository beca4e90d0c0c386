#pragma once
// LevelObject: a node of a level's object tree (spawners, triggers,
// timelines, start grids, groups...), and the kinds that level-object
// references name. An abstract record: a stored level object is its kind's
// sub-message under the kind's number, then the base members; a message
// that names no kind first cannot make an object ("No parameterless
// constructor found for LevelObject").
//
// Immutable data once read, shared by every level that holds the asset; the
// members that the level data sets when it loads (_globalTypeSpecificId,
// the object's index among the level's objects of its kind) are never
// stored, copied or compared.

#include "core/fix_vec2.h"
#include "core/string.h"
#include "persistence/record.h"

#include <cstdint>

class LevelObject {
public:
    class CameraTrigger;
    class CharacterSpawner;
    class PlayerStartGrid;
    class CustomTrigger;
    class CharacterTrigger;
    class Timeline;
    class PickupSpawner;
    class PhysicalObjectSpawner;
    class HazardSpawner;

    String name;
    int32_t id = -1;
    int32_t _globalTypeSpecificId = 0;
    FixVec2 position;

    virtual ~LevelObject() = 0;
};
inline LevelObject::~LevelObject() = default;
KEX_CLASS(LevelObject,
    KEX_FIELD(20, name),
    KEX_FIELD(1, id),
    KEX_FIELD(2, position),
    KEX_PROTO_ROOT)

class LevelObject::CameraTrigger final : public LevelObject {};
KEX_SUBCLASS(LevelObject::CameraTrigger, LevelObject, 3)

class LevelObject::CharacterSpawner final : public LevelObject {};
KEX_SUBCLASS(LevelObject::CharacterSpawner, LevelObject, 4)

class LevelObject::PlayerStartGrid final : public LevelObject {};
KEX_SUBCLASS(LevelObject::PlayerStartGrid, LevelObject, 5)

class LevelObject::CustomTrigger final : public LevelObject {};
KEX_SUBCLASS(LevelObject::CustomTrigger, LevelObject, 7)

class LevelObject::CharacterTrigger final : public LevelObject {};
KEX_SUBCLASS(LevelObject::CharacterTrigger, LevelObject, 8)

class LevelObject::Timeline final : public LevelObject {};
KEX_SUBCLASS(LevelObject::Timeline, LevelObject, 9)

class LevelObject::PickupSpawner final : public LevelObject {};
KEX_SUBCLASS(LevelObject::PickupSpawner, LevelObject, 10)

class LevelObject::PhysicalObjectSpawner final : public LevelObject {};
KEX_SUBCLASS(LevelObject::PhysicalObjectSpawner, LevelObject, 11)

class LevelObject::HazardSpawner final : public LevelObject {};
KEX_SUBCLASS(LevelObject::HazardSpawner, LevelObject, 16)
