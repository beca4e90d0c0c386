// The views a level builds of its object tree once loaded: ids of new
// objects, keyframe sorting and look-up, scenes and permanent objects, the
// per-kind indices, start positions and police-attack positions.
#include "schema/commands/flow_commands.h"
#include "schema/level_data.h"
#include "schema/level_object.h"
#include "support/asset_test_records.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

using Group = LevelObject::Group;
using Timeline = LevelObject::Timeline;

// Installs the record model before each test, ahead of any level being built.
class LevelDataLists : public testing::Test {
protected:
    void SetUp() override { test_support::install_asset_record_model(); }
};

// The children are shared, not copied, so a test that keeps a pointer sees what building the level
// writes into the object.
std::shared_ptr<Group> group_of(Group::GroupTypeEnum type, std::initializer_list<std::shared_ptr<LevelObject>> children)
{
    auto group = std::make_shared<Group>();
    group->groupType = type;
    group->childArray = Array<std::shared_ptr<LevelObject>>(children);
    return group;
}

// Passing -1 marks an object as having no id yet; other values stand for ids already authored.
template <class K>
std::shared_ptr<K> object_with_id(int32_t id)
{
    auto object = std::make_shared<K>();
    object->id = id;
    return object;
}

// Calls the hook that builds the level's lists, so the level comes back with its views filled.
// Objects the test still holds are changed by it too.
std::shared_ptr<LevelData> level_of(std::initializer_list<std::shared_ptr<Group>> roots)
{
    auto level = std::make_shared<LevelData>();
    level->groupArray = Array<std::shared_ptr<Group>>(roots);
    level->on_root_asset_modified("levels/test");
    return level;
}

// The time given here counts frames, while get_keyframe takes elapsed time. With the default frame
// duration of 10, a keyframe at 2 is found at 20.
std::shared_ptr<Timeline::Keyframe> keyframe_at(int32_t time)
{
    auto keyframe = std::make_shared<Timeline::Keyframe>();
    keyframe->set_Time(time);
    keyframe->function = std::make_shared<FunctionData::multiple>();
    return keyframe;
}

TEST_F(LevelDataLists, ANewObjectTakesTheSmallestIdFreeAmongSiblingsOfItsKind)
{
    auto fresh = object_with_id<LevelObject::CustomTrigger>(-1);
    auto pickup = object_with_id<LevelObject::PickupSpawner>(-1);
    // Triggers 0 and 1 are taken, so the new trigger gets 2. The pickup is the first of its own
    // kind and gets 0, although a trigger beside it already has that id.
    level_of({group_of(Group::GroupTypeEnum::scene, {object_with_id<LevelObject::CustomTrigger>(0),
                                                     object_with_id<LevelObject::CustomTrigger>(1), fresh, pickup})});
    EXPECT_EQ(fresh->id, 2);
    EXPECT_EQ(pickup->id, 0);
}

TEST_F(LevelDataLists, KeyframesAtOneTimeRunTogetherInAuthoredOrder)
{
    auto timeline = std::make_shared<Timeline>();
    // Three keyframes at 2 surround one at 5, so both sorting and joining are needed: four
    // authored keyframes become two sorted ones.
    const std::vector<std::shared_ptr<Timeline::Keyframe>> authored = {keyframe_at(2), keyframe_at(5), keyframe_at(2),
                                                                       keyframe_at(2)};
    timeline->keyframeArray = Array<std::shared_ptr<Timeline::Keyframe>>::from(authored);
    const auto level = level_of({group_of(Group::GroupTypeEnum::scene, {timeline})});

    ASSERT_EQ(timeline->_sortedKeyframeArray.Length(), 2);
    const auto first = timeline->get_keyframe(20);
    ASSERT_NE(first, nullptr);
    const auto joined = std::dynamic_pointer_cast<FunctionData::multiple>(first->function);
    ASSERT_NE(joined, nullptr);
    // The joined command is made while building and is not one of the authored commands, so it
    // gets no number and stays at -1.
    EXPECT_EQ(joined->_globalId, -1);
    ASSERT_EQ(joined->functionArray.Length(), 3);
    EXPECT_EQ(joined->functionArray[0], authored[0]->function);
    EXPECT_EQ(joined->functionArray[1], authored[2]->function);
    EXPECT_EQ(joined->functionArray[2], authored[3]->function);
    // A keyframe alone at its time is returned as the authored object itself, without a joining
    // command around it.
    EXPECT_EQ(timeline->get_keyframe(50), authored[1]);
    // 25 falls between frames 2 and 3; a time that is no multiple of the frame duration finds
    // nothing, so a keyframe is not run again on the ticks in between.
    EXPECT_EQ(timeline->get_keyframe(25), nullptr);
    // The count is the highest keyframe time, 5, and the duration is 5 times 10.
    EXPECT_EQ(timeline->FrameCount(), 5);
    EXPECT_EQ(timeline->Duration(), 50);
    // The authored commands are numbered in timeline and keyframe order.
    ASSERT_EQ(level->_functionDataArray.Length(), 4);
    // Four commands are numbered from 0, so the last authored keyframe has 3 even though its time
    // sorts it before the keyframe at 5.
    EXPECT_EQ(authored[3]->function->_globalId, 3);

    // With a frame duration of zero no keyframe is found, not even at time 0.
    timeline->frameDuration = 0;
    EXPECT_EQ(timeline->get_keyframe(0), nullptr);
    EXPECT_EQ(timeline->get_keyframe(20), nullptr);
}

// A timeline filed as an asset of its own (one the game spawns) belongs to
// no level that would sort it: it plays its authored keyframes just the same.
TEST_F(LevelDataLists, ATimelineOfNoLevelRunsItsKeyframesAsALevelsWould)
{
    auto timeline = std::make_shared<Timeline>();
    const std::vector<std::shared_ptr<Timeline::Keyframe>> authored = {keyframe_at(2), keyframe_at(5), keyframe_at(2)};
    timeline->keyframeArray = Array<std::shared_ptr<Timeline::Keyframe>>::from(authored);

    // No level has built the sorted list here, so the look-up has to join the two keyframes at
    // frame 2 from the authored array.
    const auto first = timeline->get_keyframe(20);
    ASSERT_NE(first, nullptr);
    const auto joined = std::dynamic_pointer_cast<FunctionData::multiple>(first->function);
    ASSERT_NE(joined, nullptr);
    ASSERT_EQ(joined->functionArray.Length(), 2);
    EXPECT_EQ(joined->functionArray[0], authored[0]->function);
    EXPECT_EQ(joined->functionArray[1], authored[2]->function);
    EXPECT_EQ(timeline->get_keyframe(50), authored[1]);
    EXPECT_EQ(timeline->get_keyframe(30), nullptr);
    // The last authored keyframe is at 2, so the count must come from the latest time and not from
    // the last element.
    EXPECT_EQ(timeline->FrameCount(), 5);
    EXPECT_EQ(timeline->Duration(), 50) << "its end comes";
    EXPECT_TRUE(timeline->_sortedKeyframeArray.is_null()) << "read in place, never written";
}

TEST_F(LevelDataLists, NestedGroupsBelongToTheSceneOfTheirRootGroup)
{
    auto spawner = std::make_shared<LevelObject::CharacterSpawner>();
    auto grid = std::make_shared<LevelObject::PlayerStartGrid>();
    auto arena = std::make_shared<LevelObject::GameplayArena>();
    auto permanentTrigger = std::make_shared<LevelObject::CustomTrigger>();
    // Marked permanent but placed inside a scene group below. Its grid is still expected among the
    // scene's objects, because the type of the root group decides.
    auto nested = group_of(Group::GroupTypeEnum::permanent, {grid});
    const auto level = level_of({group_of(Group::GroupTypeEnum::permanent, {permanentTrigger}),
                                 group_of(Group::GroupTypeEnum::scene, {nested, group_of(Group::GroupTypeEnum::scene, {spawner})}),
                                 group_of(Group::GroupTypeEnum::sceneNoAutoEnd, {arena})});

    // The permanent root takes no scene id, so the second root becomes scene 0 and the third, of
    // type sceneNoAutoEnd, becomes scene 1.
    ASSERT_EQ(level->_objectArrayBySceneId.Length(), 2);
    ASSERT_EQ(level->_objectArrayBySceneId[0].Length(), 2);
    // Objects of nested groups are flattened into one list per scene in authored order: the grid
    // from the first nested group, then the spawner from the second.
    EXPECT_EQ(level->_objectArrayBySceneId[0][0], grid);
    EXPECT_EQ(level->_objectArrayBySceneId[0][1], spawner);
    EXPECT_EQ(level->_objectArrayBySceneId[1][0], arena);
    ASSERT_EQ(level->_permanentObjectArray.Length(), 1);
    EXPECT_EQ(level->_permanentObjectArray[0], permanentTrigger);
    EXPECT_EQ(level->_sceneGroupBySceneId.Length(), 2);
    // Counts nested groups as well: three roots and the two inside the second root.
    EXPECT_EQ(level->_groupArray.Length(), 5);
    EXPECT_EQ(grid->get_RootGroup(), level->groupArray[1].get());
    // A root group is its own root, so callers need no special case for it.
    EXPECT_EQ(level->groupArray[1]->get_RootGroup(), level->groupArray[1].get());
}

TEST_F(LevelDataLists, LoadingTheSameDataTwiceBuildsTheSameIndices)
{
    auto level = level_of({group_of(Group::GroupTypeEnum::scene,
                                    {std::make_shared<LevelObject::AiPosition>(), std::make_shared<LevelObject::CustomTrigger>(),
                                     std::make_shared<LevelObject::AiPosition>()})});
    // Reads the level anew on each call, so the same lambda gives the state before and after the
    // second build.
    auto indices = [&] {
        std::vector<int32_t> out;
        for (const auto& object : level->groupArray[0]->childArray) out.push_back(object->_globalTypeSpecificId);
        out.push_back(level->_aiPositionArray.Length());
        return out;
    };
    const auto first = indices();
    level->on_root_asset_modified("levels/test");
    EXPECT_EQ(indices(), first);
    // The two AI positions are numbered 0 and 1 and the trigger 0, since numbering is per kind.
    // The final 2 is the number of AI positions; lists not emptied before rebuilding would make it
    // 4.
    EXPECT_EQ(first, (std::vector<int32_t>{0, 0, 1, 2}));
}

TEST_F(LevelDataLists, StartPositionsAndPoliceAttackPositions)
{
    LevelObject::PlayerStartGrid grid;
    grid.position = FixVec2(Fix::from_int(10), Fix::from_int(4));
    grid.offsetScale = FixVec2(Fix::from_int(2), Fix::from_int(1));
    // Raw fixed-point values with 0x10000 as one unit, so the expected offset is (-3, 1.5). The
    // grid's scale of (2, 1) stretches the two axes separately.
    EXPECT_EQ(grid.get_player_start_position(2), grid.position + FixVec2(Fix(-0x30000), Fix(0x18000)));
    EXPECT_EQ(grid.get_player_start_position(0), grid.position);
    // A negative index falls back to the grid's own position, whereas an index past the last slot
    // throws.
    EXPECT_EQ(grid.get_player_start_position(-1), grid.position);
    EXPECT_THROW(grid.get_player_start_position(4), ArgumentOutOfRangeException);

    auto near = std::make_shared<LevelObject::PoliceAttackPosition>();
    near->position = FixVec2(Fix::from_int(1), Fix());
    auto far = std::make_shared<LevelObject::PoliceAttackPosition>();
    far->position = FixVec2(Fix::from_int(7), Fix());
    const auto level = level_of({group_of(Group::GroupTypeEnum::scene, {near, far})});
    // Index 9 lies beyond the two positions and still gives a valid one, the second. With no
    // positions at all the result is the zero vector.
    EXPECT_EQ(level->get_police_attack_position(9), far->position);
    EXPECT_EQ(level_of({})->get_police_attack_position(0), FixVec2());
    EXPECT_EQ(level->get_PoliceAttackTransitionVector(), FixVec2(Fix::from_int(-10), Fix()));
}

TEST_F(LevelDataLists, SpawnZonesAreCentredAndTriggerBoxesStartAtThePosition)
{
    LevelObject::CharacterSpawner spawner;
    spawner.position = FixVec2(Fix::from_int(5), Fix::from_int(5));
    // 0x38000 is 3.5, which is 1.5 below the position of 5 on both axes: half of a zone 3 wide and
    // 3 high.
    EXPECT_EQ(spawner.get_SpawnZone().min, FixVec2(Fix(0x38000), Fix(0x38000)));
    LevelObject::CharacterTrigger trigger;
    trigger.position = spawner.position;
    // The trigger's box starts at the position instead of surrounding it, so a size of 3 puts its
    // far corner at 5 + 3 = 8.
    EXPECT_EQ(trigger.get_Bounds().max, FixVec2(Fix::from_int(8), Fix::from_int(8)));
}

}  // namespace
