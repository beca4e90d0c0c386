#pragma once
// The settings the view reads each frame: program::config, or a record of
// defaults while none is installed (tools and tests that draw without
// settings).

#include "schema/configuration.h"

const Configuration& view_settings();

// The settings' graphics options (defaults when the record has none).
const Configuration::GfxConfig& view_gfx();
