/*
 * Both forms build a fresh context for each call, so no answer carries over from one command to
 * the next.
 */
#include "gameplay/function_data_extensions.h"

namespace function_data_extensions {

bool test(FunctionData* function, bool defaultValue, PhysicalObjectBase* body, AnimatedSprite* sprite,
          const std::shared_ptr<LevelObject>& levelObject)
{
    if (function == nullptr) return defaultValue;
    FunctionContext_s context(body, sprite, levelObject);
    function->execute(context);
    // A command that leaves the result at none tests as false; defaultValue covers only a missing
    // command.
    return context.result == FunctionResultEnum::positive;
}

void try_execute(FunctionData* function, PhysicalObjectBase* body, AnimatedSprite* sprite,
                 const std::shared_ptr<LevelObject>& levelObject)
{
    if (function == nullptr) return;
    FunctionContext_s context(body, sprite, levelObject);
    function->execute(context);
}

}  // namespace function_data_extensions
