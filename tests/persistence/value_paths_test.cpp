/*
 * Reads, writes and searches object graphs by paths, given either as dotted text such as
 * "leaves.1.count" or as lists of field numbers and list indexes. Each test boxes a root object,
 * passes it to the reflection functions and then looks at the original object to see whether a
 * write reached it. The fixture registers the record types before each test, since the paths are
 * resolved through their descriptions. Reading and writing treat bad indexes differently, and so
 * do text paths and number paths.
 */
#include "core/utils_log.h"
#include "persistence/reflection.h"
#include "support/test_records.h"

#include <gtest/gtest.h>

namespace {

class ValuePaths : public testing::Test {
protected:
    void SetUp() override { register_test_records(); }

    static std::shared_ptr<Circle> circle()
    {
        auto c = std::make_shared<Circle>();
        for (int32_t i = 0; i < 3; ++i) {
            auto l = std::make_shared<Leaf>();
            // The count equals the leaf's index, so a test can tell from the count which leaf a
            // path reached.
            l->count = i;
            // Both arms of the conditional must have the same type; the cast to void makes the
            // assignment match Add.
            c->leaves.is_null() ? void(c->leaves = List<std::shared_ptr<Leaf>>{l}) : c->leaves.Add(l);
        }
        return c;
    }
};

TEST_F(ValuePaths, ReadingSteps)
{
    const auto c = circle();
    const Object root = box(c);
    EXPECT_TRUE(reflection::get_value_at_path(root, "").same_instance(root));
    EXPECT_TRUE(reflection::get_value_at_path(root, String()).same_instance(root));
    const Object list = box(c->leaves);
    // The read clamps into the list.
    EXPECT_EQ(unbox<std::shared_ptr<Leaf>>(reflection::get_value_at_path(list, "7"))->count, 2);
    EXPECT_EQ(unbox<std::shared_ptr<Leaf>>(reflection::get_value_at_path(list, "-2"))->count, 0);
    // Surrounding spaces and a plus sign are accepted when a step is parsed as an index; a word is
    // a format error.
    EXPECT_EQ(unbox<std::shared_ptr<Leaf>>(reflection::get_value_at_path(list, " +1 "))->count, 1);
    EXPECT_THROW(reflection::get_value_at_path(list, "one"), FormatException);
    // An empty list has no item to clamp to, so the read gives null.
    EXPECT_TRUE(reflection::get_value_at_path(box(List<int32_t>::make()), "0").is_null());
    EXPECT_EQ(unbox<int32_t>(reflection::get_value_at_path(root, "leaves.1.count")), 1);
    EXPECT_EQ(unbox<int32_t>(reflection::get_value_at_path(root, "leaves..1.count")), 1);  // an empty step stays
    EXPECT_EQ(unbox<String>(reflection::get_value_at_path(root, "caption")), "untitled");  // a former name
    // An unknown member gives null, and the step after it does not raise an error.
    EXPECT_TRUE(reflection::get_value_at_path(root, "nothing.count").is_null());

    const auto pairs = reflection::get_id_value_pair_array(root, "leaves.2");
    // The result has one entry per step, pairing the step's text with the value reached there.
    ASSERT_EQ(pairs.Length(), 2);
    EXPECT_EQ(pairs[0].id, "leaves");
    EXPECT_EQ(pairs[1].id, "2");
    EXPECT_EQ(unbox<std::shared_ptr<Leaf>>(pairs[1].value), c->leaves[2]);
    EXPECT_EQ(reflection::get_id_value_pair_array(Object(), "a").Length(), 0);
}

TEST_F(ValuePaths, WritingThroughValueRecords)
{
    const auto c = circle();
    const Object root = box(c);
    const Object value = box(Fix::from_int(7));
    // An empty path means the root itself, so the new value is returned in its place; a longer
    // path returns the root it was given.
    EXPECT_TRUE(reflection::set_value_at_path(root, "", value).same_instance(value));
    EXPECT_TRUE(reflection::set_value_at_path(root, "position.x", value).same_instance(root));
    EXPECT_EQ(c->position.x, Fix::from_int(7));  // the stored position changed, not a copy
    reflection::set_value_at_path(root, "leaves.1.count", box(int32_t{50}));
    EXPECT_EQ(c->leaves[1]->count, 50);
    EXPECT_TRUE(reflection::set_value_at_id(root, "nothing", value).is_null());
    EXPECT_TRUE(reflection::set_value_at_id(Object(), "x", value).is_null());
}

TEST_F(ValuePaths, WritingOutsideAListLogsAndChangesNothing)
{
    const Object list = box(List<int32_t>{1, 2, 3});
    // The log is shared by the process, so the test counts from its present length instead of
    // assuming it is empty.
    const int32_t before = utils::logLineList.Count();
    // Index 3 is one past the last item. The write neither clamps, as a read would, nor appends;
    // it logs and returns the same list.
    EXPECT_TRUE(reflection::set_value_at_id(list, "3", box(int32_t{9})).same_instance(list));
    EXPECT_EQ(unbox<List<int32_t>>(list).Count(), 3);
    const auto lines = utils::logLineList.snapshot();
    ASSERT_EQ(lines.Count(), before + 1);
    EXPECT_EQ(lines[before], "[reflection] Trying to write item outside of list: <Int32>>3");
    reflection::set_value_at_id(list, String(), box(int32_t{8}));  // a null step is index 0
    EXPECT_EQ(unbox<List<int32_t>>(list)[0], 8);
    // A negative index raises an error here, while one past the end is just logged.
    EXPECT_THROW(reflection::set_value_at_id(list, "-1", box(int32_t{9})), ArgumentOutOfRangeException);
    EXPECT_THROW(reflection::set_value_at_id(list, "x", box(int32_t{9})), FormatException);
}

TEST_F(ValuePaths, TypesAlongMissingValues)
{
    const auto s = std::make_shared<Scene>();
    const Object root = box(s);
    EXPECT_EQ(reflection::get_type_at_path(root, type_of<Scene>(), ""), type_of<Scene>());
    // The declared field types are followed where values are missing, so the path needs no
    // complete object graph.
    EXPECT_EQ(reflection::get_type_at_path(root, type_of<Scene>(), "main.position.x"), type_of<Fix>());
    EXPECT_EQ(reflection::get_type_at_path(root, type_of<Scene>(), "points.0"), type_of<Point_s>());
    EXPECT_EQ(reflection::get_type_at_path(root, type_of<Scene>(), "main.nothing"), nullptr);
    // With an object assigned, the path to main must report Ring, the type of the object it holds.
    s->main = std::make_shared<Ring>();
    EXPECT_EQ(reflection::get_type_at_path(root, type_of<Scene>(), "main"), type_of<Ring>());
    // Without a root object the walk starts from the given type, and an index step leads to the
    // list's element type.
    EXPECT_EQ(reflection::get_type_at_path(Object(), type_of<Ring>(), "marks.0"), type_of<int32_t>());
}

TEST_F(ValuePaths, FieldNumberPaths)
{
    auto s = std::make_shared<Scene>();
    s->points = List<Point_s>{Point_s{}, Point_s{Fix::One, Fix::One, 0}};
    s->leaf = std::make_shared<Leaf>();
    s->leaf->count = 4;
    const Object root = box(s);
    EXPECT_EQ(unbox<int32_t>(reflection::get_value_at_tag_enumerable(root, {15, 1})), 4);  // leaf.count
    // What a number means depends on where the path stands: 4 is the field points, 1 is an index
    // into that list, and 2 is the field y of the item.
    EXPECT_EQ(unbox<Fix>(reflection::get_value_at_tag_enumerable(root, {4, 1, 2})), Fix::One);  // points.1.y
    // Number paths do not clamp: index 2 in this list of two items reads as null, whereas a text
    // step would give the last item.
    EXPECT_TRUE(reflection::get_value_at_tag(box(s->points), 2).is_null());
    EXPECT_TRUE(reflection::get_value_at_tag(root, 42).is_null());
    // The value record read from the list is written back into it.
    reflection::set_value(root, {4, 0, 1}, box(Fix::from_int(2)));
    EXPECT_EQ(s->points[0].x, Fix::from_int(2));
    // Writing past the end by number returns null, unlike the text form, which returns the list.
    EXPECT_TRUE(reflection::set_value_at_tag(box(s->points), 5, Object()).is_null());
    // On a subclass, a field number shared with the base selects the base's member.
    EXPECT_EQ(reflection::get_path_from_tag_enumerable(type_of<Circle>(), {2, 1, 1}), "position.x.raw");
    // Types alone are enough to translate numbers into names. The 0 is copied as a list index,
    // since a list has no field numbers.
    EXPECT_EQ(reflection::get_path_from_tag_enumerable(type_of<Scene>(), {4, 0, 2}), "points.0.y");
}

TEST_F(ValuePaths, FindingObjects)
{
    const auto c = circle();
    const Object root = box(c);
    EXPECT_EQ(reflection::find_object_and_get_value_path(root, root, ""), "");
    EXPECT_EQ(reflection::find_object_and_get_value_path(root, box(c->leaves[2]), ""), "leaves.2");
    // The last argument is appended to the path that was found. An empty one adds nothing, and a
    // null one makes the whole result null.
    EXPECT_EQ(reflection::find_object_and_get_value_path(root, box(c->leaves[2]), "count"), "leaves.2.count");
    EXPECT_TRUE(reflection::find_object_and_get_value_path(root, box(c->leaves[2]), String()).is_null());
    EXPECT_TRUE(reflection::find_object_and_get_value_path(root, box(std::make_shared<Leaf>()), "").is_null());
    // A new box around the same list still matches, so the search does not depend on which box
    // holds it.
    EXPECT_EQ(reflection::find_object_and_get_value_path(root, box(c->leaves), ""), "leaves");
}

TEST_F(ValuePaths, JoiningPaths)
{
    EXPECT_EQ(reflection::append_value_path(String(), String()), "");
    EXPECT_EQ(reflection::append_value_path("a", ""), "a");
    EXPECT_EQ(reflection::append_value_path("", "b"), "b");
    EXPECT_EQ(reflection::append_value_path("a", "b"), "a.b");
    const List<String> ids{"a", "b", "c"};
    // The second argument is added to the number of ids to be joined: 3 - 1 = 2 leaves "a.b", and
    // 3 - 2 = 1 leaves "a".
    EXPECT_EQ(reflection::get_value_path(ids, -1), "a.b");
    EXPECT_EQ(reflection::get_value_path(ids, 0), "a.b.c");
    EXPECT_EQ(reflection::get_value_path(ids, -2), "a");
    EXPECT_EQ(reflection::get_value_path(List<String>(), 0), "");
    // The overload for pairs joins their ids and does not need the values, which are null here.
    const List<reflection::IdValuePair_s> pairs{{"x", Object()}, {"y", Object()}};
    EXPECT_EQ(reflection::get_value_path(pairs, 0), "x.y");
}

}  // namespace
