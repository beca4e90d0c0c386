/*
 * Turns a game state or a single record into a 64-bit digest by feeding its members to one Hasher
 * in declaration order. Kinds registered at start-up have a typed walk, and generic() covers the
 * rest through reflection. The two call each other: generic() hands a registered class to its
 * walk, and a typed walk falls back to generic() for an unregistered polymorphic member. Both must
 * therefore feed the same bytes for the same value. Registration has to finish before hashing
 * starts, because the tables have no lock.
 */
#include "gameplay/state_hash.h"

#include "gameplay/game_state.h"
#include "gameplay/state_hash_walk.h"
#include "persistence/reflection.h"

#include <array>
#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace state_hash_walk {

namespace {

// Filled at start-up, only read afterwards (any thread). Looked up by the
// type's descriptor address first (one pointer hash), by its name only when
// a type has more than one descriptor.
std::unordered_map<const std::type_info*, KindWalk>& kinds_by_address()
{
    static std::unordered_map<const std::type_info*, KindWalk> table;
    return table;
}

std::unordered_map<std::type_index, KindWalk>& kinds()
{
    static std::unordered_map<std::type_index, KindWalk> table;
    return table;
}

KindWalk registered_kind(const std::type_info& kind)
{
    const auto byAddress = kinds_by_address().find(&kind);
    if (byAddress != kinds_by_address().end()) return byAddress->second;
    // Reached when a type's descriptor has a different address from the registered one. A null
    // result sends the caller to the generic walk.
    const auto found = kinds().find(std::type_index(kind));
    return found == kinds().end() ? nullptr : found->second;
}

// Integers go in at their own width, so an int32_t 1 feeds four bytes and an int64_t 1 feeds
// eight, as in the typed walk.
void scalar(const Type* type, const void* at, Hasher& h)
{
    if (type == scalar_type<float>()) h.real(*static_cast<const float*>(at));
    else if (type == scalar_type<double>()) h.real(*static_cast<const double*>(at));
    else if (type == scalar_type<bool>()) h.value<uint8_t>(*static_cast<const bool*>(at) ? 1 : 0);
    else if (type == scalar_type<int32_t>()) h.value(*static_cast<const int32_t*>(at));
    else if (type == scalar_type<uint32_t>()) h.value(*static_cast<const uint32_t*>(at));
    else if (type == scalar_type<uint8_t>()) h.value(*static_cast<const uint8_t*>(at));
    else if (type == scalar_type<int64_t>()) h.value(*static_cast<const int64_t*>(at));
    else if (type == scalar_type<uint64_t>()) h.value(*static_cast<const uint64_t*>(at));
    else if (type == scalar_type<int16_t>()) h.value(*static_cast<const int16_t*>(at));
    else if (type == scalar_type<uint16_t>()) h.value(*static_cast<const uint16_t*>(at));
    else if (type == scalar_type<int8_t>()) h.value(*static_cast<const int8_t*>(at));
    else if (type == scalar_type<char16_t>()) h.value(*static_cast<const char16_t*>(at));
}

void generic_members(const Type* type, const Object& owner, Hasher& h)
{
    for (const reflection::Member_s& member : reflection::get_member_array(type, false))
        generic(member.get_value(owner), h);
}

}  // namespace

// The name is digested rather than the descriptor's address, which can change from run to run.
uint64_t kind_id(const Type* type)
{
    const std::string& name = type->fullName.str();
    return XXH3_64bits(name.data(), name.size());
}

void add_kind(const std::type_info& kind, KindWalk walk)
{
    kinds()[std::type_index(kind)] = walk;
    kinds_by_address()[&kind] = walk;
}

KindWalk find_kind(const std::type_info& kind)
{
    // Asked for every class record of a state: each thread keeps the kinds it
    // found by the address of their type_info (the table no longer changes
    // once the game runs), so a hit hashes nothing.
    constexpr size_t CacheSize = 256;
    thread_local std::array<std::pair<const std::type_info*, KindWalk>, CacheSize> recent{};
    // Dropping the low four bits spreads neighbouring descriptors: 0x1230 gives 0x123 % 256 = 35.
    // 0x2230 lands on 35 too and replaces it, which costs just another lookup.
    auto& slot = recent[(reinterpret_cast<uintptr_t>(&kind) >> 4) % CacheSize];
    if (slot.first == &kind) return slot.second;
    const KindWalk walk = registered_kind(kind);
    // A miss is not kept, so an unregistered kind searches both tables each time.
    if (walk) slot = {&kind, walk};
    return walk;
}


// Hashes like the typed walk for the same kinds of value, so that a value
// has one digest whichever walk reads it.
void generic(const Object& object, Hasher& h)
{
    const Type* type = object.type();
    if (object.is_null()) {
        h.present(false);
        return;
    }
    switch (type->kind) {
    case TypeKind::Scalar:
        scalar(type, object.data(), h);
        return;
    case TypeKind::String:
        h.text(*static_cast<const String*>(object.data()));
        return;
    case TypeKind::Enum:
        h.value<int64_t>(type->ops.to_integer(object.data()));
        return;
    case TypeKind::Struct:
        // No presence byte or kind id goes in here, since the typed walk adds neither for a value
        // record.
        if (type->ops.asset_path) h.text(type->ops.asset_path(object.data()));
        else generic_members(type, object, h);
        return;
    case TypeKind::Class:
        h.present(true);
        // A registered walk writes the kind id itself, so this branch returns before the id below
        // would go in twice.
        if (const KindWalk walk = find_kind(*type->wire.cppType)) {
            walk(object.data(), h);
            return;
        }
        h.value<uint64_t>(kind_id(type));
        generic_members(type, object, h);
        return;
    case TypeKind::Array:
    case TypeKind::List: {
        h.present(true);
        const int32_t count = type->ops.count(object.data());
        // The count marks where a list ends: {1},{2,3} feeds counts 1 and 2, {1,2},{3} feeds 2 and
        // 1, so they differ.
        h.value<int32_t>(count);
        for (int32_t i = 0; i < count; ++i) generic(type->ops.get_at(object.data(), i), h);
        return;
    }
    case TypeKind::Dictionary: {
        h.present(true);
        std::vector<std::pair<Object, Object>> entries;
        type->ops.entries(object.data(), entries);
        uint64_t sum = 0;
        for (const auto& [key, item] : entries) {
            // Key and item share one hasher, which ties them together: {1:2, 3:4} and {1:4, 3:2}
            // sum different digests.
            Hasher entry;
            generic(key, entry);
            generic(item, entry);
            sum += entry.digest();
        }
        h.value<int32_t>(static_cast<int32_t>(entries.size()));
        h.value<uint64_t>(sum);
        return;
    }
    }
}

}  // namespace state_hash_walk

uint64_t record_hash(const Object& record)
{
    state_hash_walk::Hasher h;
    state_hash_walk::generic(record, h);
    return h.digest();
}

uint64_t state_hash(const GameState& state)
{
    state_hash_walk::Hasher h;
    // The same leading byte that generic() writes for a class record that is there.
    h.present(true);
    state_hash_walk::kind_walk<GameState>(&state, h);
    return h.digest();
}
