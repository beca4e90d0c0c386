/*
 * Declares the progress that composites and decorators carry from one update to the next. The
 * inherited update() is final: it casts the data to the kind's own type, runs internal_update, and
 * resets the node on any result but running. That reset clears the base counter, calls the kind's
 * internal_reset and then walks down the children. get_child pairs a data child with the instance
 * at the same index.
 */
#pragma once
// The run-time state of the behaviour-tree composites and decorators, one
// kind per data kind of the same number (schema/bt_composite_nodes.h; the
// instance of BtCheckTargetDecorator is BtCheckTargetInstance). Field 1 of
// each kind part is ChildArray, every child a complete instance message.

#include "core/array.h"
#include "gameplay/characters/bt_node_instance.h"
#include "core/record.h"
#include "schema/bt_composite_nodes.h"

#include <cstdint>

// get_child clamps its index: with three children, index 3 gives child 2 again and not a null
// pair, so the end of the list has to be found with data_child_count.
class BtSequenceInstance : public BtNodeInstanceBaseWithChildren<BtSequence, BtSequenceInstance> {
public:
    BT_NODE_OPERATIONS(BtSequence)
    int32_t childIndex = 0;
};
KEX_SUBCLASS(BtSequenceInstance, BtNodeInstance, 3,
    KEX_PROPERTY(1, ChildArray),
    KEX_FIELD(2, childIndex))

class BtRandomSelectorInstance : public BtNodeInstanceBaseWithChildren<BtRandomSelector, BtRandomSelectorInstance> {
public:
    BT_NODE_OPERATIONS(BtRandomSelector)
    void choose_random_child(const BtRandomSelector& data);
    int32_t childIndex = 0;
    Array<bool> deckArray;  // the cards left in a deck-of-cards selector
};
KEX_SUBCLASS(BtRandomSelectorInstance, BtNodeInstance, 5,
    KEX_PROPERTY(1, ChildArray),
    KEX_FIELD(2, childIndex),
    KEX_FIELD(3, deckArray))

class BtParallelSelectorInstance
    : public BtNodeInstanceBaseWithChildren<BtParallelSelector, BtParallelSelectorInstance> {
public:
    BT_NODE_OPERATIONS(BtParallelSelector)
    void reset_children(const BtParallelSelector& data, int32_t from);
    int32_t timer = 0;
    int32_t runningChildId = 0;
};
KEX_SUBCLASS(BtParallelSelectorInstance, BtNodeInstance, 7,
    KEX_PROPERTY(1, ChildArray),
    KEX_FIELD(2, timer),
    KEX_FIELD(3, runningChildId))

class BtSelectorInstance : public BtNodeInstanceBaseWithChildren<BtSelector, BtSelectorInstance> {
public:
    BT_NODE_OPERATIONS(BtSelector)
    int32_t childId = 0;
};
KEX_SUBCLASS(BtSelectorInstance, BtNodeInstance, 10,
    KEX_PROPERTY(1, ChildArray),
    KEX_FIELD(2, childId))

class BtParallelInstance : public BtNodeInstanceBaseWithChildren<BtParallel, BtParallelInstance> {
public:
    BT_NODE_OPERATIONS(BtParallel)
    Array<ResultEnum> childResultArray;
};
// The results are stored beside ChildArray, but set_ChildArray does not size them, so the setter
// alone does not keep the two lengths equal.
KEX_SUBCLASS(BtParallelInstance, BtNodeInstance, 11,
    KEX_PROPERTY(1, ChildArray),
    KEX_FIELD(2, childResultArray))

class BtTokenDecoratorInstance : public BtNodeInstanceBaseWithChildren<BtTokenDecorator, BtTokenDecoratorInstance> {
public:
    // On a reset internal_reset runs before the child is reset, so the child's state is still in
    // place at that point.
    BT_NODE_OPERATIONS(BtTokenDecorator)
};
KEX_SUBCLASS(BtTokenDecoratorInstance, BtNodeInstance, 17,
    KEX_PROPERTY(1, ChildArray))

class BtCheckTargetInstance : public BtNodeInstanceBaseWithChildren<BtCheckTargetDecorator, BtCheckTargetInstance> {
public:
    BT_NODE_OPERATIONS(BtCheckTargetDecorator)
    bool conditionValid = false;
};
KEX_SUBCLASS(BtCheckTargetInstance, BtNodeInstance, 24,
    KEX_PROPERTY(1, ChildArray),
    KEX_FIELD(2, conditionValid))

class BtCheckPhaseInstance : public BtNodeInstanceBaseWithChildren<BtCheckPhase, BtCheckPhaseInstance> {
public:
    BT_NODE_OPERATIONS(BtCheckPhase)
};
KEX_SUBCLASS(BtCheckPhaseInstance, BtNodeInstance, 25,
    KEX_PROPERTY(1, ChildArray))

class BtFunctionDecoratorInstance
    : public BtNodeInstanceBaseWithChildren<BtFunctionDecorator, BtFunctionDecoratorInstance> {
public:
    BT_NODE_OPERATIONS(BtFunctionDecorator)
    bool conditionValid = false;
};
KEX_SUBCLASS(BtFunctionDecoratorInstance, BtNodeInstance, 28,
    KEX_PROPERTY(1, ChildArray),
    KEX_FIELD(2, conditionValid))

class BtCooldownDecoratorInstance
    : public BtNodeInstanceBaseWithChildren<BtCooldownDecorator, BtCooldownDecoratorInstance> {
public:
    // The permanent pair is called by neither update() nor reset(). It receives plain BtNodeData,
    // as the middle class casts only for those two, so an override needs its own cast to reach the
    // members of BtCooldownDecorator.
    BT_NODE_OPERATIONS(BtCooldownDecorator)
    void permanent_init(const BtNodeData& data) override;
    void permanent_update(const BtNodeData& data) override;
    // The base reset zeroes collidingFrames alone; internal_reset decides whether these two
    // outlive the end of a run.
    int32_t timer = 0;
    bool isUpdatingChild = false;
};
KEX_SUBCLASS(BtCooldownDecoratorInstance, BtNodeInstance, 29,
    KEX_PROPERTY(1, ChildArray),
    KEX_FIELD(2, timer),
    KEX_FIELD(3, isUpdatingChild))
