#pragma once
// The hostile sides of the online driver that play a real session: a host
// that sends its client a meta-game state no client can follow, or one that
// names thousands of missing survival bonuses, and clients that send their
// host input messages far ahead of the game or floods of copies.
//
// Host kinds (the host's game argument):
//   "summary-of-survival"          the stage summary menu over a survival run
//   "survival-result-of-campaign"  the survival result menu over a campaign run
//   "help-out-of-range"            a campaign run offering story help 99
//   "bad-bonuses"                  the game starts with 5,000 bonus ids that
//                                  name no survival bonus on player 0
// Client kinds (the client role): "client-ahead" plays neutral inputs and
// sends, every tick, 60 further windows of them past the last it sent;
// "client-flood" sends 100 copies of its input message every tick.

#include "schema/meta_game_global_state.h"

#include <string>

namespace hostile_peers {

bool is_state_kind(const std::string& kind);
// The state of that kind in place of the menus' (not bad-bonuses).
void make_unfollowable_state(const std::string& kind, MetaGameGlobalState& state);
// Player 0's bonus ids, none of which names a bonus.
void add_missing_bonuses(MetaGameGlobalState& state);

bool is_client_kind(const std::string& role);
// After the tick's send: the flood of that kind.
void send_flood(const std::string& role);

}  // namespace hostile_peers
