// The level's objects found by uid.
#include "gameplay/level_state.h"

// Finds an object by uid, asking the characters first and the other physical objects second; an
// unknown uid gives null.
std::shared_ptr<PhysicalObjectBase> LevelState::object_of_uid(uint32_t uid)
{
    if (const std::shared_ptr<Character>* character = _characterUids.find(characterList, uid)) return *character;
    if (const std::shared_ptr<PhysicalObjectBase>* object = _objectUids.find(physicalObjectList, uid)) return *object;
    return nullptr;
}
