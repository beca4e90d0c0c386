#pragma once
// BtNodeData: one node of an enemy's behaviour tree, held as data. The node
// record is abstract: every node is one of 27 kinds (schema/bt_leaf_nodes.h:
// leaves that act and checks; schema/bt_composite_nodes.h: composites and
// decorators, whose ChildArray holds complete child nodes). A whole tree is
// one message, the root node's, with its children nested in its kind part.
// Trees are data assets of their own, or inline in a character definition or
// a level spawner; each data kind makes the run-time instance kind of the
// same number.
//
// Read once by the asset cache and never changed afterwards: every AI using
// the tree shares it. A node holding one of its ancestors fails when written
// ("Possible recursion detected"); reading stops at the reader's nesting
// limit. Any thread.

#include "core/array.h"
#include "core/fix.h"
#include "core/string.h"
#include "core/record.h"

#include <memory>
#include <utility>

class BtNodeData {
public:
    virtual ~BtNodeData() = 0;

    Fix weight = Fix::from_int(1);  // mind the difficulty's tokenMovePercentage
    String name;
};
inline BtNodeData::~BtNodeData() = default;
KEX_CLASS(BtNodeData,
    KEX_FIELD(100, weight),
    KEX_FIELD(102, name),
    KEX_PROTO_ROOT)

// The children of a composite or decorator node, in order.
class IBtNodeDataChildren {
public:
    virtual ~IBtNodeDataChildren() = default;
    virtual Array<std::shared_ptr<BtNodeData>> ChildArray() const = 0;
    virtual void set_ChildArray(Array<std::shared_ptr<BtNodeData>> value) = 0;
};

// The plain storage behind ChildArray of every kind with children.
class BtNodeDataChildren : public IBtNodeDataChildren {
public:
    Array<std::shared_ptr<BtNodeData>> ChildArray() const final { return _childArray; }
    void set_ChildArray(Array<std::shared_ptr<BtNodeData>> value) final { _childArray = std::move(value); }

private:
    Array<std::shared_ptr<BtNodeData>> _childArray;
};
