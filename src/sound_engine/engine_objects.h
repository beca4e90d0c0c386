#pragma once
// The headless engine's game objects and the names their switches and game
// parameters use, kept so that a running game's first sound on a new
// fighter allocates nothing:
// - ObjectTable makes objectCapacity objects at once (each with room for a
//   name of nameCapacity bytes, switchCapacity switches (a fighter sets five)
//   and parameterCapacity parameters) and hands
//   a released one out again, emptied, with its storage; more objects than
//   that grow the table.
// - NameTable numbers each switch group, switch value, parameter name and
//   posted name the first time it is seen and keeps it for the process, so
//   an object and the log of posted calls hold numbers, not copies of texts.
//
// Not locked: the engine's one lock (wwise_native.cpp) guards both. A
// reference to an object lasts until the next add.

#include "sound_engine/wwise_native.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Wwise::detail {

class NameTable {
public:
    // The number of `name`, kept on its first sight.
    uint32_t id(std::string_view name);
    // The number of a name seen before; none for a name never seen.
    std::optional<uint32_t> find(std::string_view name) const;
    const std::string& name(uint32_t id) const { return _names[id]; }

private:
    std::deque<std::string> _names;                      // never moves its texts
    std::map<std::string_view, uint32_t, std::less<>> _ids;  // views into _names
};

struct EngineObject {
    uint64_t id = 0;
    std::string name;
    std::optional<AkVector> position;
    std::vector<std::pair<uint32_t, uint32_t>> switches;  // group, value (NameTable numbers)
    std::vector<std::pair<uint32_t, float>> rtpcs;        // name, value
    int64_t playingUntilUpdate = 0;
    int32_t voices = 0;  // voices the mixer still plays on the object
};

class ObjectTable {
public:
    static constexpr size_t objectCapacity = 256;
    static constexpr size_t nameCapacity = 32;
    static constexpr size_t switchCapacity = 8;
    static constexpr size_t parameterCapacity = 4;

    ObjectTable();

    EngineObject* find(uint64_t id);
    const EngineObject* find(uint64_t id) const;
    // The object of `id`; a fresh one when the id is not registered.
    EngineObject& add(uint64_t id);
    // Releases every object `release` is true of.
    template <class Predicate>
    void release_if(Predicate release)
    {
        std::erase_if(_index, [&](const std::pair<uint64_t, uint32_t>& entry) {
            if (!release(_slots[entry.second])) return false;
            empty(_slots[entry.second]);
            _free.push_back(entry.second);
            return true;
        });
    }

    template <class Visit>
    void for_each(Visit visit)
    {
        for (const auto& entry : _index) visit(_slots[entry.second]);
    }

private:
    static void empty(EngineObject& object);

    std::vector<EngineObject> _slots;
    std::vector<uint32_t> _free;                       // slots to hand out, last first
    std::vector<std::pair<uint64_t, uint32_t>> _index;  // id, slot; sorted by id
};

}  // namespace Wwise::detail
