#pragma once
// The run-time node a GUI node record makes: each of the thirteen data
// kinds makes exactly its own run-time kind (GuiSprite2sData a
// GuiSprite2sInstance, not a sprite), with nothing but its constructor run.
// A record of another kind raises InvalidCastException. Any thread.

#include "gui/gui_node_instance.h"

#include <memory>

std::shared_ptr<GuiNodeInstance> new_node_instance(const GuiNodeData& data);
