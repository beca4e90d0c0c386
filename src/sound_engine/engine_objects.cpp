/*
 * Numbers names and keeps engine objects in reusable slots found by a 64-bit id. In ObjectTable,
 * _slots holds the objects, _free the unused slot numbers, and _index pairs of id and slot sorted
 * by id, which find and add search by bisection. The constructor reserves room for objectCapacity
 * objects and their lists up front.
 */
#include "sound_engine/engine_objects.h"

#include <algorithm>

namespace Wwise::detail {

uint32_t NameTable::id(std::string_view name)
{
    if (const std::optional<uint32_t> known = find(name)) return *known;
    // The id is the count of names held before: with three stored, the next new name gets 3.
    const auto id = static_cast<uint32_t>(_names.size());
    _ids.emplace(_names.emplace_back(name), id);
    return id;
}

std::optional<uint32_t> NameTable::find(std::string_view name) const
{
    const auto found = _ids.find(name);
    if (found == _ids.end()) return std::nullopt;
    return found->second;
}

namespace {

bool id_below(const std::pair<uint64_t, uint32_t>& entry, uint64_t id)
{
    return entry.first < id;
}

}  // namespace

ObjectTable::ObjectTable()
{
    _slots.resize(objectCapacity);
    _free.reserve(objectCapacity);
    _index.reserve(objectCapacity);
    // Filled from the highest number down because add takes from the back, so slot 0 is handed out
    // first.
    for (size_t i = objectCapacity; i-- > 0;) {
        EngineObject& object = _slots[i];
        object.name.reserve(nameCapacity);
        object.switches.reserve(switchCapacity);
        object.rtpcs.reserve(parameterCapacity);
        _free.push_back(static_cast<uint32_t>(i));
    }
}

EngineObject* ObjectTable::find(uint64_t id)
{
    const auto found = std::lower_bound(_index.begin(), _index.end(), id, id_below);
    return found != _index.end() && found->first == id ? &_slots[found->second] : nullptr;
}

const EngineObject* ObjectTable::find(uint64_t id) const
{
    return const_cast<ObjectTable*>(this)->find(id);
}

EngineObject& ObjectTable::add(uint64_t id)
{
    const auto at = std::lower_bound(_index.begin(), _index.end(), id, id_below);
    // A known id gives back its existing object with its state untouched.
    if (at != _index.end() && at->first == id) return _slots[at->second];
    if (_free.empty()) {
        _free.push_back(static_cast<uint32_t>(_slots.size()));
        _slots.emplace_back();
    }
    const uint32_t slot = _free.back();
    _free.pop_back();
    // Inserting at the position found keeps the index sorted, which the bisection depends on.
    _index.insert(at, {id, slot});
    _slots[slot].id = id;
    return _slots[slot];
}

// Clearing keeps the reserved capacity for the slot's next user. _index and _free are not touched
// here, so the id's entry and the slot's return are separate steps.
void ObjectTable::empty(EngineObject& object)
{
    object.id = 0;
    object.name.clear();
    object.position.reset();
    object.switches.clear();
    object.rtpcs.clear();
    object.playingUntilUpdate = 0;
    object.voices = 0;
}

}  // namespace Wwise::detail
