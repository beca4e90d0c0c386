#pragma once
// FunctionContext_s: what a running command knows about who runs it and
// where its answer goes. Built by the host that runs a command (a level
// object, an animation frame, a behaviour-tree node), passed by reference to
// FunctionData::execute, read back for the result. A plain value of the main
// thread; it owns nothing it names.
//
// So far it names the level object and the animated sprite whose frame
// runs the command (none for other hosts); the physical body and the
// character join it with their gameplay types.

#include "schema/level_object.h"

#include <cstdint>
#include <memory>
#include <utility>

class AnimatedSprite;

// The answer of a command: `none` for an action, `positive` or `negative`
// for a condition (negative also means "not finished yet" for a command that
// waits on a timeline).
enum class FunctionResultEnum : int32_t { none = 0, positive = 1, negative = 2 };

struct FunctionContext_s {
    AnimatedSprite* sprite = nullptr;  // not owned
    std::shared_ptr<LevelObject> levelObject;
    FunctionResultEnum result = FunctionResultEnum::none;

    FunctionContext_s() = default;
    explicit FunctionContext_s(std::shared_ptr<LevelObject> object) : levelObject(std::move(object)) {}

    void set_result(bool positive) { result = positive ? FunctionResultEnum::positive : FunctionResultEnum::negative; }
};
