// Copy, equality and hash of a whole running game: the determinism checks
// copy a state, compare it and hash it every frame, so each must see every
// member and nothing else.
#include "gameplay/game_state.h"
#include "gameplay/state_hash.h"

#include "support/alloc_counter.h"
#include "support/populated_game_state.h"
#include "support/record_test.h"
#include "support/value_changer.h"

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <vector>

namespace {

using State = std::shared_ptr<GameState>;

class StateCopyAndHash : public RecordTest {};

bool is_shareable(const Object& value)
{
    const Type* type = value.type();
    if (type->kind == TypeKind::Class) return true;
    // A collection of no elements cannot change through a shared handle only when it is an array.
    if (type->kind == TypeKind::Array) return type->ops.count(value.data()) > 0;
    return type->kind == TypeKind::List || type->kind == TypeKind::Dictionary;
}

// Every class instance and collection reachable from value, in walk order.
void reachable(const Object& value, std::vector<Object>& found)
{
    if (value.is_null()) return;
    const Type* type = value.type();
    if (is_shareable(value)) found.push_back(value);
    if (type->kind == TypeKind::Array || type->kind == TypeKind::List) {
        for (int32_t i = 0; i < type->ops.count(value.data()); ++i) reachable(type->ops.get_at(value.data(), i), found);
    } else if (type->kind == TypeKind::Dictionary) {
        std::vector<std::pair<Object, Object>> entries;
        type->ops.entries(value.data(), entries);
        for (const auto& entry : entries) reachable(entry.second, found);
    } else if (type->kind == TypeKind::Class || (type->kind == TypeKind::Struct && !type->ops.asset_path)) {
        for (const reflection::Member_s& member : reflection::get_member_array(type, false))
            reachable(member.get_value(value), found);
    }
}

TEST_F(StateCopyAndHash, ACopyIsDeepEqualAndSharesNothingThatCanChange)
{
    const State original = populated_game_state();
    const State copy = reflection::deep_clone(original);
    EXPECT_TRUE(reflection::deep_equals(box(copy), box(original), false));
    EXPECT_EQ(state_hash(*copy), state_hash(*original));
    EXPECT_EQ(written(box(copy)), written(box(original)));

    std::vector<Object> inOriginal, inCopy;
    reachable(box(original), inOriginal);
    reachable(box(copy), inCopy);
    ASSERT_EQ(inOriginal.size(), inCopy.size());
    EXPECT_GT(inOriginal.size(), 1000u);
    for (size_t i = 0; i < inCopy.size(); ++i)
        ASSERT_FALSE(inCopy[i].same_instance(inOriginal[i])) << inCopy[i].type()->fullName.str();
}

TEST_F(StateCopyAndHash, ComparingTwoEqualStatesAllocatesNothing)
{
    // Determinism checks compare every frame: dictionaries are compared in
    // place and class members where they lie, without boxes.
    const State original = populated_game_state();
    const State copy = reflection::deep_clone(original);
    const Object a = box(copy), b = box(original);
    const AllocationCounter counter;
    EXPECT_TRUE(reflection::deep_equals(a, b, false));
    EXPECT_TRUE(reflection::deep_equals(copy, original));
    EXPECT_EQ(counter.count(), 0u);
}

TEST_F(StateCopyAndHash, ChangingAnyMemberOfTheCopyIsSeenByEqualityAndHashAndLeavesTheOriginal)
{
    const State original = populated_game_state();
    const State pristine = reflection::deep_clone(original);
    const State copy = reflection::deep_clone(original);
    const uint64_t hash = state_hash(*original);

    // One record of each kind in the state, every declared member of it.
    std::vector<Object> inCopy;
    reachable(box(copy), inCopy);
    std::set<const Type*> seen;
    int32_t changes = 0;
    for (const Object& record : inCopy) {
        if (record.type()->kind != TypeKind::Class || !seen.insert(record.type()).second) continue;
        for (const reflection::Member_s& member : reflection::get_member_array(record.type(), false)) {
            const Object before = member.get_value(record);
            bool changed = false;
            const Object after = different_value(before, member.Type(), changed);
            if (!changed) continue;
            SCOPED_TRACE(record.type()->fullName.str() + "." + member.Name().str());
            member.set_value(record, after);
            EXPECT_FALSE(reflection::deep_equals(box(copy), box(original), false));
            EXPECT_NE(state_hash(*copy), hash);
            member.set_value(record, before);
            ++changes;
        }
    }
    EXPECT_GT(seen.size(), 60u);
    EXPECT_GT(changes, 700);
    EXPECT_TRUE(reflection::deep_equals(box(copy), box(original), false));
    EXPECT_TRUE(reflection::deep_equals(box(original), box(pristine), false));
    EXPECT_EQ(state_hash(*original), hash);
}

TEST_F(StateCopyAndHash, DeepEqualStatesHashEqualAndAMissingCollectionIsNotAnEmptyOne)
{
    const auto make = [](bool reversed, float zero, float nan) {
        auto state = std::make_shared<GameState>();
        for (int32_t i = 0; i < 2; ++i) {
            const int32_t k = reversed ? 1 - i : i;
            state->endTimeByBuffEffect.Add(String(k ? "fire" : "ice"), 10 + k);
        }
        auto level = std::make_shared<LevelState>();
        auto fighter = std::make_shared<Character>();
        fighter->DamageTakenForCounter = zero;
        fighter->sleepOnGroundTimer = nan;
        level->characterList.Add(fighter);
        state->levelStateList.Add(level);
        return state;
    };
    const float quiet = std::numeric_limits<float>::quiet_NaN();
    const float other = std::bit_cast<float>(0xFFC01234u);
    const State a = make(false, 0.0f, quiet);
    const State b = make(true, -0.0f, other);
    ASSERT_TRUE(reflection::deep_equals(box(a), box(b), false));
    EXPECT_EQ(state_hash(*a), state_hash(*b));

    b->get_ActiveLevelState()->characterList[0]->aiTokenArray = Array<bool>(0);
    EXPECT_FALSE(reflection::deep_equals(box(a), box(b), false));
    EXPECT_NE(state_hash(*a), state_hash(*b));
}

TEST_F(StateCopyAndHash, TheHashOfTheScriptedStateIsPinned)
{
    // Any change to the declarations of the running game's records, to the
    // scripted state or to the hash itself moves this value.
    const State state = populated_game_state();
    EXPECT_EQ(state_hash(*state), 0x038a9c3c37539819ull);
    EXPECT_EQ(record_hash(box(state)), state_hash(*state));
}

}  // namespace
