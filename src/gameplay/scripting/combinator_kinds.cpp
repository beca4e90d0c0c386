// multiple, and, or, not: the kinds that run other commands. `multiple`
// shares its context with its children; the others give each child a copy
// of theirs and decide their own answer from the copy's.
#include "gameplay/scripting/command_table.h"
#include "schema/commands/flow_commands.h"

namespace scripting {
namespace {

void run_multiple(FunctionData::multiple& kind, FunctionContext_s& context)
{
    if (kind.functionArray.is_null()) return;
    for (const std::shared_ptr<FunctionData>& child : kind.functionArray)
        if (child) child->execute(context);
}

// `and` stops at the first child answering `stopAt` (the caller then takes
// that answer); when none does the caller takes the other one. A child
// that answers nothing passes an `and` and fails an `or`, since its copy
// hands the caller's own result back.
void run_until(const Array<std::shared_ptr<FunctionData>>& children, FunctionResultEnum stopAt,
               FunctionResultEnum otherwise, FunctionContext_s& context)
{
    if (children.is_null() || children.Length() == 0) return;
    for (const std::shared_ptr<FunctionData>& child : children) {
        FunctionContext_s copy = context;
        if (child) child->execute(copy);
        if (copy.result == stopAt) {
            context.result = stopAt;
            return;
        }
    }
    context.result = otherwise;
}

void run_and(FunctionData::and_& kind, FunctionContext_s& context)
{
    run_until(kind.functionArray, FunctionResultEnum::negative, FunctionResultEnum::positive, context);
}

void run_or(FunctionData::or_& kind, FunctionContext_s& context)
{
    run_until(kind.functionArray, FunctionResultEnum::positive, FunctionResultEnum::negative, context);
}

void run_not(FunctionData::not_& kind, FunctionContext_s& context)
{
    if (!kind.function) return;
    FunctionContext_s copy = context;
    kind.function->execute(copy);
    if (copy.result == FunctionResultEnum::positive) context.result = FunctionResultEnum::negative;
    else if (copy.result == FunctionResultEnum::negative) context.result = FunctionResultEnum::positive;
}

}  // namespace

void add_combinator_kinds(function_kinds::Table& table)
{
    set_kind<FunctionData::multiple, run_multiple>(table);
    set_kind<FunctionData::and_, run_and>(table);
    set_kind<FunctionData::or_, run_or>(table);
    set_kind<FunctionData::not_, run_not>(table);
}

}  // namespace scripting
