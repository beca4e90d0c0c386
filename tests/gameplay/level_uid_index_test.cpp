// The level's objects found by uid answer as a walk of the character list,
// then of the object list, would: after every kind of change to the lists,
// in a copy of the state, and in a crowd stepped on the sample stage, where
// the player count the level keeps matches a count of the fighters too.
#include "data_folder/sample_stage_play.h"
#include "gameplay/objects/hazard_instance.h"
#include "persistence/reflection.h"
#include "support/alloc_counter.h"
#include "support/running_level.h"
#include "support/sample_stage_game.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// The plain answer the index is measured against. Characters come before objects, the first match
// wins, missing elements are skipped, and uid 0 finds nothing.
std::shared_ptr<PhysicalObjectBase> walked(const LevelState& level, uint32_t uid)
{
    if (uid == 0) return nullptr;
    for (const std::shared_ptr<Character>& candidate : level.characterList)
        if (candidate && candidate->uid == uid) return candidate;
    for (const std::shared_ptr<PhysicalObjectBase>& object : level.physicalObjectList)
        if (object && object->uid == uid) return object;
    return nullptr;
}

// Unlike the walk by uid this does not skip missing elements, so the character list must hold
// none.
int32_t walked_players(const LevelState& level)
{
    int32_t count = 0;
    for (const std::shared_ptr<Character>& candidate : level.characterList) count += candidate->playerId != -1 ? 1 : 0;
    return count;
}

// Every uid given so far and the next two, each asked twice.
void expect_every_uid_as_walked(const LevelState& level, uint32_t lastUid, const std::string& when)
{
    // The look-up goes through the global game::state, so the level passed in must be the active
    // level of that state. The second round asks again with nothing changed, and the two uids past
    // the last one, like 0, must find nothing.
    for (int32_t ask = 0; ask < 2; ++ask)
        for (uint32_t uid = 0; uid <= lastUid + 2; ++uid)
            ASSERT_EQ(game::get_physical_object_from_uid(uid), walked(level, uid)) << when << ", uid " << uid;
}

// Adds characters and hazards that get their uids from the state's counter, so last_uid() bounds
// the uids worth asking about.
class UidIndex_ : public RunningLevel {
protected:
    std::shared_ptr<Character> character(int32_t playerId = -1)
    {
        auto made = add_object<Character>();
        made->playerId = playerId;
        return made;
    }
    std::shared_ptr<HazardInstance> hazard() { return add_object<HazardInstance>(); }
    uint32_t last_uid() const { return state->physicalObjectUidCounter; }
};

TEST_F(UidIndex_, LookUpsFollowEveryChangeOfTheLevelLists)
{
    // Even steps make characters and odd ones hazards: three of each, with the character of step 0
    // as the single player.
    for (int32_t i = 0; i < 6; ++i) i % 2 == 0 ? (void)character(i < 2 ? i : -1) : (void)hazard();
    // add_object has already put the newcomer into the level, so it is taken out of both lists to
    // be inserted elsewhere with its uid kept. For a hazard the cast gives null and no character
    // is removed.
    const auto detached = [&](auto made) {
        level->characterList.Remove(std::dynamic_pointer_cast<Character>(made));
        level->physicalObjectList.Remove(made);
        return made;
    };
    // The changes build on each other, and the indexes used refer to the lists as the earlier
    // changes left them.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"a fighter added", [&] { character(); }},
        {"an object added", [&] { hazard(); }},
        {"a fighter inserted first", [&] { level->characterList.Insert(0, detached(character())); }},
        {"an object inserted first", [&] { level->physicalObjectList.Insert(0, detached(hazard())); }},
        {"a fighter removed", [&] { level->characterList.RemoveAt(1); }},
        {"an object removed", [&] { level->physicalObjectList.RemoveAt(0); }},
        {"a character in the object list too", [&] { level->physicalObjectList.Add(level->characterList[0]); }},
        {"a uid met twice", [&] {
             auto twin = std::make_shared<HazardInstance>();
             // Two objects now share a uid. The walk meets the older one first, so the look-up
             // must return that one and not the twin at the end.
             twin->uid = level->physicalObjectList[0]->uid;
             level->physicalObjectList.Add(twin);
         }},
        {"an object replaced in its place by one of its uid", [&] {
             auto same = std::make_shared<HazardInstance>();
             same->uid = level->physicalObjectList[1]->uid;
             // Length, position and uid stay the same and just the object differs, so a remembered
             // pointer would be out of date here.
             level->physicalObjectList[1] = same;
         }},
        {"a missing element", [&] { level->physicalObjectList.Add(nullptr); }},
        {"another character list", [&] {
             const auto list = List<std::shared_ptr<Character>>::make();
             list.Add(level->characterList[0]);
             level->characterList = list;
         }},
        {"the objects emptied", [&] { level->physicalObjectList.Clear(); }},
        {"the characters emptied", [&] { level->characterList.Clear(); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        expect_every_uid_as_walked(*level, last_uid(), name);
        EXPECT_EQ(game::PlayerCharacterCount(), walked_players(*level)) << name;
    }
}

TEST_F(UidIndex_, ACopyOfTheStateFindsItsOwnObjects)
{
    // Multiples of 3 become hazards, and steps 1 and 2 become the players, which gives the count
    // of 2 expected below.
    for (int32_t i = 0; i < 40; ++i) i % 3 == 0 ? (void)hazard() : (void)character(i < 4 ? i : -1);
    expect_every_uid_as_walked(*level, last_uid(), "the original");  // its indexes made
    const std::shared_ptr<GameState> copy = reflection::deep_clone(state);
    const std::shared_ptr<LevelState> copied = copy->get_ActiveLevelState();
    // Look-ups answer for the state set here, so the copy is made current before it is asked.
    game::state = copy;
    expect_every_uid_as_walked(*copied, last_uid(), "the copy");
    // The same uid must lead to the copy's own character. A pointer carried over from the original
    // would let one state change the other.
    EXPECT_NE(game::get_physical_object_from_uid(level->characterList[0]->uid), level->characterList[0]);
    EXPECT_EQ(game::PlayerCharacterCount(), 2);
    game::state = state;
    // Asking the copy must not have changed what the original answers.
    expect_every_uid_as_walked(*level, last_uid(), "the original again");
}

TEST_F(UidIndex_, ALookUpInASteadyListAllocatesNothing)
{
    for (int32_t i = 0; i < 100; ++i) character();
    const uint32_t uid = level->characterList[50]->uid;
    // The first look-up may build what it needs, so it happens before the counter starts.
    ASSERT_EQ(game::get_physical_object_from_uid(uid), level->characterList[50]);
    const AllocationCounter counter;
    // Asks for seven different uids in turn, so remembering the last answer alone would not be
    // enough.
    for (int32_t i = 0; i < 100; ++i) (void)game::get_physical_object_from_uid(uid + i % 7);
    EXPECT_EQ(counter.count(), 0u);
}

// A crowd of two teams fighting on the sample stage: every frame, every uid
// answers as the walk and the player count as a count.
TEST(UidIndexCrowd, EveryFrameOfAFightingCrowdAnswersAsTheWalk)
{
    SampleStageGame game(sample_stage::maxExtraFighters);
    const List<std::shared_ptr<Character>>& fighters = game.state->get_ActiveLevelState()->characterList;
    // Fighters are split into teams 2 and 3 by their place in the list, so they have opponents
    // besides the players.
    for (int32_t i = 0; i < fighters.Count(); ++i)
        if (!fighters[i]->IsPlayer()) fighters[i]->teamId = 2 + i % 2;
    for (int32_t frame = 0; frame < 240; ++frame) {
        game.state->advance_one_frame(sample_stage::scripted_inputs(5, frame), true);
        // The level is fetched anew each frame, because the active one belongs to the state and
        // not to this test.
        const LevelState& level = *game.state->get_ActiveLevelState();
        expect_every_uid_as_walked(level, game.state->physicalObjectUidCounter, "frame " + std::to_string(frame));
        ASSERT_EQ(game::PlayerCharacterCount(), walked_players(level)) << "frame " << frame;
    }
    // A fixed number at the end shows that the two counts did not agree merely by both being zero.
    EXPECT_EQ(game::PlayerCharacterCount(), 4);
}

}  // namespace
