#pragma once
// The walk of the level objects' hit passes: every object of the active
// level, its characters first, then its other objects, in the order of
// game::AllPhysicalObjects, the counts read at every step so that objects a
// hit adds are reached too. Every hitter of a pass walks every object, so
// the walk takes no share of an object it only tests (Object()), tells a
// character without a cast (CurrentCharacter()), and reads the active level
// once, at its start: a hit never changes the level. The objects stay in
// their lists until the pass is over; a hitter holds one (Current()) while
// it takes a hit. Main thread, with the game state.

#include "gameplay/characters/character.h"
#include "gameplay/level_state.h"
#include "gameplay/physical_object_base.h"

#include <cstdint>
#include <memory>

class ObjectWalk {
public:
    ObjectWalk();
    bool MoveNext()
    {
        if (!_level) return false;
        ++_id;
        if (_secondList) return _id < _level->physicalObjectList.Count();
        if (_id < _level->characterList.Count()) return true;
        _id = 0;
        _secondList = true;
        return _id < _level->physicalObjectList.Count();
    }
    PhysicalObjectBase& Object() const
    {
        if (_secondList) return *_level->physicalObjectList[_id];
        return *_level->characterList[_id];
    }
    // The current object when it is one of the level's characters, else none.
    Character* CurrentCharacter() const { return _secondList ? nullptr : _level->characterList[_id].get(); }
    std::shared_ptr<PhysicalObjectBase> Current() const
    {
        if (_secondList) return _level->physicalObjectList[_id];
        return _level->characterList[_id];
    }

private:
    LevelState* _level = nullptr;
    bool _secondList = false;
    int32_t _id = -1;
};
