#pragma once
// FunctionInstance: the run-time state of a stateful command, kept by the
// level state (its functionInstanceList) and written with it into game
// dumps. functionDataId is the _globalId of the command that owns the
// instance. An abstract record whose one kind is the objective command's
// FunctionData+wait_objective+Instance (schema/commands/objective_commands.h),
// stored under the kind number 102 before functionDataId; a message that does
// not start with it cannot make an instance ("No parameterless constructor
// found for FunctionInstance"). Main thread, with the game state.

#include "core/record.h"

#include <cstdint>

class FunctionInstance {
public:
    int32_t functionDataId = 0;

    virtual ~FunctionInstance() = 0;
};
inline FunctionInstance::~FunctionInstance() = default;
KEX_CLASS(FunctionInstance,
    KEX_FIELD(1, functionDataId),
    KEX_PROTO_ROOT)
