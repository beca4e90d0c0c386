#pragma once
// BtNodeInstance: the run-time state of one behaviour-tree node while an
// enemy runs its tree. The instance tree has the shape of the data tree
// (schema/bt_node_data.h) and holds no link to its data nodes or parents;
// each of the 27 data kinds has the instance kind of the same number
// (gameplay/characters/bt_leaf_instances.h, bt_composite_instances.h). The
// instances reach a file only inside the game state of a game dump.
//
// Each kind derives from a middle class named after its data kind and
// itself, BtNodeInstanceBase<TData, TInstance>, or, for the ten kinds with
// children, BtNodeInstanceBaseWithChildren<TData, TInstance>, which keeps the
// children's instances behind IBtNodeInstanceChildren. The middles add
// nothing to the stored form: ChildArray is field 1 of each such kind's part.
//
// Owned by one AI controller and changed only by the simulation's step, on
// the main thread.

#include "core/array.h"
#include "core/record.h"

#include <cstdint>
#include <memory>
#include <utility>

class BtNodeInstance {
public:
    // The result of a node's update.
    enum class ResultEnum : int32_t {
        inactive = 0,
        running = 1,
        succeeded = 2,
        failed = 3,
    };

    virtual ~BtNodeInstance() = 0;

    int32_t collidingFrames = 0;
};
inline BtNodeInstance::~BtNodeInstance() = default;
KEX_ENUM(BtNodeInstance::ResultEnum, inactive, running, succeeded, failed)
KEX_CLASS(BtNodeInstance,
    KEX_FIELD(1, collidingFrames),
    KEX_PROTO_ROOT)

// The instances of a composite's or decorator's children, in the data tree's
// order. Given by reference: the record walks (copy, equality, hash) read the
// handle where it lies, with no count to raise and lower.
class IBtNodeInstanceChildren {
public:
    virtual ~IBtNodeInstanceChildren() = default;
    virtual const Array<std::shared_ptr<BtNodeInstance>>& ChildArray() const = 0;
    virtual void set_ChildArray(Array<std::shared_ptr<BtNodeInstance>> value) = 0;
};

// The instance of the data kind TData; TInstance is the kind itself.
template <class TData, class TInstance>
class BtNodeInstanceBase : public BtNodeInstance {
public:
    using DataKind = TData;
};

// The same, with the plain storage behind ChildArray.
template <class TData, class TInstance>
class BtNodeInstanceBaseWithChildren : public BtNodeInstanceBase<TData, TInstance>, public IBtNodeInstanceChildren {
public:
    const Array<std::shared_ptr<BtNodeInstance>>& ChildArray() const final { return _childArray; }
    void set_ChildArray(Array<std::shared_ptr<BtNodeInstance>> value) final { _childArray = std::move(value); }

private:
    Array<std::shared_ptr<BtNodeInstance>> _childArray;
};
