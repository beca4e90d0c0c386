#pragma once
// The run-time component a GUI component record makes: a new instance of
// the kind named after the record's kind, its own fields at their initial
// values, not yet bound. A record of a kind with no run-time kind raises
// InvalidCastException. Any thread; allocates the component.

#include "gui/gui_component_instance.h"

#include <memory>

std::shared_ptr<GuiComponentInstance> new_component_instance(const GuiComponentData& data);
