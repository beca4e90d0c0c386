#pragma once
// The session's one current meta-game state (online.GlobalState): created
// by initialize, replaced whole by a received copy. Main thread only.

#include "schema/meta_game_global_state.h"

#include <memory>

namespace online {

const std::shared_ptr<MetaGameGlobalState>& GlobalState();
void set_GlobalState(std::shared_ptr<MetaGameGlobalState> state);

}  // namespace online
