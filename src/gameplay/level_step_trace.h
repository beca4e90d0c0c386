#pragma once
// level_step_trace: which stages of the level update ran, in order, on this
// thread, for tests and desync diagnosis. Recording costs one test of a
// per-thread pointer while nobody listens; a listener owns its list.

#include <cstdint>
#include <vector>

namespace level_step_trace {

enum class StepEnum : int32_t {
    resetCharacters,
    spawnedTimeline,
    timePlayed,
    lastPositions,
    levelScripting,
    survival,
    groundPickups,
    characters,
    objects,
    objectHits,
    replacement,
    backgroundCollision,
    cameras,
    stuckPlayers,
    tutorials,
    leftWall,
    policeAttack,
    modeRules,
    challengeRules,
    grabs,
    grabConstraints,
    throwHits,
    bodyHits,
    moveHitTargets,
    tradeHits,
    moveHits,
    lineOfSight,
    combo,
    robots,
};

// The list this thread's steps are appended to; none: nothing is recorded.
// Initialised by a constant, so that a reader loads it directly rather than
// through the per-thread initialisation call (some thirty reads a step).
extern constinit thread_local std::vector<StepEnum>* listener;

inline void record(StepEnum step)
{
    if (listener != nullptr) listener->push_back(step);
}

}  // namespace level_step_trace
