#pragma once
// Survival bonuses counted by id for the buff sums, the buffs one sum
// reads, and what an object keeps of its carried bonuses between two buff
// queries.
//
// BonusCounts holds each id once with its copies, in the order the ids first
// came; sixteen distinct ids fit in place, more (data with many bonuses)
// spill to the heap. The sums over it are wrapping Fix additions, so their
// order changes no result.
//
// CarriedBonusCache is derived state: an object's carried list
// (`dynamicBonusIdList`) counted once, with the damage multiplier's sums of
// those bonuses alone, kept with a handle to the list counted, the list's
// write stamp and the asset cache's version of the time. A query whose list,
// stamp and version are the ones kept reads it; any other recounts. The
// cache watches the list it counted (core/list.h), so a change of the list
// in place, an element written through operator[] among them, moves the
// stamp on; its handle keeps the storage, so no later list takes its place.
// A copy of the object starts with an empty cache or shares its list's
// storage with it, and the cache is no declared member: copies, equality and
// hashes of the state never see it. Used by the thread stepping the object.

#include "core/fix.h"
#include "core/list.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

class SurvivalConfigData;
enum class SurvivalBuffEnum : int32_t;

namespace survival {

// A set of buffs; a value outside the vocabulary (bad data) is in none.
class BuffSet {
public:
    constexpr BuffSet(std::initializer_list<SurvivalBuffEnum> buffs)
    {
        for (const SurvivalBuffEnum buff : buffs) _bits |= bit(buff);
    }
    constexpr bool has(SurvivalBuffEnum buff) const { return (_bits & bit(buff)) != 0; }
    constexpr bool empty() const { return _bits == 0; }
    constexpr BuffSet operator&(BuffSet other) const { return BuffSet(_bits & other._bits); }

private:
    constexpr explicit BuffSet(uint32_t bits) : _bits(bits) {}
    static constexpr uint32_t bit(SurvivalBuffEnum buff)
    {
        const auto value = static_cast<uint32_t>(buff);
        return value < 32 ? 1u << value : 0u;
    }
    uint32_t _bits = 0;
};

class BonusCounts {
public:
    struct Entry {
        int32_t id;
        int32_t copies;
    };

    // One more copy of bonus `id`.
    void add(int32_t id) { add(id, 1); }
    void add(int32_t id, int32_t copies);
    void clear()
    {
        _count = 0;
        _spilled.clear();
    }
    std::span<const Entry> entries() const
    {
        return _spilled.empty() ? std::span<const Entry>(_inline.data(), static_cast<size_t>(_count))
                                : std::span<const Entry>(_spilled);
    }

private:
    static constexpr int32_t inlineRoom = 16;
    std::array<Entry, inlineRoom> _inline{};
    int32_t _count = 0;
    std::vector<Entry> _spilled;  // every entry, once more than inlineRoom came
};

class CarriedBonusCache {
public:
    // What the object's kind adds to its carried bonuses: nothing, a
    // character's player and weapon bonuses (none without a player), a
    // thrown weapon's own bonus. Found once; an object keeps its kind.
    enum class KindEnum : uint8_t { unknown, plain, character, thrownWeapon };

    KindEnum kind = KindEnum::unknown;
    uint32_t assetVersion = 0;
    List<int32_t> list;  // the list counted (none before the first count)
    uint64_t listStamp = 0;
    const SurvivalConfigData* config = nullptr;  // none: no survival configuration
    BonusCounts counts;  // the ids that name a bonus, with their copies
    // The damage multiplier's sums over the carried bonuses alone.
    Fix comboFactor;
    Fix comboLess;
    Fix more;
};

}  // namespace survival
