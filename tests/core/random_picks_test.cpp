/*
 * Checks uniform picks, pick-and-remove, shuffles and weighted picks over List and Array, all
 * drawing from a generator the caller passes in. A pick from a null or empty collection gives a
 * zero value, or -1 for an index, and leaves the generator where it was. Otherwise the number of
 * samples and the bound of each draw are part of the contract. They are checked by scripting the
 * draws or by replaying them on a copy of the generator.
 */
#include "core/random_picks.h"

#include "support/alloc_counter.h"
#include "support/random_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An element held by value. The defaulted equality lets a test compare a pick with Weighted{}, the
// zero value.
struct Weighted {
    int32_t id = 0;
    int32_t probability = 0;
    int32_t Probability() const { return probability; }
    bool operator==(const Weighted&) const = default;
};

// The counterpart held through shared_ptr, whose weight must be read through the handle and whose
// zero value is nullptr.
class WeightedClass {
public:
    explicit WeightedClass(int32_t weight) : weight(weight) {}
    int32_t Probability() const { return weight; }

private:
    int32_t weight;
};

static_assert(IProbability<Weighted>);
// The handle itself has no Probability(), so the concept has to look through the pointer.
static_assert(WeightedElement<std::shared_ptr<WeightedClass>>);
static_assert(!WeightedElement<int32_t>);

RandomGenerator seeded(int32_t seed)
{
    RandomGenerator generator;
    generator.init(seed);
    return generator;
}

// Copies into a std::vector so that whole lists can be compared, order included.
std::vector<std::string> contents(const List<std::string>& list) { return {list.begin(), list.end()}; }

TEST(RandomPicksTest, MissingOrEmptyCollectionsGiveTheZeroValueWithoutDrawing)
{
    RandomGenerator g = seeded(4);
    const RandomGenerator before = g;
    // A default-constructed List is null while make() gives an empty one; both must act alike.
    EXPECT_EQ(utils::get_random(List<int32_t>(), g), 0);
    EXPECT_EQ(utils::get_random(List<int32_t>::make(), g), 0);
    EXPECT_EQ(utils::get_random(Array<std::string>(), g), "");
    EXPECT_EQ(utils::get_random(Array<std::shared_ptr<WeightedClass>>(0), g), nullptr);
    EXPECT_EQ(utils::get_random_and_remove(List<int32_t>(), g), 0);
    EXPECT_EQ(utils::index_random_with_probability(List<Weighted>(), g), -1);
    EXPECT_EQ(utils::index_random_with_probability(Array<Weighted>(0), g), -1);
    // A non-empty collection whose weights total 0 also counts as having nothing to pick.
    EXPECT_EQ(utils::get_random_with_probability(Array<Weighted>{{1, 0}, {2, 0}}, g), Weighted{});
    EXPECT_EQ(utils::get_random_with_probability(List<std::shared_ptr<WeightedClass>>(), g), nullptr);
    expect_same_position(g, before);
}

TEST(RandomPicksTest, UniformPicksDrawOnceOverTheCount)
{
    const List<int32_t> list{10, 11, 12, 13, 14};
    const Array<int32_t> arr{20, 21, 22};
    RandomGenerator g = seeded(5);
    RandomGenerator reference = g;
    for (int i = 0; i < 20; ++i) {
        // Each element is a base plus its own index, so the replayed draw predicts the value
        // picked.
        EXPECT_EQ(utils::get_random(list, g), 10 + reference.Next(0, 5));
        EXPECT_EQ(utils::get_random(arr, g), 20 + reference.Next(0, 3));
    }
    expect_same_position(g, reference);
    EXPECT_EQ(list.Count(), 5);
}

TEST(RandomPicksTest, PickAndRemoveShiftsTheLaterElementsDown)
{
    const List<std::string> list{"a", "b", "c", "d"};
    RandomGenerator g = scripted_generator({sample_for_draw(1, 4), sample_for_draw(2, 3)});
    EXPECT_EQ(utils::get_random_and_remove(list, g), "b");
    EXPECT_EQ(contents(list), (std::vector<std::string>{"a", "c", "d"}));
    // Index 2 is "d" only if the order was kept. Moving the last element into the gap would have
    // left a, d, c and given "c" here.
    EXPECT_EQ(utils::get_random_and_remove(list, g), "d");
    EXPECT_EQ(contents(list), (std::vector<std::string>{"a", "c"}));
}

TEST(RandomPicksTest, ShuffleKeepsTheDrawOrder)
{
    const List<std::string> list{"a", "b", "c"};
    // The leftover entry shows that shuffle clears the scratch list before using it; otherwise it
    // could turn up among the results.
    const List<std::string> scratch{"left over"};
    // Draw 2 of a, b, c takes "c", draw 0 of a, b takes "a", and draw 0 of the remaining one takes
    // "b". The last draw has one possible result but still uses a sample.
    RandomGenerator g = scripted_generator({sample_for_draw(2, 3), sample_for_draw(0, 2), sample_for_draw(0, 1)});
    RandomGenerator reference = g;
    utils::shuffle(list, scratch, g);
    EXPECT_EQ(contents(list), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(scratch.Count(), 0);
    reference.Next(0, 3);
    reference.Next(0, 2);
    reference.Next(0, 1);
    expect_same_position(g, reference);
}

TEST(RandomPicksTest, ShuffleDrawsOncePerElementWithAShrinkingBound)
{
    const List<int32_t> list = List<int32_t>::make();
    for (int32_t i = 0; i < 40; ++i) list.Add(i);
    const List<int32_t> scratch = List<int32_t>::make();
    RandomGenerator g = seeded(6);
    RandomGenerator reference = g;
    utils::shuffle(list, scratch, g);

    // A plain model of the shuffle: each draw picks from what is left, and erasing keeps the rest
    // in order. Swapping the last element into the gap would give another permutation from the
    // same seed.
    std::vector<int32_t> remaining;
    for (int32_t i = 0; i < 40; ++i) remaining.push_back(i);
    for (int32_t i = 0; i < 40; ++i) {
        const int32_t index = reference.Next(0, 40 - i);
        EXPECT_EQ(list[i], remaining[static_cast<size_t>(index)]);
        remaining.erase(remaining.begin() + index);
    }
    expect_same_position(g, reference);
}

TEST(RandomPicksTest, ShuffleOfNothingDrawsNothing)
{
    RandomGenerator g = seeded(7);
    const RandomGenerator before = g;
    const List<int32_t> scratch{1, 2};
    utils::shuffle(List<int32_t>::make(), scratch, g);
    // The scratch list is emptied even though there was nothing to shuffle.
    EXPECT_EQ(scratch.Count(), 0);
    // A null scratch list is accepted as long as there are no elements to move.
    utils::shuffle(List<int32_t>(), List<int32_t>(), g);
    expect_same_position(g, before);

    const List<int32_t> list{1, 2};
    // With elements present it raises, and it does so before the list is touched or a sample is
    // used.
    EXPECT_THROW(utils::shuffle(list, List<int32_t>(), g), NullReferenceException);
    EXPECT_EQ(list.Count(), 2);
    expect_same_position(g, before);
}

TEST(RandomPicksTest, WeightedPickWalksTheRunningSum)
{
    // The running sums are 0, 3 and 4, and the first sum above the draw wins. Draw 0 is not below
    // 0, so the zero weight is passed over; draws 0 to 2 give index 1 and draw 3 gives index 2.
    const Array<Weighted> weights{{1, 0}, {2, 3}, {3, 1}};
    const struct {
        int32_t draw;
        int32_t index;
    } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}};
    for (const auto& c : cases) {
        RandomGenerator g = scripted_generator({sample_for_draw(c.draw, 4)});
        RandomGenerator reference = g;
        EXPECT_EQ(utils::index_random_with_probability(weights, g), c.index) << "draw " << c.draw;
        reference.Next(0, 4);
        expect_same_position(g, reference);
    }
    RandomGenerator g = scripted_generator({sample_for_draw(3, 4)});
    EXPECT_EQ(utils::get_random_with_probability(weights, g), (Weighted{3, 1}));
}

TEST(RandomPicksTest, NegativeWeightsLowerTheTotalAndAreNeverChosen)
{
    const List<Weighted> weights{{1, -1}, {2, 2}, {3, 1}};
    // Total 2: sums -1, 1, 2.
    RandomGenerator g = scripted_generator({sample_for_draw(0, 2), sample_for_draw(1, 2)});
    // Draw 0 passes -1 and stops at the sum 1. The negative entry takes away from the one after
    // it, so weight 2 wins just one of the two draws.
    EXPECT_EQ(utils::index_random_with_probability(weights, g), 1);
    EXPECT_EQ(utils::index_random_with_probability(weights, g), 2);
}

TEST(RandomPicksTest, WeightedPickReadsClassElementsThroughTheirHandles)
{
    const auto light = std::make_shared<WeightedClass>(1);
    const auto heavy = std::make_shared<WeightedClass>(9);
    const List<std::shared_ptr<WeightedClass>> list{light, heavy};
    // The total is 10 and the first sum is 1, so draw 0 is the only one that picks light.
    RandomGenerator g = scripted_generator({sample_for_draw(0, 10), sample_for_draw(1, 10)});
    EXPECT_EQ(utils::get_random_with_probability(list, g), light);
    EXPECT_EQ(utils::get_random_with_probability(list, g), heavy);

    const List<std::shared_ptr<WeightedClass>> withMissing{light, nullptr};
    // A null element raises when its weight is needed; it isn't counted as zero.
    EXPECT_THROW(utils::index_random_with_probability(withMissing, g), NullReferenceException);
}

TEST(RandomPicksTest, PicksAndShufflesAllocateNothing)
{
    const List<int32_t> list{1, 2, 3, 4, 5, 6};
    // Room for all six elements is set aside before counting starts, so the shuffle has no need to
    // grow the scratch list.
    const List<int32_t> scratch = List<int32_t>::make(6);
    const Array<Weighted> weights{{1, 2}, {2, 5}};
    RandomGenerator g = seeded(9);
    AllocationCounter counter;
    utils::shuffle(list, scratch, g);
    const int32_t picked = utils::get_random(list, g) + utils::get_random_with_probability(weights, g).id;
    const int32_t removed = utils::get_random_and_remove(list, g);
    EXPECT_EQ(counter.count(), 0u);
    // Ids and elements are all at least 1, so a sum above 0 also puts the results to use.
    EXPECT_GT(picked + removed, 0);
    EXPECT_EQ(list.Count(), 5);
}

} // namespace
