#pragma once
// global_content: the shared sprite batch (created at start-up, once the
// device exists) and the program's own blend states. Each blend state lists
// the source and destination factors of colour and of alpha; the function is
// addition unless named:
//   minimumBlendState          colour: minimum (SourceColor, One); alpha: (Zero, One), alpha kept
//   maximumBlendState          colour: maximum (SourceColor, One); alpha: (Zero, One)
//   multiplyBlendState         colour: (Zero, SourceColor), destination times source; alpha: (Zero, SourceAlpha)
//   twoTimesMultiplyBlendState both: (DestinationColor, SourceColor), twice destination times source
//   premultipliedMultiplyBlendState both: (DestinationColor, InverseSourceAlpha)
// The states are made once, on first use, and never change.
//
// Threads: the main thread only.

#include "framework/framework_sprite_batch.h"
#include "framework/framework_states.h"

#include <memory>

namespace global_content {

// Null until init.
extern std::shared_ptr<fna::SpriteBatch> spriteBatch;
void init();

const std::shared_ptr<fna::BlendState>& minimumBlendState();
const std::shared_ptr<fna::BlendState>& maximumBlendState();
const std::shared_ptr<fna::BlendState>& multiplyBlendState();
const std::shared_ptr<fna::BlendState>& twoTimesMultiplyBlendState();
const std::shared_ptr<fna::BlendState>& premultipliedMultiplyBlendState();

}  // namespace global_content
