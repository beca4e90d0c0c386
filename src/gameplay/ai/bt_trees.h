#pragma once
// The tree operations on behaviour-tree data: building the instance tree of
// a data tree (each data kind makes the instance kind of the same number),
// the per-frame permanent update of a whole tree, and one frame of a root.
//
// Building allocates (once per root, when the controller is initialised);
// the per-frame operations do not. A data kind without an instance kind is a
// data error: the tree is not built. Thread: the one stepping the game.

#include "gameplay/characters/bt_node_instance.h"
#include "schema/bt_node_data.h"

#include <memory>

namespace bt_trees {

// The instance of one data node, without children; none for a kind that has
// no instance kind.
std::shared_ptr<BtNodeInstance> new_instance(const BtNodeData& data);
// The instance tree of `data`, each node reset and initialised, children
// before their parent; a null child stays null. None when some node has no
// instance kind (reported once as a data error naming the root).
std::shared_ptr<BtNodeInstance> create_full_instance(const BtNodeData& data);
// permanent_update of every node of the tree, parents before children.
void permanent_update_node_and_children(const BtNodeData& data, BtNodeInstance& instance);
// The permanent update of the tree, then the root's update.
BtNodeInstance::ResultEnum update_root(const BtNodeData& data, BtNodeInstance& instance);

}  // namespace bt_trees
