/*
 * Exercises the reflection-based deep clone, in-place copy, deep comparison and child search on
 * graphs of test records. The fixture registers the record types before a test body runs, and
 * scene() builds a fresh graph mixing records, lists, arrays, dictionaries, nulls and a shared
 * child. The tests then tell copies from originals in two ways: pointer or same_instance checks
 * show that an object is new, while deep_equals shows that its content matches. Since deep_equals
 * also judges the clones, a fault in its rules can surface in the clone tests as well.
 */
#include "persistence/reflection.h"
#include "support/test_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class DeepCopy : public testing::Test {
protected:
    // gtest calls this before each test of the fixture, so registration is repeated within one
    // process and has to tolerate that.
    void SetUp() override { register_test_records(); }

    static std::shared_ptr<Leaf> leaf(const char* label, int32_t count)
    {
        auto l = std::make_shared<Leaf>();
        l->label = label;
        l->count = count;
        return l;
    }

    // Later tests depend on the exact content: the child search expects the leaf labels in walking
    // order, and the clone test reads fixed indexes. Adding or moving a leaf here changes those
    // expectations.
    static std::shared_ptr<Scene> scene()
    {
        auto s = std::make_shared<Scene>();
        auto ring = std::make_shared<Ring>();
        ring->name = "ring";
        ring->position.x = Fix::from_int(3);
        // The null between two leaves checks that a gap keeps its position: the clone must still
        // have null at index 1 and "b" at index 2.
        ring->leaves = List<std::shared_ptr<Leaf>>{leaf("a", 1), nullptr, leaf("b", 2)};
        ring->marks = Array<int32_t>{4, 5};
        ring->named = Dictionary<String, std::shared_ptr<Leaf>>::make();
        ring->named.Add("first", leaf("c", 3));
        ring->set_Title("T");
        s->main = ring;
        s->second = ring;  // the same child in two places
        s->shapeArray = Array<std::shared_ptr<Shape>>{std::make_shared<Square>(), nullptr};
        s->points = List<Point_s>{Point_s{Fix::One, Fix::Zero, 7}};
        s->leafByName = std::make_shared<DicoList<String, std::shared_ptr<Leaf>>>();
        s->leafByName->Add("x", leaf("x", 9));
        s->scores = Dictionary<String, int32_t>::make();
        s->scores.Add("p1", 10);
        s->grid = List<List<int32_t>>{List<int32_t>{1}, List<int32_t>::make()};
        // A missing string and an empty one sit side by side because the clone has to keep them
        // apart.
        s->tags = Array<String>{"t", String(), ""};
        return s;
    }
};

// Text and numbers are not duplicated: the result is the very box passed in, which same_instance
// can tell from an equal new one. A null object gives null back instead of throwing.
TEST_F(DeepCopy, PrimitivesAreReturnedThemselves)
{
    const Object text = box(String("abc"));
    EXPECT_TRUE(reflection::deep_clone(text).same_instance(text));
    const Object number = box(int32_t{3});
    EXPECT_TRUE(reflection::deep_clone(number).same_instance(number));
    EXPECT_TRUE(reflection::deep_clone(Object()).is_null());
}

TEST_F(DeepCopy, CloneIsEqualAndIndependent)
{
    const auto original = scene();
    const auto copy = reflection::deep_clone(original);
    ASSERT_NE(copy, original);
    EXPECT_TRUE(reflection::deep_equals(original, copy));

    // The child held twice is cloned twice: two distinct, equal records.
    EXPECT_NE(copy->main, copy->second);
    EXPECT_NE(copy->main, original->main);
    EXPECT_TRUE(reflection::deep_equals(copy->main, copy->second));
    const auto ring = std::dynamic_pointer_cast<Ring>(copy->main);
    // A hard assertion, because the lines below dereference ring; a clone made as a plain Shape
    // would give null here.
    ASSERT_TRUE(ring);  // the run-time class is kept
    EXPECT_FALSE(ring->leaves.same_instance(std::static_pointer_cast<Ring>(original->main)->leaves));
    EXPECT_EQ(ring->leaves[1], nullptr);
    EXPECT_NE(ring->leaves[0], std::static_pointer_cast<Ring>(original->main)->leaves[0]);
    EXPECT_EQ(ring->titleWrites, 1);  // the property setter ran on the copy
    EXPECT_EQ(ring->named.Count(), 1);  // dictionaries are copied, keys kept
    // The keys are strings, so the copied dictionary shares the original's key instance, in line
    // with primitives being returned as they are.
    EXPECT_TRUE((*ring->named.begin()).first.same_instance((*std::static_pointer_cast<Ring>(original->main)->named.begin()).first));
    EXPECT_EQ(copy->points[0].untagged, 0);  // a member without field number is not copied
    EXPECT_EQ(copy->tags[1], nullptr);
    EXPECT_EQ(copy->tags[2], "");
    EXPECT_NE(copy->leafByName, original->leafByName);
    EXPECT_EQ(copy->leafByName->get_by_key_or_default("x")->count, 9);

    // Changing the copy leaves the original alone.
    ring->leaves[0]->count = 100;
    copy->grid[0].Add(2);
    EXPECT_FALSE(reflection::deep_equals(original, copy));
    EXPECT_EQ(std::static_pointer_cast<Ring>(original->main)->leaves[0]->count, 1);
    EXPECT_EQ(original->grid[0].Count(), 1);
}

// Here the array is the root of the clone instead of a member of a record, and both the container
// and its elements must be new.
TEST_F(DeepCopy, ArraysOfRecordsAreNewArraysOfNewRecords)
{
    Array<std::shared_ptr<Leaf>> leaves{leaf("a", 1)};
    const auto copy = reflection::deep_clone(leaves);
    EXPECT_FALSE(copy.same_instance(leaves));
    EXPECT_NE(copy[0], leaves[0]);
    EXPECT_EQ(copy[0]->label, "a");
}

TEST_F(DeepCopy, DeepCopyRefreshesAnExistingObjectInPlace)
{
    const auto source = std::make_shared<Circle>();
    source->radius = Fix::from_int(4);
    source->leaves = List<std::shared_ptr<Leaf>>{leaf("a", 1)};
    source->set_Title("src");
    const auto dest = std::make_shared<Circle>();
    // The destination exists beforehand and is filled, not replaced. Its leaf is still a clone, so
    // source and destination share no leaf afterwards.
    reflection::deep_copy<Circle>(source, dest);
    EXPECT_EQ(dest->radius, Fix::from_int(4));
    EXPECT_NE(dest->leaves[0], source->leaves[0]);
    EXPECT_EQ(dest->Title(), "src");
    EXPECT_TRUE(reflection::deep_equals(source, dest));

    // Only the members of the type named at the call are copied.
    const auto ringSource = std::make_shared<Ring>();
    ringSource->thickness = Fix::One;
    ringSource->name = "n";
    const auto ringDest = std::make_shared<Ring>();
    // The type argument picks the members, not the run-time class Ring: name is carried over as
    // "n", while thickness stays at Zero although the source holds One.
    reflection::deep_copy<Shape>(ringSource, ringDest);
    EXPECT_EQ(ringDest->name, "n");
    EXPECT_EQ(ringDest->thickness, Fix::Zero);
    EXPECT_THROW(reflection::deep_copy<Circle>(source, nullptr), NullReferenceException);
}

TEST_F(DeepCopy, EqualityRules)
{
    using reflection::deep_equals;
    EXPECT_TRUE(deep_equals(Object(), Object(), false));
    // Null and an empty list differ, whichever side the null is on.
    EXPECT_FALSE(deep_equals(Object(), box(List<int32_t>::make()), false));
    EXPECT_FALSE(deep_equals(box(List<int32_t>::make()), Object(), false));
    // The kind of container does not count, the elements and their number do: an array and a list
    // of 1, 2 are equal, but dropping the 2 breaks it.
    EXPECT_TRUE(deep_equals(box(Array<int32_t>{1, 2}), box(List<int32_t>{1, 2}), false));
    EXPECT_FALSE(deep_equals(box(Array<int32_t>{1, 2}), box(List<int32_t>{1}), false));
    // Same members, different run-time types.
    EXPECT_FALSE(deep_equals(box(std::make_shared<Circle>()), box(std::make_shared<Ring>()), false));
    // Boxed numbers of different width are unequal even when both hold 1; there is no numeric
    // conversion.
    EXPECT_FALSE(deep_equals(box(int32_t{1}), box(int64_t{1}), false));
    EXPECT_TRUE(deep_equals(box(String("a")), box(String("a")), false));
    EXPECT_FALSE(deep_equals(box(String("a")), box(String("A")), false));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN equals NaN here, unlike with the == operator, so a record holding NaN can still equal
    // its clone. Zero and negative zero are equal too.
    EXPECT_TRUE(deep_equals(box(nan), box(nan), false));
    EXPECT_TRUE(deep_equals(box(0.0), box(-0.0), false));
    EXPECT_TRUE(deep_equals(box(Fix(5)), box(Fix(5)), false));
    EXPECT_FALSE(deep_equals(box(Fix(5)), box(Fix(6)), false));

    auto a = Dictionary<String, int32_t>::make();
    auto b = Dictionary<String, int32_t>::make();
    a.Add("x", 1);
    a.Add("y", 2);
    b.Add("y", 2);
    b.Add("x", 1);
    EXPECT_TRUE(deep_equals(box(a), box(b), false));  // by key, not by order
    // Both dictionaries still have the keys x and y; just the value under x now differs, 1 against
    // 3, and that is enough.
    b.set_Item("x", 3);
    EXPECT_FALSE(deep_equals(box(a), box(b), false));
}

TEST_F(DeepCopy, YamlFlagAppliesToTheTopLevelOnly)
{
    auto a = std::make_shared<Circle>();
    auto b = std::make_shared<Circle>();
    b->weight = 99;  // a member outside the text form
    EXPECT_TRUE(reflection::deep_equals(box(a), box(b), true));
    EXPECT_FALSE(reflection::deep_equals(box(a), box(b), false));

    // The same two circles that were equal under the flag now sit one level down, in main. The
    // flag is not passed on to members, so the differing weight counts again.
    auto sa = std::make_shared<Scene>();
    auto sb = std::make_shared<Scene>();
    sa->main = a;
    sb->main = b;
    EXPECT_FALSE(reflection::deep_equals(box(sa), box(sb), true));
    // Elements of a top-level list are compared with the flag too.
    EXPECT_TRUE(reflection::deep_equals(box(List<std::shared_ptr<Circle>>{a}), box(List<std::shared_ptr<Circle>>{b}), true));
}

TEST_F(DeepCopy, ChildSearchIsPreOrderAndSkipsDictionaries)
{
    const auto s = scene();
    // Traced over scene(): the ring gives a and b with the null between them left out, the second
    // reference gives a and b again, and the DicoList gives x. Leaf c lives in the ring's
    // dictionary and is missing from the result.
    const auto leaves = reflection::get_child_array<Leaf>(box(s));
    std::vector<std::string> labels;
    for (const auto& l : leaves) labels.push_back(l->label.str());
    // main and second hold the same ring: it is walked twice. The ring's
    // dictionary is not looked into; the DicoList is a list and is.
    EXPECT_EQ(labels, (std::vector<std::string>{"a", "b", "a", "b", "x"}));

    const auto shapes = reflection::get_child_array<Shape>(box(s->main));
    ASSERT_EQ(shapes.Length(), 1);
    EXPECT_EQ(shapes[0], s->main);  // the root itself comes first
}

}  // namespace
