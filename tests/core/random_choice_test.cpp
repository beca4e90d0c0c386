/*
 * Checks the begin, add, end protocol for choosing one id by weight from a candidate list kept per
 * thread. The end call draws once below the total weight and returns the first id whose running
 * sum exceeds the draw. Scripted generators force a chosen draw, and comparing positions with a
 * second generator shows how many samples were used.
 */
#include "core/random_choice.h"

#include "support/alloc_counter.h"
#include "support/random_test_support.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Ids 10, 20, 30 with weights 1, 0, 3: a total of 4.
void add_candidates()
{
    utils::im_get_random_begin();
    utils::im_get_random_add(10, 1);
    utils::im_get_random_add(20, 0);
    utils::im_get_random_add(30, 3);
}

TEST(RandomChoiceTest, ChoosesByRunningSumAndNeverAZeroWeight)
{
    const struct {
        int32_t draw;
        int32_t id;
    } cases[] = {{0, 10}, {1, 30}, {2, 30}, {3, 30}};
    // The running sums are 1, 1 and 4. Draw 0 is below 1 and gives 10; draw 1 is not, and 20 adds
    // nothing, so it falls to 30.
    for (const auto& c : cases) {
        RandomGenerator g = scripted_generator({sample_for_draw(c.draw, 4)});
        RandomGenerator reference = g;
        add_candidates();
        EXPECT_EQ(utils::im_get_random_end(g), c.id) << "draw " << c.draw;
        reference.Next(0, 4);
        expect_same_position(g, reference);
    }
}

TEST(RandomChoiceTest, NoPositiveTotalGivesMinusOneWithoutDrawing)
{
    RandomGenerator g;
    g.init(1);
    const RandomGenerator before = g;
    utils::im_get_random_begin();
    EXPECT_EQ(utils::im_get_random_end(g), -1);
    utils::im_get_random_begin();
    utils::im_get_random_add(1, 0);
    // The total here is -3, which is treated like the empty list above: no id and no sample used.
    utils::im_get_random_add(2, -3);
    EXPECT_EQ(utils::im_get_random_end(g), -1);
    expect_same_position(g, before);
}

TEST(RandomChoiceTest, BeginStartsAFreshChoice)
{
    // A choice leaves its partial running sum as the total: only begin resets it.
    RandomGenerator g = scripted_generator({sample_for_draw(0, 4), sample_for_draw(0, 1)});
    add_candidates();
    // The walk stops at 10 with a sum of 1, so the next end draws below 1 instead of below 4.
    EXPECT_EQ(utils::im_get_random_end(g), 10);
    EXPECT_EQ(utils::im_get_random_end(g), 10); // drew Next(0, 1) over the same list

    utils::im_get_random_begin();
    utils::im_get_random_add(7, 2);
    RandomGenerator h = scripted_generator({sample_for_draw(1, 2)});
    // Draw 1 would land on 30 if the old candidates were still listed, since their sums are 1, 1
    // and 4.
    EXPECT_EQ(utils::im_get_random_end(h), 7);
}

TEST(RandomChoiceTest, EachThreadHasItsOwnCandidates)
{
    add_candidates();
    std::thread other([] {
        EXPECT_THROW(utils::im_get_random_add(1, 1), NullReferenceException); // no begin yet on this thread
        utils::im_get_random_begin();
        utils::im_get_random_add(99, 5);
        RandomGenerator g = scripted_generator({sample_for_draw(4, 5)});
        EXPECT_EQ(utils::im_get_random_end(g), 99);
    });
    other.join();
    // Had the threads shared a list, the other thread's begin would have wiped these candidates.
    RandomGenerator g = scripted_generator({sample_for_draw(3, 4)});
    EXPECT_EQ(utils::im_get_random_end(g), 30);
}

TEST(RandomChoiceTest, LaterChoicesReuseTheThreadsCandidateList)
{
    RandomGenerator g;
    g.init(3);
    add_candidates();
    utils::im_get_random_end(g);
    // Counting starts after one full choice, so the list has already grown to hold three
    // candidates.
    AllocationCounter counter;
    add_candidates();
    const int32_t id = utils::im_get_random_end(g);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_NE(id, 20);
}

} // namespace
