#pragma once
// The credits screen's assets for its tests and its benchmark: the layout
// "GUI/Credits" (the "credits" container with its multi-text component, the
// seven text templates and the cut-scene "MAIN_CUTSCENE" of 600 frames) and
// the extras record "ExtrasScreen" with start and end phases of one second
// over 60 and 120 frames. The texts are the caller's.
//
// Needs the record model installed and `root` alive. Main thread only.

#include "support/root_content.h"

namespace test_support {

void install_credits_assets(const InstalledRootContent& root);

}  // namespace test_support
