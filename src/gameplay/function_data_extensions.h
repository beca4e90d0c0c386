#pragma once
// Running commands and the shared operations of the command kinds: the
// test and try-execute forms the hosts use, the trigger test of the three
// trigger conditions, and the per-level state of stateful commands.
//
// Threads: the thread stepping the game, with that game current (game.h).

#include "core/array.h"
#include "core/exceptions.h"
#include "core/list.h"
#include "gameplay/function_context.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "schema/function_data.h"
#include "schema/function_instance.h"
#include "schema/level_data.h"
#include "schema/level_runtime_records.h"

#include <memory>

namespace function_data_extensions {

// True when the command answers positive in a context built from the body,
// sprite and level object; a missing command gives `defaultValue`.
bool test(FunctionData* function, bool defaultValue, PhysicalObjectBase* body, AnimatedSprite* sprite,
          const std::shared_ptr<LevelObject>& levelObject);
// Runs the command in such a context and drops its answer; a missing command does nothing.
void try_execute(FunctionData* function, PhysicalObjectBase* body, AnimatedSprite* sprite,
                 const std::shared_ptr<LevelObject>& levelObject);

// Whether the triggers fired: any of them with `orMultiple`, else all of
// them (an empty list: false with `orMultiple`, true without). A trigger's
// state is the element of `instances` at its type-specific id; an id
// outside the array counts as not fired.
template <class Trigger>
bool check_triggers(const Array<TriggerInstance_s>& instances, const Array<std::shared_ptr<Trigger>>& triggers,
                    bool orMultiple)
{
    for (const std::shared_ptr<Trigger>& trigger : triggers) {
        const int32_t id = trigger->_globalTypeSpecificId;
        const bool triggered = !instances.is_null() && id >= 0 && id < instances.Length() && instances[id].triggered;
        if (orMultiple && triggered) return true;
        if (!orMultiple && !triggered) return false;
    }
    return !orMultiple;
}

// The command's instance in the active level, or none when it has none yet
// (or there is no level). An instance of another type under the command's
// _globalId raises InvalidCastException.
template <class T>
std::shared_ptr<T> find_instance(const FunctionData& function)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return nullptr;
    for (const std::shared_ptr<FunctionInstance>& instance : level->functionInstanceList) {
        if (instance->functionDataId != function._globalId) continue;
        auto typed = std::dynamic_pointer_cast<T>(instance);
        if (!typed) throw InvalidCastException();
        return typed;
    }
    return nullptr;
}

// The command's instance in the active level, made on first use (appended
// to the level's list with the command's _globalId). An instance of another
// type under that id raises InvalidCastException. None without a level.
template <class T>
std::shared_ptr<T> get_instance(const FunctionData& function)
{
    if (std::shared_ptr<T> found = find_instance<T>(function)) return found;
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return nullptr;
    auto created = std::make_shared<T>();
    created->functionDataId = function._globalId;
    level->functionInstanceList.Add(created);
    return created;
}

// The command that owns an instance: the active level data's keyframe
// command at its id. None when the id names no command there (a command run
// off a keyframe has id -1) or when it is of another kind.
template <class T>
std::shared_ptr<T> get_data(const FunctionInstance& instance)
{
    const std::shared_ptr<LevelData> data = game::LevelData();
    if (!data || data->_functionDataArray.is_null()) return nullptr;
    const int32_t id = instance.functionDataId;
    if (id < 0 || id >= data->_functionDataArray.Length()) return nullptr;
    return std::dynamic_pointer_cast<T>(data->_functionDataArray[id]);
}

}  // namespace function_data_extensions
