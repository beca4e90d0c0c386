#pragma once
// The GUI engine behind the gameplay view's ViewGui (render/view_gui.h):
// trees made from GUI assets with gui/gui_tree.h, rebuilt when the asset
// resolves to another record, updated once per call of update_root; the
// view's named-node operations go to the tree's look-ups (a missing node is
// skipped). A layout that makes no tree leaves the view without one (it
// draws nothing), reported once as a data error naming the asset. The
// program installs it at start-up (program::install_layer_links). Main
// thread only.

#include "render/view_gui.h"

#include <memory>

std::unique_ptr<ViewGui> make_engine_view_gui();
