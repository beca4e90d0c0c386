#pragma once
// gui_context: the binding context of GUI drawing and of the value
// resolvers. The drawing part: the sprite batch every GUI draw goes through
// and the blend state it is begun with. Screens and components set the rest
// for the resolvers as they go down a tree; nothing restores it, and `init`
// clears the per-pass fields at the start of every draw pass.
//
// currentBlending always names the state the batch was really begun with:
// the node draw reads it back from the batch before comparing (owners
// beginning the shared batch themselves need not report it), so a needed
// restart is never skipped.
//
// Per thread (the main thread runs every GUI); the first use on a thread
// gives the initial values.

#include "framework/framework_sprite_batch.h"
#include "framework/framework_states.h"

#include <memory>

namespace gui_context {

extern thread_local fna::SpriteBatch* spriteBatch;
extern thread_local std::shared_ptr<fna::BlendState> currentBlending;

// Starts a draw pass over `batch`, which the caller has begun.
void init(fna::SpriteBatch& batch);

// Ends the batch and begins it again with `state` (deferred, linear clamped
// sampling, no depth, no culling, identity), recording it.
void restart_batch(const std::shared_ptr<fna::BlendState>& state);

}  // namespace gui_context
