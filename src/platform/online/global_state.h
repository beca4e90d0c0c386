#pragma once
// The session's one current meta-game state (online.GlobalState): created
// by initialize, replaced whole by a received copy, which is checked first.
// Main thread only.

#include "schema/meta_game_global_state.h"
#include "schema/player_user_data.h"

#include <memory>
#include <optional>
#include <string>

namespace online {

const std::shared_ptr<MetaGameGlobalState>& GlobalState();
void set_GlobalState(std::shared_ptr<MetaGameGlobalState> state);

// Why a state received from a peer cannot be used, or none: a player array
// of other than four entries, a character index beyond the root
// configuration's playable characters, a palette beyond that character's
// skins (or negative), a menu asset path that could leave the data folder,
// a stage summary or survival result menu whose game mode is not of the kind
// that screen scores, a story help beyond the root configuration's.
std::optional<std::string> check_received_state(const MetaGameGlobalState& state);
// Makes a received state the current one when it passes the check; a
// refused one is logged and dropped, the current one stays.
bool replace_global_state(std::shared_ptr<MetaGameGlobalState> received);
// Why a player's menu data received from a peer cannot be used (a menu
// event outside the known ones, negative entries or menu id), or none.
std::optional<std::string> check_received_user_data(const PlayerUserData& data);

}  // namespace online
