#pragma once
// Resolving a command's level-object reference from its context: relative
// to the level object that runs it, in the active level's tree. A command
// run where no level object runs it (a move frame, a pickup) names nothing:
// one data error per reference naming the command's kind, an empty answer,
// and nothing resolved, so the reference still resolves once a level object
// runs it.

#include "core/array.h"
#include "gameplay/function_context.h"
#include "gameplay/game.h"
#include "schema/level_data.h"
#include "schema/level_object_paths.h"

#include <memory>
#include <string>

namespace level_refs {

// A data error about a command, logged once per command and message.
void report_once(const FunctionData& function, const std::string& context, const std::string& message);
// Logs that a command of kind `kindName` needs a level object.
void report_missing_level_object(const char* kindName);

template <class T>
const Array<std::shared_ptr<T>>& get_array(LevelObjectRef_s<T>& ref, const FunctionContext_s& context, const char* kindName)
{
    if (!context.levelObject) {
        if (ref._array.first_use_without_level_object()) report_missing_level_object(kindName);
        return Array<std::shared_ptr<T>>::empty();
    }
    const std::shared_ptr<LevelData> data = game::LevelData();
    static const level_object_paths::Roots noRoots = level_object_paths::Roots::empty();
    return level_object_paths::get_array(ref, *context.levelObject, data ? data->groupArray : noRoots);
}

template <class T>
std::shared_ptr<T> try_get_first(LevelObjectRef_s<T>& ref, const FunctionContext_s& context, const char* kindName)
{
    const Array<std::shared_ptr<T>>& objects = get_array(ref, context, kindName);
    return objects.Length() > 0 ? objects[0] : nullptr;
}

}  // namespace level_refs
