#pragma once
// The behaviour-tree kinds with children: composites that run their children
// in order, at random or together, and decorators that gate one child by an
// attack token, the target's position, the AI phase, a command-language
// condition or a cooldown. Field 1 of each kind part is ChildArray, every
// child a complete node message; a missing list stays missing when read.
// Immutable once read, like every tree.

#include "core/fix.h"
#include "core/utils_checks.h"
#include "core/record.h"
#include "schema/ai_token_enum.h"
#include "schema/bt_node_data.h"
#include "schema/function_data.h"

#include <cstdint>
#include <memory>

// Runs its children in order, optionally synchronised on the frame counter.
class BtSequence : public BtNodeData, public BtNodeDataChildren {
public:
    bool continueOnFailure = false;
    int32_t synchronisePeriod = 0;
};
KEX_SUBCLASS(BtSequence, BtNodeData, 3,
    KEX_PROPERTY(1, ChildArray),
    KEX_FIELD(2, continueOnFailure).label("continue on failure and always succeeds"),
    KEX_FIELD(3, synchronisePeriod))

// Picks a child at random by weight, or as a deck of cards.
class BtRandomSelector : public BtNodeData, public BtNodeDataChildren {
public:
    bool loop = false;
    bool deckOfCards = false;  // ignores weights and tokenMovePercentage
};
KEX_SUBCLASS(BtRandomSelector, BtNodeData, 5,
    KEX_PROPERTY(1, ChildArray),
    KEX_FIELD(2, loop),
    KEX_FIELD(3, deckOfCards))

// Runs its children together, optionally looping for a duration.
class BtParallelSelector : public BtNodeData, public BtNodeDataChildren {
public:
    bool loop = false;
    int32_t loopDuration = 0;
};
KEX_SUBCLASS(BtParallelSelector, BtNodeData, 7,
    KEX_PROPERTY(1, ChildArray),
    KEX_FIELD(2, loop),
    KEX_FIELD(3, loopDuration))

// Tries its children in order until one does not fail.
class BtSelector : public BtNodeData, public BtNodeDataChildren {
public:
    bool loop = false;
};
KEX_SUBCLASS(BtSelector, BtNodeData, 10,
    KEX_PROPERTY(1, ChildArray),
    KEX_FIELD(2, loop))

// Runs all its children together; `type` says when it finishes.
class BtParallel : public BtNodeData, public BtNodeDataChildren {
public:
    enum class TypeEnum : int32_t {
        waitForChildrenToFinish = 0,
        succeedsIfOneSucceeds = 1,
        failsIfOneFails = 2,
    };
    TypeEnum type = TypeEnum::waitForChildrenToFinish;
};
KEX_ENUM(BtParallel::TypeEnum, waitForChildrenToFinish, succeedsIfOneSucceeds, failsIfOneFails)
KEX_SUBCLASS(BtParallel, BtNodeData, 11,
    KEX_PROPERTY(1, ChildArray),
    KEX_FIELD(2, type))

// Runs its child only while holding an attack token on the target.
class BtTokenDecorator : public BtNodeData, public BtNodeDataChildren {
public:
    AiTokenEnum token = AiTokenEnum::goonAttack;
};
KEX_SUBCLASS(BtTokenDecorator, BtNodeData, 17,
    KEX_PROPERTY(1, ChildArray),
    KEX_FIELD(2, token))

// Tests the target's position and movement relative to the AI.
class BtCheckTargetDecorator : public BtNodeData, public BtNodeDataChildren {
public:
    enum class TypeEnum : int32_t {
        back = 0,
        advancingOnSameLine = 1,
        advancingOnOtherLine = 2,
        sameLineFar = 3,
        sameLineClose = 4,
        otherLineFar = 5,
        otherLineClose = 6,
    };
    TypeEnum type = TypeEnum::back;
    bool checkContinuously = false;
    Fix refXDistance = Fix::from_int(3);

    // The editor's label: "check " and the type's name ("check back").
    String Name() const;
};
KEX_ENUM(BtCheckTargetDecorator::TypeEnum, back, advancingOnSameLine, advancingOnOtherLine, sameLineFar, sameLineClose,
         otherLineFar, otherLineClose)
KEX_SUBCLASS(BtCheckTargetDecorator, BtNodeData, 24,
    KEX_PROPERTY(1, ChildArray),
    KEX_FIELD(2, type),
    KEX_FIELD(3, checkContinuously),
    KEX_FIELD(4, refXDistance))

// Compares the AI phase with a phase id.
class BtCheckPhase : public BtNodeData, public BtNodeDataChildren {
public:
    utils::ComparisonEnum comparison = utils::ComparisonEnum::none;
    int32_t phaseId = 0;

    // The editor's label: "check phase", the comparison's name and the phase
    // id ("check phase greater 2").
    String Name() const;
};
KEX_SUBCLASS(BtCheckPhase, BtNodeData, 25,
    KEX_PROPERTY(1, ChildArray),
    KEX_FIELD(2, comparison),
    KEX_FIELD(3, phaseId))

// Gated by a command-language condition.
class BtFunctionDecorator : public BtNodeData, public BtNodeDataChildren {
public:
    std::shared_ptr<FunctionData> function;
    bool checkContinuously = false;

    // The editor's label: "check " and the function's kind ("check
    // count_ennemies"), or "null function decorator".
    String Name() const;
};
KEX_SUBCLASS(BtFunctionDecorator, BtNodeData, 28,
    KEX_PROPERTY(1, ChildArray),
    KEX_FIELD(2, function),
    KEX_FIELD(3, checkContinuously))

// Blocks its child for a cooldown.
class BtCooldownDecorator : public BtNodeData, public BtNodeDataChildren {
public:
    int32_t cooldownDuration = 120;
    bool setTimerOnSuccess = false;  // the cooldown starts when the child succeeds
    bool updateTimerWhenChildRunning = false;
    int32_t initialCooldownDuration = 0;
};
KEX_SUBCLASS(BtCooldownDecorator, BtNodeData, 29,
    KEX_PROPERTY(1, ChildArray),
    KEX_FIELD(2, cooldownDuration),
    KEX_FIELD(3, setTimerOnSuccess),
    KEX_FIELD(4, updateTimerWhenChildRunning),
    KEX_FIELD(5, initialCooldownDuration))
