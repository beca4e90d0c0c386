#pragma once
// LevelLinks: the level update's seams to level scripting and survival, as
// one table of plain function pointers that the program installs at
// start-up (install_level_links). The default answers for a game without
// scripting: the instance arrays are sized from the level data's arrays,
// every spawner spawns, a command does nothing and answers not positive,
// and scripting, the character-spawned timeline and survival do nothing.
// The scripting and survival code installs its own table.
//
// Threads: installed once on the main thread before any game runs; called on
// the thread stepping the game, with that thread's game current.

#include "gameplay/function_context.h"
#include "schema/function_data.h"
#include "schema/training_move_enum.h"

#include <memory>

class Character;
class LevelState;
class PhysicalObjectBase;

// What a training objective is told: a recognised move (`moveName` none) or
// a move of that name that hit `target` (none for a jump cancel).
struct TrainingEvent_s {
    Character* character = nullptr;
    TrainingMoveEnum move = TrainingMoveEnum::hit;
    const String* moveName = nullptr;
    PhysicalObjectBase* target = nullptr;
};

struct LevelLinks {
    // Sizes the level's per-object run-time arrays from its data.
    void (*update_instance_arrays)(LevelState& level);
    // Whether a spawner's object spawns (a scene or timeline may hold it back).
    bool (*should_spawn)(LevelState& level, const LevelObject& spawner) = [](LevelState&, const LevelObject&) {
        return true;
    };
    // Runs a command; the answer is in the context.
    void (*execute)(FunctionData& function, FunctionContext_s& context) = [](FunctionData&, FunctionContext_s&) {};
    void (*update_level_scripting)(LevelState& level) = [](LevelState&) {};
    // One frame of a character-spawned timeline (`timeline` is what the
    // reference names, possibly none or no timeline).
    void (*update_timeline)(LevelState& level, const std::shared_ptr<LevelObject>& timeline, int32_t& timer,
                            int32_t& loops) = [](LevelState&, const std::shared_ptr<LevelObject>&, int32_t&, int32_t&) {};
    void (*update_survival)(LevelState& level) = [](LevelState&) {};
    // A training event for the objectives waiting in the level's running
    // commands: a recognised move, or (with a move name) a move that hit.
    void (*report_training_event)(LevelState& level, const TrainingEvent_s& event) =
        [](LevelState&, const TrainingEvent_s&) {};

    LevelLinks();
};

namespace level_links {

const LevelLinks& get();
// Start-up only, on the main thread, before any game runs.
void install(const LevelLinks& links);

}  // namespace level_links
