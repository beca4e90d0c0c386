// Level-object references: paths resolved from the level object that runs
// the command, once, in the level's tree.

#include "schema/level_object_names.h"
#include "schema/level_object_paths.h"
#include "scripted_level.h"

#include <gtest/gtest.h>

namespace {

using Spawner = LevelObject::CharacterSpawner;
using Group = LevelObject::Group;

// Checks how the text path of a level-object reference becomes an array of objects. Resolution
// starts at the group of the object that runs the command, or at the object itself if it is a
// group, and the result is kept in the reference. The tests compare spawner names, because several
// spawners share an id. The file ends with the display names that objects get in the level tree, a
// check that needs no level.
class LevelObjectPaths : public ScriptedLevel {
protected:
    // Root R: group S (the timeline, spawner s0, group Inner with s1), then
    // group Name (spawners with ids 3, 4, 3) and group Other (spawner o).
    void SetUp() override
    {
        ScriptedLevel::SetUp();
        runner = timeline({});
        s0 = object<Spawner>(0, "s0");
        s1 = object<Spawner>(0, "s1");
        n3 = object<Spawner>(3, "n3");
        n4 = object<Spawner>(4, "n4");
        n3b = object<Spawner>(3, "n3b");
        o = object<Spawner>(0, "o");
        use_level({group("R", {group("S", {runner, s0, group("Inner", {s1})}), group("Name", {n3, n4, n3b}),
                               group("Other", {o})})});
    }

    // Builds a new reference for each call, since a used one would return its earlier result
    // whatever the path. Objects of other types, such as the timeline, are left out.
    std::vector<std::string> names(const char* path, const LevelObject& from)
    {
        LevelObjectRef_s<Spawner> ref;
        ref.path = path == nullptr ? String() : String(path);
        std::vector<std::string> found;
        for (const auto& spawner : level_object_paths::get_array(ref, from, data->groupArray)) found.push_back(spawner->name.str());
        return found;
    }

    std::shared_ptr<LevelObject::Timeline> runner;
    std::shared_ptr<Spawner> s0, s1, n3, n4, n3b, o;
};

using Names = std::vector<std::string>;

// A dot separates steps, < climbs one group, a comma joins several paths and a final number picks
// by id. From the timeline in S, "<.Name.3" climbs to R, enters Name and finds n3 and n3b. Id 0 in
// S gives s0 but not the nested s1, so ids match direct children. An unknown group name is passed
// over, while an unknown id gives nothing, and a path written twice gives its objects twice.
TEST_F(LevelObjectPaths, PathsWalkGroupsByNameAndPickObjectsById)
{
    const struct {
        const char* path;
        Names expected;
    } cases[] = {
        {"<.Name.3", {"n3", "n3b"}},
        {"", {"s0", "s1"}},
        {nullptr, {"s0", "s1"}},
        {"<", {"s0", "s1", "n3", "n4", "n3b", "o"}},
        {"<.Name, <.Other", {"n3", "n4", "n3b", "o"}},
        {"<.Other, <.Name.4", {"o", "n4"}},
        {"Inner", {"s1"}},
        {"Missing", {"s0", "s1"}},
        {"<.Name.9", {}},
        {" 0 ", {"s0"}},
        {"<<.R.Other", {"o"}},
        {"<.Name.+4", {"n4"}},
        {"Inner, Inner", {"s1", "s1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(names(c.path, *runner), c.expected) << (c.path ? c.path : "(null)");
}

TEST_F(LevelObjectPaths, AGroupStartsFromItselfAndARootFromTheLevel)
{
    const std::shared_ptr<Group> root = data->groupArray[0];
    EXPECT_EQ(names("Other", *root), Names{"o"});
    EXPECT_EQ(names("<.R.Other", *root), Names{"o"}) << "above a root group is the level's list of roots";
}

TEST_F(LevelObjectPaths, AReferenceIsResolvedOnceThenReused)
{
    LevelObjectRef_s<Spawner> ref;
    ref.path = String("<.Other");
    const auto& first = level_object_paths::get_array(ref, *runner, data->groupArray);
    ASSERT_EQ(first.Length(), 1);
    // Emptying the root makes a second search come back with nothing, so finding o again can only
    // come from the kept array.
    data->groupArray[0]->childArray = Array<std::shared_ptr<LevelObject>>(0);
    const auto& again = level_object_paths::get_array(ref, *runner, data->groupArray);
    EXPECT_TRUE(again.same_instance(first));
    EXPECT_EQ(level_object_paths::try_get_first(ref, *runner, data->groupArray), o);
}

TEST_F(LevelObjectPaths, ACommandRunWithoutALevelObjectNamesNothingAndKeepsNothing)
{
    auto active = std::make_shared<FunctionData::timeline_set_active>();
    active->value = false;
    level->timelineInstanceArray[0].active = true;
    FunctionContext_s moveFrame;
    active->execute(moveFrame);
    EXPECT_TRUE(level->timelineInstanceArray[0].active);
    // Had the empty answer been kept, the next run from the timeline would reuse it and switch
    // nothing off.
    EXPECT_EQ(active->timelinesRef._array.get(), nullptr) << "the empty answer is not kept";

    FunctionContext_s fromTimeline(std::static_pointer_cast<LevelObject>(runner));
    active->execute(fromTimeline);
    EXPECT_FALSE(level->timelineInstanceArray[0].active);
}

}  // namespace

namespace {

// The label is a short kind with the id in brackets, then the quoted name and the last part of the
// data path. Missing parts are left out, as in "pik(2)".
TEST(LevelObjectNames, TheTreeShowsKindIdNameAndDataOrAGroupsOwnName)
{
    LevelObject::CharacterSpawner boss;
    boss.id = 0;
    boss.name = String("boss");
    boss.characterDataRef.set_Path("Characters/thug");
    EXPECT_EQ(level_object_names::get_Name(boss).str(), "chr(0) \"boss\" thug");
    LevelObject::PickupSpawner bare;
    bare.id = 2;
    EXPECT_EQ(level_object_names::get_Name(bare).str(), "pik(2)");
    LevelObject::Group group;
    group.set_Name(String("Arena"));
    // A group has two names: the one given by set_Name is shown, and this field, shared with other
    // level objects, is not.
    group.name = String("ignored");
    EXPECT_EQ(level_object_names::get_Name(group).str(), "Arena");
}

}  // namespace
