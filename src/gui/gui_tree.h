#pragma once
// Whole run-time GUI trees: made from a layout's root record, updated once
// per logic tick by their owner (a screen, the HUD, an overlay) and drawn
// into the current render rectangle.
//
// create_full_instance: the node, one component per data component and,
// for a container, one child per data child, depth first. The tree is data:
// a missing child or component element, a component record with no run-time
// kind, or nesting deeper than 256 levels (a cycle among records) raises
// FormatException and makes no tree.
//
// update_root: makes the tree when `instance` is none, then clears its
// transient state and updates it (gui/gui_node_instance.h). The asset form
// reports a layout that makes no tree as a data error naming the asset
// (once per record) and leaves `instance` none, so its owner draws nothing;
// when the asset resolves to another record than the tree's, it makes a
// new tree.
//
// draw_root: starts a draw pass on the shared batch (begun and ended here
// when beginAndEnd, else the caller's) and draws the tree with its width
// filling the render rectangle's width, at the rectangle's corner. A root
// whose width is zero or not finite draws nothing.
//
// root_context: the context draw_root draws a tree with, none when the
// root's width is zero or not finite; screens drawing inside a pass of their
// own (after gui_context::init) draw with it.
//
// find_node_in_children<T> (schema/gui/gui_node_search.h) finds a record
// of a kind below a layout's node.
//
// Main thread only; a steady update and draw allocate nothing.

#include "gui/gui_node_instance.h"
#include "persistence/asset_ref.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_node_search.h"

#include <memory>
#include <optional>

std::shared_ptr<GuiNodeInstance> create_full_instance(const GuiNodeData& data);

void update_root(const std::shared_ptr<GuiNodeData>& data, std::shared_ptr<GuiNodeInstance>& instance);
void update_root(AssetRef_s<GuiNodeData>& asset, std::shared_ptr<GuiNodeInstance>& instance);
std::optional<GuiNodeInstance::DrawingContext_s> root_context(const GuiNodeInstance& instance);
void draw_root(GuiNodeInstance& instance, bool beginAndEnd);
void update_and_draw_root(AssetRef_s<GuiNodeData>& asset, std::shared_ptr<GuiNodeInstance>& instance,
                          bool beginAndEnd);

