#pragma once
// A copy of a game stepped quietly on a second thread, as another machine
// steps its own: the state hash after each frame, to compare with the live
// game's. The thread leaves no game and no acting character behind.

#include "data_folder/sample_stage_play.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/state_hash.h"
#include "persistence/reflection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

inline std::vector<uint64_t> quiet_copy_hashes(const std::shared_ptr<GameState>& copy,
                                               const std::vector<sample_stage::FrameInputs>& record)
{
    std::vector<uint64_t> hashes;
    std::thread other([&] {
        for (const sample_stage::FrameInputs& inputs : record) {
            copy->advance_one_frame(inputs, true);
            hashes.push_back(state_hash(*copy));
        }
        game::state = nullptr;
        game::character = nullptr;
    });
    other.join();
    return hashes;
}

// A whole run's frame hashes in one number.
inline uint64_t run_hash(const std::vector<uint64_t>& hashes)
{
    uint64_t run = 0;
    for (const uint64_t hash : hashes) run = (run ^ hash) * 0x100000001b3ull;
    return run;
}

// A fight session's end: the quiet copy, stepped over the record on a second
// thread, hashed as the live game did after every frame and ends deep-equal
// to it; the live game is the game again. The whole run in one number, the
// session's pin: it changes only when the fight's rules or the stage change
// on purpose.
inline void expect_copy_followed_the_run(const std::shared_ptr<GameState>& copy, const std::shared_ptr<GameState>& live,
                                         const std::vector<sample_stage::FrameInputs>& record,
                                         const std::vector<uint64_t>& liveHashes, uint64_t pinnedRun)
{
    const std::vector<uint64_t> copyHashes = quiet_copy_hashes(copy, record);
    game::state = live;
    EXPECT_EQ(copyHashes, liveHashes);
    EXPECT_TRUE(reflection::deep_equals(copy, live));
    const uint64_t run = run_hash(liveHashes);
    EXPECT_EQ(run, pinnedRun) << std::hex << run;
}
