// The AI's target search along x chooses what a walk of the whole character
// list chooses: on crowds of seeded positions and teams on a few x and depth
// steps (so many stand at equal x and at equal distance), spread wider than
// the 256.0 where every length saturates, in front or anywhere, also while
// a pass moves characters and the list loses one; searching and re-sorting
// in a steady pass allocate nothing.
#include "core/fix_math.h"
#include "gameplay/ai/target_index.h"
#include "gameplay/characters/character.h"
#include "gameplay/level_state.h"
#include "support/alloc_counter.h"
#include "support/sample_stage_crowd.h"
#include "support/sample_stage_game.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

using Characters = List<std::shared_ptr<Character>>;

bool alive_other_team(const Character& self, const Character& candidate)
{
    return candidate.teamId != self.teamId && candidate.life > Fix();
}

struct Choice {
    const std::shared_ptr<Character>* found = nullptr;
    bool tied = false;  // another candidate stood at the chosen one's distance
};

// The reference: every character in list order, the first of the nearest.
Choice walk_of_the_whole_list(const Characters& characters, const Character& self, bool inFrontOnly, Fix facing)
{
    Choice choice;
    Fix best = Fix::MaxValue;
    const FixVec2 own = self.LevelSpacePosition();
    for (const std::shared_ptr<Character>& candidate : characters) {
        if (candidate.get() == &self || !alive_other_team(self, *candidate)) continue;
        if (inFrontOnly && math::sign(candidate->X() - self.X()) != facing) continue;
        const Fix distance = own.get_distance(candidate->LevelSpacePosition());
        if (distance == best) choice.tied = true;
        if (distance < best) {
            best = distance;
            choice = Choice{&candidate, false};
        }
    }
    return choice;
}

struct Crowd {
    const char* name;
    int32_t fighters;
    int32_t xSteps;  // positions along x: xSteps steps of xStep from 0
    Fix xStep;
    int32_t depthSteps;  // along depth: depthSteps steps of 0.25
    int32_t teams;
    int32_t deadOneIn;  // one in this many at 0 life
};

class TargetIndexChoice : public testing::Test {
protected:
    // Places, teams and lives from the seeded generator.
    void scatter(const Crowd& crowd)
    {
        for (const std::shared_ptr<Character>& c : characters()) {
            put(*c, crowd);
            c->teamId = static_cast<int32_t>(random() % static_cast<uint32_t>(crowd.teams));
            c->life = random() % static_cast<uint32_t>(crowd.deadOneIn) == 0 ? Fix() : Fix::from_int(10);
        }
    }
    void put(Character& c, const Crowd& crowd)
    {
        c.sprite->position.x = crowd.xStep * static_cast<int32_t>(random() % static_cast<uint32_t>(crowd.xSteps));
        c.sprite->position.z = -(Fix(0x4000) * static_cast<int32_t>(random() % static_cast<uint32_t>(crowd.depthSteps)));
    }
    // Every character asks, anywhere and in front on each side; the count of
    // queries whose nearest had an equal.
    int32_t expect_every_choice_as_the_walk(TargetIndex& index, const char* when)
    {
        int32_t ties = 0;
        const Characters& list = characters();
        for (const std::shared_ptr<Character>& self : list) {
            struct Ask {
                bool inFrontOnly;
                int32_t facing;
            };
            for (const Ask ask : {Ask{false, 0}, Ask{true, 1}, Ask{true, -1}, Ask{true, 0}}) {
                const Fix facing = Fix::from_int(ask.facing);
                const Choice expected = walk_of_the_whole_list(list, *self, ask.inFrontOnly, facing);
                const std::shared_ptr<Character>* found = index.nearest(list, *self, ask.inFrontOnly, facing, alive_other_team);
                EXPECT_EQ(found, expected.found) << when << ": character " << (&self - list.data()) << " facing "
                                                 << ask.facing << (ask.inFrontOnly ? " in front" : "");
                ties += expected.tied ? 1 : 0;
            }
        }
        return ties;
    }
    Characters& characters() { return game->state->get_ActiveLevelState()->characterList; }

    std::unique_ptr<SampleStageGame> game;
    std::mt19937 random{88};
};

TEST_F(TargetIndexChoice, ChoosesAsTheWalkOfTheWholeList)
{
    const Crowd crowds[] = {
        {"a packed crowd", 300, 24, Fix(0x4000), 3, 3, 5},
        {"two teams on one column", 60, 1, Fix(), 6, 2, 4},
        {"a wide one", 200, 600, Fix::from_int(1), 4, 2, 6},
        {"a few far apart", 12, 3, Fix::from_int(300), 2, 2, 3},
    };
    for (const Crowd& crowd : crowds) {
        SCOPED_TRACE(crowd.name);
        game.reset();  // the one it replaces puts back what it installed
        game = std::make_unique<SampleStageGame>(0);
        spawn_sample_stage_crowd(*game, crowd.fighters);
        scatter(crowd);
        TargetIndex outside;
        EXPECT_GT(expect_every_choice_as_the_walk(outside, "outside a pass"), 0);

        // As the character pass keeps it: each character re-sorted after it
        // moved, or reported when another one moved it.
        TargetIndex index;
        index.begin_pass();
        for (int32_t round = 0; round < 3; ++round) {
            Characters& list = characters();
            for (int32_t place = round; place < list.Count(); place += 3) {
                put(*list[place], crowd);
                if (place % 2 == 0) index.refresh(list, place);
                else index.moved(list, *list[place]);
            }
            expect_every_choice_as_the_walk(index, "in the pass");
        }
        {
            // Sorted once, the pass's searches and re-sorts make nothing.
            const AllocationCounter counter;
            Characters& list = characters();
            for (int32_t place = 0; place < list.Count(); ++place) {
                put(*list[place], crowd);
                index.refresh(list, place);
                index.nearest(list, *list[place], false, Fix(), alive_other_team);
            }
            EXPECT_EQ(counter.count(), 0u);
        }
        characters().RemoveAt(characters().Count() / 2);
        expect_every_choice_as_the_walk(index, "after one left the list");
        index.end_pass();
    }
}

}  // namespace
