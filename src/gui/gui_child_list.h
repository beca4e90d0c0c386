#pragma once
// The child trees of the list components: each list copies one template
// layout once per item into its own array of run-time trees, keeps a
// child's state for as long as its index stays below the item count, and
// updates every child on its own (no parent: a child's find_root is its own
// top, the list node's hidden flag does not reach it, and its transient
// state is cleared at each refresh).
//
// resolve: the template record, none when the reference is empty or does
// not resolve, and none (with one data error per record) when the template
// is a layout already being refreshed further up or the list's own tree,
// which would otherwise nest copies of itself without end.
//
// resize: keeps the children below n, drops the rest, leaves new slots
// empty; reallocates only when n changes.
//
// refresh: makes the child from the template when its slot is empty (a
// template that makes no tree is reported once and leaves the slot empty),
// then clears its transient state and updates it.
//
// Main thread only. A steady refresh allocates nothing.

#include "core/array.h"
#include "gui/gui_node_instance.h"
#include "persistence/asset_ref.h"
#include "schema/gui/gui_node_data.h"

#include <cstdint>
#include <memory>

namespace gui_child_list {

using Children = Array<std::shared_ptr<GuiNodeInstance>>;

std::shared_ptr<GuiNodeData> resolve(AssetRef_s<GuiNodeData>& reference, GuiNodeInstance* owner);
void resize(Children& children, int32_t n);
void refresh(std::shared_ptr<GuiNodeInstance>& child, const std::shared_ptr<GuiNodeData>& layout);

// The child at i, none outside the array or for an empty slot.
GuiNodeInstance* at(const Children& children, int32_t i);
int32_t count(const Children& children);
// The child's own size, zero for an empty slot.
Vec2 size_of(const GuiNodeInstance* child);
// Draws the child on its own copy of the context; an empty slot draws nothing.
void draw(GuiNodeInstance* child, const GuiNodeInstance::DrawingContext_s& context);

}  // namespace gui_child_list
