// Crowds on the sample stage fight as they always did: the state after a
// stretch of a crowd's fight hashes as it did when every AI's target search
// walked the whole character list (the values pinned here), so the search
// along x chooses the same targets through every move, push, grab, death
// and spawn of a real fight.
#include "data_folder/sample_stage_play.h"
#include "gameplay/game_state.h"
#include "gameplay/level_state.h"
#include "gameplay/state_hash.h"
#include "support/sample_stage_crowd.h"
#include "support/sample_stage_game.h"

#include <gtest/gtest.h>

namespace {

TEST(AiCrowdFight, ACrowdFightsAsWhenEverySearchWalkedTheWholeList)
{
    struct Case {
        int32_t fighters;
        int32_t frames;
        uint64_t hash;
    };
    for (const Case c : {Case{512, 1200, 0x87041dc5fca54c66}, Case{2048, 150, 0x16a8a30afde439b0}}) {
        SampleStageGame game(0);
        spawn_sample_stage_crowd(game, c.fighters);
        for (int32_t frame = 0; frame < c.frames; ++frame)
            game.state->advance_one_frame(sample_stage::scripted_inputs(77, frame), true);
        EXPECT_EQ(state_hash(*game.state), c.hash) << c.fighters;
    }
}

}  // namespace
