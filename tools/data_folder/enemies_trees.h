#pragma once
// The behaviour trees of the sample game's enemies, built from the AI's
// leaves and composites: walking in to attack while holding an attack
// token, keeping a distance, holding a guard when the target comes close,
// circling the target and fleeing once hurt.
//
// Needs the record model installed. Builds fresh records at each call. Any thread.

#include "schema/ai_token_enum.h"
#include "schema/bt_node_data.h"

#include <memory>

namespace enemies {

using Node = std::shared_ptr<BtNodeData>;

// The name of the guard move every enemy holds (a blocking move playing "Block").
inline constexpr const char* blockMoveName = "Block";

// Walks in at `speed` (1 the usual pace) and attacks while holding `token`.
Node attack(AiTokenEnum token, Fix speed, Fix weight);
// Keeps between `min` and `max` from the target, then waits a moment.
Node keep_distance(Fix min, Fix max, Fix weight);
// Holds the guard when the target stands close on the same line.
Node guard(Fix weight);
// Walks round to the target's other side.
Node circle(Fix weight);
// Runs away from the target and stays far.
Node flee(Fix weight);
// A short step to wherever.
Node small_step(Fix weight);

// Picks one of `children` at random by weight, again and again.
Node random_loop(Array<Node> children);
// Runs `child` while the AI phase (set as the life drops) is `phase` or later.
Node from_phase(int32_t phase, Node child);
// Tries `children` in order, again and again.
Node first_loop(Array<Node> children);

}  // namespace enemies
